/*
 * Converts between cell positions and A1 text within the sheet's row and column limits. ParseCell
 * scans one cell reference and advances a shared position. TryParseRange uses it for one or two
 * corners and orders them into top-left and bottom-right. ParseRange and TryParseSheetRange build
 * on TryParseRange, the latter first splitting off an optional quoted or plain sheet name. Writing
 * goes the other way through ColumnLetters and CellAddress, which throw Error outside the sheet
 * while the Try parsers return nullopt.
 */
#include "sheets/address.h"

#include <cctype>

#include "sheets/errors.h"

namespace sheets {

namespace {

// Reads an optional "$", letters, an optional "$", digits from text at pos.
std::optional<CellRef> ParseCell(std::string_view text, size_t& pos) {
  if (pos < text.size() && text[pos] == '$') ++pos;
  long column = 0;
  size_t letters = 0;
  while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos]))) {
    // Letters form a base-26 number with no zero digit: "AB" gives 1 × 26 + 2 = 28.
    column = column * 26 + (std::toupper(static_cast<unsigned char>(text[pos])) - 'A' + 1);
    ++pos;
    // A fourth letter is refused before column can grow; "XFD", 16384, is the widest in range.
    if (++letters > 3) return std::nullopt;
  }
  if (letters == 0) return std::nullopt;
  if (pos < text.size() && text[pos] == '$') ++pos;
  long row = 0;
  size_t digits = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    row = row * 10 + (text[pos] - '0');
    ++pos;
    // Eight digits are refused, so row stays at most 9,999,999 before the limit check.
    if (++digits > 7) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  CellRef cell{static_cast<int>(row), static_cast<int>(column)};
  // "A0" is refused here, as is anything past kMaxRows or kMaxColumns.
  if (row < 1 || column < 1 || !IsInsideSheet(cell)) return std::nullopt;
  return cell;
}

}  // namespace

bool IsInsideSheet(CellRef cell) {
  return cell.row >= 1 && cell.row <= kMaxRows && cell.column >= 1 && cell.column <= kMaxColumns;
}

std::string ColumnLetters(int column) {
  if (column < 1 || column > kMaxColumns) {
    throw Error("Column " + std::to_string(column) + " is outside the sheet");
  }
  std::string letters;
  while (column > 0) {
    // Subtracting 1 before each digit makes 26 give "Z". For example, 28 gives digit 1 ("B"),
    // leaving 27 / 26 = 1, which gives "A", so the result is "AB".
    int digit = (column - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return letters;
}

std::string CellAddress(CellRef cell, bool absolute) {
  if (!IsInsideSheet(cell)) throw Error("Cell outside the sheet");
  std::string dollar = absolute ? "$" : "";
  return dollar + ColumnLetters(cell.column) + dollar + std::to_string(cell.row);
}

std::string RangeAddress(const RangeRef& range, bool absolute) {
  if (range.first == range.last) return CellAddress(range.first, absolute);
  return CellAddress(range.first, absolute) + ":" + CellAddress(range.last, absolute);
}

std::optional<RangeRef> TryParseRange(std::string_view text) {
  size_t pos = 0;
  auto first = ParseCell(text, pos);
  if (!first) return std::nullopt;
  CellRef last = *first;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    auto second = ParseCell(text, pos);
    if (!second) return std::nullopt;
    last = *second;
  }
  // Any text left over, such as "A1B" or a trailing space, rejects the whole reference.
  if (pos != text.size()) return std::nullopt;
  // Either corner may be written first; the block is the same.
  RangeRef range{{std::min(first->row, last.row), std::min(first->column, last.column)},
                 {std::max(first->row, last.row), std::max(first->column, last.column)}};
  return range;
}

RangeRef ParseRange(std::string_view text) {
  auto range = TryParseRange(text);
  if (!range) throw Error("Not a cell address within the sheet: " + std::string(text));
  return *range;
}

std::optional<SheetRangeRef> TryParseSheetRange(std::string_view text) {
  // A leading "=", as chart references write it, is dropped.
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  SheetRangeRef result;
  size_t bang = std::string_view::npos;
  if (!text.empty() && text.front() == '\'') {
    // Quoted name; a doubled quote stands for one quote.
    size_t pos = 1;
    for (;;) {
      if (pos >= text.size()) return std::nullopt;
      if (text[pos] == '\'') {
        if (pos + 1 < text.size() && text[pos + 1] == '\'') {
          result.sheet += '\'';
          pos += 2;
          continue;
        }
        break;
      }
      result.sheet += text[pos++];
    }
    // The closing quote must be followed directly by "!", so 'It''s'!A1 reads as sheet It's, cell
    // A1.
    if (pos + 1 >= text.size() || text[pos + 1] != '!') return std::nullopt;
    bang = pos + 1;
  } else {
    // Unquoted, everything before the first "!" is the sheet name; text without "!" is a bare
    // range.
    bang = text.find('!');
    if (bang != std::string_view::npos) result.sheet = std::string(text.substr(0, bang));
  }
  std::string_view cells = bang == std::string_view::npos ? text : text.substr(bang + 1);
  auto range = TryParseRange(cells);
  if (!range) return std::nullopt;
  // A "!" after an empty name, whether "!A1" or "''!A1", is refused.
  if (bang != std::string_view::npos && result.sheet.empty()) return std::nullopt;
  result.range = *range;
  return result;
}

std::string QuoteSheetName(std::string_view name) {
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front()));
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') plain = false;
  }
  if (plain && TryParseRange(name)) plain = false;  // "AB12" would read as a cell
  if (plain) return std::string(name);
  std::string quoted = "'";
  for (char c : name) {
    quoted += c;
    // Each quote inside is doubled, the reverse of TryParseSheetRange: It's becomes 'It''s'.
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

}  // namespace sheets
