#pragma once
// Whole-file reading and writing for the case files. A write never leaves a half-written
// file at its path: it goes to a new file beside the target that is renamed over it
// once complete, so a failure leaves the old file as it was.

#include <cstddef>
#include <string>
#include <string_view>

namespace casemodel {

// Case files are small; anything larger than this is not one.
constexpr std::size_t MaxCaseFileBytes = 64u << 20;

// False when the file cannot be opened or read, or is larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes = MaxCaseFileBytes);

// Writes bytes to a temporary file in the target's folder and renames it over the
// target, which takes the old file's permissions. False when any step fails; the
// temporary file is then removed and the target is untouched.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace casemodel
