/*
 * Converts between single-byte Windows-1252 text and UTF-8. Decoding maps each byte to one
 * character, through the table for 0x80..0x9F and as Latin-1 otherwise. Encoding reads one UTF-8
 * character at a time and maps it back with a search of the same table.
 */
#include "case/windows1252.h"

#include <array>
#include <cstdint>

#include "files/utf8.h"

namespace casemodel {

namespace {

// Characters of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr char Replacement = '?';

// The byte of a character, or -1 when the code page has none.
int ByteOf(char32_t c) {
  // Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Those in 0x80..0x9F are found
  // only as table entries, so U+0080, which the table lacks, has no byte and becomes '?'.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (HighControls[i] == c) return 0x80 + i;
  }
  return -1;
}

}  // namespace

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto byte = static_cast<std::uint8_t>(b);
    if (byte < 0x80) out += b;
    else if (byte < 0xA0) files::AppendUtf8(out, HighControls[byte - 0x80]);
    else files::AppendUtf8(out, byte);
  }
  return out;
}

std::string EncodeWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    const std::size_t length = files::DecodeUtf8(utf8, i, c);
    // A malformed sequence costs one '?' and one byte, and decoding resumes at the next byte.
    if (length == 0) {
      out += Replacement;
      ++i;
      continue;
    }
    const int byte = ByteOf(c);
    out += byte < 0 ? Replacement : static_cast<char>(byte);
    i += length;
  }
  return out;
}

}  // namespace casemodel
