#pragma once
// Office Open XML workbooks. The writer uses libxlsxwriter; the reader (libzip, pugixml)
// reads what the writer writes and the plain parts other spreadsheet programs write:
// values, shared and inline strings, cached formula results, number formats, bold,
// underline, alignment, column widths, gridlines, defined names at both scopes.
// Both throw FileError; a damaged or foreign file never leaves a half-read workbook open.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "sheets/model.h"

namespace sheets {

// What the reader takes from one file, far above any workbook of this program (the
// template's parts stay under 30 KB; the output workbook of the largest case after All to
// Workbook holds 52,000 cells in 2 MB of parts, none above 0.6 MB), so that a small
// damaged or hostile file cannot demand gigabytes or minutes. Past any of them the file
// is refused, parts before they are unpacked.
inline constexpr std::size_t kMaxPartBytes = std::size_t{8} << 20;       // one part, unpacked
inline constexpr std::size_t kMaxWorkbookBytes = std::size_t{32} << 20;  // all parts read
// Cell elements of all sheets, and columns given a width: each becomes an entry of the model.
inline constexpr std::size_t kMaxWorkbookCells = 500000;
// Texts and number formats the cells hold, a shared string counted in every cell holding it.
inline constexpr std::size_t kMaxWorkbookTextBytes = std::size_t{32} << 20;
inline constexpr int kMaxSheets = 1000;        // each new sheet's name is checked against all
inline constexpr int kMaxDefinedNames = 1000;  // each name is checked against all before it

// The limits of one read: the ones above for any file the user names; the writer's check
// of the file it has just written lifts them, since what it reads back is a workbook the
// program held, and a save is never refused for its size.
struct ReadLimits {
  std::size_t partBytes = kMaxPartBytes;
  std::size_t workbookBytes = kMaxWorkbookBytes;
  std::size_t cells = kMaxWorkbookCells;
  std::size_t textBytes = kMaxWorkbookTextBytes;
  int sheets = kMaxSheets;
  int definedNames = kMaxDefinedNames;
};

// Writes workbook to a temporary file beside path and renames it into place
// (files/replace_file.h: a link is followed, a read-only file refused) once the file
// has read back as the workbook (sheets/xlsx_check.h).
void WriteXlsx(const Workbook& workbook, const std::string& path);

// The largest .xlsx file read, as for a case file: far above any workbook of this program,
// so that a huge file, one still being written or a system file that never ends is
// refused before it fills the memory. A workbook whose pictures make it larger is refused
// too.
inline constexpr std::size_t kMaxWorkbookFileBytes = std::size_t{64} << 20;

// Reads a whole .xlsx file; FileError when it cannot be opened or read, is not a regular
// file (a pipe is never opened) or holds more than kMaxWorkbookFileBytes or than its size.
// Its text is the cause without the path ("No such file", files::FailureText).
std::string ReadFileBytes(const std::string& path);

}  // namespace sheets
