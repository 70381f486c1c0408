#pragma once
// UTF-8, the text of the program's memory and of the workbook files, decoded one
// character at a time by the case-file and workbook code alike.

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// The length of the UTF-8 character at text[at] and its code, or 0 where the bytes there
// start none (a stray or missing continuation, an overlong form, a surrogate, past
// U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code);

// Appends the UTF-8 form of code, a character up to U+10FFFF that is no surrogate.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace files
