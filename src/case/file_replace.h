#pragma once
// Whole-file reading and writing for the case files. A write never leaves a half-written
// file at its path (files/replace_file.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "files/read_file.h"
#include "files/replace_file.h"

namespace casemodel {

// Case files are small; anything larger than this is not one.
constexpr std::size_t MaxCaseFileBytes = 64u << 20;

// False when the file cannot be opened or read, is not a regular file (a pipe is never
// waited on) or is larger than maxBytes; files::FailureText says why.
files::ReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes = MaxCaseFileBytes);

// Writes through a temporary file renamed over the target; false when any step fails.
using files::ReplaceFile;

}  // namespace casemodel
