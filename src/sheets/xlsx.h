#pragma once
// Office Open XML workbooks. The writer uses libxlsxwriter; the reader (libzip, pugixml)
// reads what the writer writes and the plain parts other spreadsheet programs write:
// values, shared and inline strings, cached formula results, number formats, bold,
// underline, alignment, column widths, gridlines, defined names at both scopes.
// Both throw FileError; a damaged or foreign file never leaves a half-read workbook open.

#include <memory>
#include <string>
#include <string_view>

#include "sheets/model.h"

namespace sheets {

// Writes workbook to a temporary file beside path and renames it into place.
void WriteXlsx(const Workbook& workbook, const std::string& path);

// Reads a whole .xlsx file.
std::string ReadFileBytes(const std::string& path);

}  // namespace sheets
