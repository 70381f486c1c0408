#pragma once
// A1 addresses within the limits of an .xlsx sheet. Every address that enters the model
// from a caller, a name or a file passes through here, so no index leaves the sheet.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace sheets {

inline constexpr int kMaxRows = 1048576;   // row 1048576
inline constexpr int kMaxColumns = 16384;  // column XFD

// Rows and columns count from 1, as in A1 addresses.
struct CellRef {
  int row = 1;
  int column = 1;
  auto operator<=>(const CellRef&) const = default;
};

// A rectangular block; first is the top left cell, last the bottom right one.
struct RangeRef {
  CellRef first;
  CellRef last;
  bool operator==(const RangeRef&) const = default;
  int Rows() const { return last.row - first.row + 1; }
  int Columns() const { return last.column - first.column + 1; }
};

// A range on a named sheet, as defined names and chart series write it.
struct SheetRangeRef {
  std::string sheet;  // empty when the text named no sheet
  RangeRef range;
};

bool IsInsideSheet(CellRef cell);

// "A", "Z", "AA", ... "XFD"; throws Error outside 1..kMaxColumns.
std::string ColumnLetters(int column);

// "B3" or "$B$3"; "B3:C4" or "$B$3:$C$4" (a single cell without the colon).
std::string CellAddress(CellRef cell, bool absolute = false);
std::string RangeAddress(const RangeRef& range, bool absolute = false);

// Parses "B3", "$B$3", "b3:$C4"; nullopt for anything else or outside the sheet limits.
std::optional<RangeRef> TryParseRange(std::string_view text);
// As TryParseRange, but throws Error naming the text.
RangeRef ParseRange(std::string_view text);

// Parses "Sheet1!$A$1:$B$2", "'Load Response'!A1", with or without a leading "=".
std::optional<SheetRangeRef> TryParseSheetRange(std::string_view text);

// The sheet name as a reference writes it: quoted when it holds anything but letters,
// digits, "_" and ".", or could be read as a cell address.
std::string QuoteSheetName(std::string_view name);

}  // namespace sheets
