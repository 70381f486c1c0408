#pragma once
// The FileError of a workbook or text file that could not replace the one at its path.

#include <string>

#include "files/replace_file.h"
#include "sheets/errors.h"

namespace sheets {

// The system's reason, where it gave one, is the error's cause.
inline FileError ReplaceError(const std::string& path, const files::ReplaceResult& result) {
  if (!result.error) return FileError("Cannot write " + path);
  return FileError("Cannot write " + path + ": " + result.error.message(), result.error.message());
}

}  // namespace sheets
