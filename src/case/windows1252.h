#pragma once
// Windows-1252, the single-byte code page of case files on disk, against UTF-8 in memory.

#include <string>
#include <string_view>

namespace casemodel {

// Every byte has a character: the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
// so decoding and encoding again gives back every byte.
std::string DecodeWindows1252(std::string_view bytes);

// A character that Windows-1252 cannot hold becomes "?", and so does every byte
// that is not part of a well-formed UTF-8 character.
std::string EncodeWindows1252(std::string_view utf8);

}  // namespace casemodel
