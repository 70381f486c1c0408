#include "sheets/xml_text.h"

#include <cstdint>
#include <cstring>

namespace sheets {

namespace {

// The length of the UTF-8 character at text[at] and its code, or 0 where the bytes there
// start none (a stray or missing continuation, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8Character(std::string_view text, std::size_t at, char32_t& code) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (length > text.size() - at) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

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
      if ((word & kHigh) == 0 && (!xmlCharacters || ((word - kSpace) & ~word & kHigh) == 0)) {
        at += 8;
        continue;
      }
    }
    char32_t code = 0;
    const std::size_t length = Utf8Character(text, at, code);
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
    const std::size_t length = Utf8Character(text, at, code);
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
