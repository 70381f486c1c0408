#pragma once
// What text an XML part can hold: UTF-8, and none of the characters XML forbids (the
// control characters other than tab, line feed and carriage return, U+FFFE and U+FFFF;
// surrogates have no UTF-8 form). Internal to the layer.

#include <string>
#include <string_view>

namespace sheets {

enum class TextFault { None, NotUtf8, NotXmlCharacter };

// The first fault of text; the characters XML forbids are looked for only when asked.
TextFault FindTextFault(std::string_view text, bool xmlCharacters);

inline bool IsUtf8(std::string_view text) { return FindTextFault(text, false) == TextFault::None; }
inline bool IsXmlText(std::string_view text) { return FindTextFault(text, true) == TextFault::None; }

// text with each byte that starts no UTF-8 character replaced by U+FFFD, as a UTF-8
// decoder reads it.
std::string ValidUtf8(std::string_view text);

}  // namespace sheets
