/*
 * Checks that text is UTF-8 and, when asked, that it is free of the characters XML forbids; it
 * also repairs text that is not UTF-8. FindTextFault skips plain ASCII eight bytes at a time and
 * decodes everything else one character at a time through files::DecodeUtf8. ValidUtf8 uses the
 * same decoder to copy each character and replace each bad byte.
 */
#include "sheets/xml_text.h"

#include <cstdint>
#include <cstring>

#include "files/utf8.h"

namespace sheets {

namespace {

bool XmlForbids(char32_t code) {
  return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF;
}

}  // namespace

TextFault FindTextFault(std::string_view text, bool xmlCharacters) {
  // Parts run to megabytes of mostly ASCII: eight bytes at a time while none is above
  // 0x7F or, where control characters count, below 0x20.
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kSpace = 0x2020202020202020ULL;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, 8);
      // Subtracting 0x20 from each byte sets the high bit of any byte below 0x20, and & ~word
      // drops bytes that were already high. A word is skipped whole only when it has no high byte
      // and, when xmlCharacters is set, no control byte.
      if ((word & kHigh) == 0 && (!xmlCharacters || ((word - kSpace) & ~word & kHigh) == 0)) {
        at += 8;
        continue;
      }
    }
    char32_t code = 0;
    const std::size_t length = files::DecodeUtf8(text, at, code);
    if (length == 0) return TextFault::NotUtf8;
    if (xmlCharacters && XmlForbids(code)) return TextFault::NotXmlCharacter;
    at += length;
  }
  return TextFault::None;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t code = 0;
    const std::size_t length = files::DecodeUtf8(text, at, code);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace sheets
