/*
 * Range is a rectangular block on a shared Worksheet, checked at construction to lie inside the
 * sheet with its first corner not past its last. Reads take the block's top-left cell, while
 * writes go through ForEachCell, which hands each cell from the sheet's Touch to the change and
 * then calls Prune on it. Every access goes through Live, which calls the sheet's CheckAlive
 * first. Clear, ClearContents and CopyTo walk cells_ directly from lower_bound and stop past the
 * last row. They therefore rely on the map being ordered by row and then by column.
 */
#include <charconv>
#include <cmath>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/number_format.h"
#include "sheets/xml_text.h"

namespace sheets {

namespace {

// Writing every cell of a huge block would defeat the sparse store; the program's
// blocks are listing-sized.
constexpr long long kMaxCellsPerWrite = 4'000'000;

// Both corners are inclusive.
bool Inside(const RangeRef& range, CellRef cell) {
  return cell.row >= range.first.row && cell.row <= range.last.row && cell.column >= range.first.column &&
         cell.column <= range.last.column;
}

}  // namespace

// After this check every Range has first no later than last in both row and column, so the other
// methods may assume a non-empty, on-sheet block.
Range::Range(std::shared_ptr<Worksheet> sheet, RangeRef ref) : sheet_(std::move(sheet)), ref_(ref) {
  if (!sheet_) throw Error("Range without a sheet");
  if (!IsInsideSheet(ref_.first) || !IsInsideSheet(ref_.last) || ref_.first.row > ref_.last.row ||
      ref_.first.column > ref_.last.column) {
    throw Error("Range outside the sheet");
  }
}

Worksheet& Range::Live() const {
  sheet_->CheckAlive();
  return *sheet_;
}

// Unlike Live, this skips the CheckAlive call.
Worksheet& Range::Sheet() const { return *sheet_; }

std::string Range::Address(bool absolute) const { return RangeAddress(ref_, absolute); }

Range Range::Offset(int rows, int columns) const {
  // The sums are done in long long so a large shift cannot overflow int before the check. Since
  // the size is kept, testing the top-left against 1 and the bottom-right against the maxima
  // covers all four edges.
  long long r1 = static_cast<long long>(ref_.first.row) + rows;
  long long c1 = static_cast<long long>(ref_.first.column) + columns;
  long long r2 = static_cast<long long>(ref_.last.row) + rows;
  long long c2 = static_cast<long long>(ref_.last.column) + columns;
  if (r1 < 1 || c1 < 1 || r2 > kMaxRows || c2 > kMaxColumns) {
    throw Error("Offset of " + Address() + " leaves the sheet");
  }
  return Range(sheet_, {{static_cast<int>(r1), static_cast<int>(c1)}, {static_cast<int>(r2), static_cast<int>(c2)}});
}

// Cells is one-based from the top-left and is not limited to the block. Cells(1,1) is the corner
// itself, and Cells(2,3) offsets the corner by (1,2).
Range Range::Cells(int row, int column) const {
  Range corner(sheet_, {ref_.first, ref_.first});
  return corner.Offset(row - 1, column - 1);
}

template <typename Change>
void Range::ForEachCell(Change change) const {
  Worksheet& sheet = Live();
  // The product is taken in long long and checked before any cell is touched, so a refused write
  // changes nothing.
  if (static_cast<long long>(ref_.Rows()) * ref_.Columns() > kMaxCellsPerWrite) {
    throw Error("Range " + Address() + " is too large to write cell by cell");
  }
  for (int r = ref_.first.row; r <= ref_.last.row; ++r) {
    for (int c = ref_.first.column; c <= ref_.last.column; ++c) {
      CellRef at{r, c};
      change(sheet.Touch(at));
      sheet.Prune(at);
    }
  }
}

CellValue Range::Value() const {
  const Cell* cell = Live().FindCell(ref_.first);
  // A cell missing from the sparse store reads as the default CellValue, which IsEmpty tests as
  // index 0.
  return cell ? cell->value : CellValue{};
}

bool Range::IsEmpty() const { return Value().index() == 0; }

void Range::SetValue(const CellValue& value) {
  if (const std::string* text = std::get_if<std::string>(&value); text && text->empty()) {
    ClearContents();  // an empty text leaves the cell empty, as a spreadsheet does
    return;
  }
  // Non-finite numbers are refused before any cell changes.
  if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
    throw Error("Cell " + Address(false) + " cannot hold a value that is not finite");
  }
  ForEachCell([&](Cell& cell) { cell.value = value; });
}
void Range::SetValue(double value) { SetValue(CellValue(value)); }
// The float is converted through StoredFromFloat, so 0.1f is stored as 0.1.
void Range::SetValue(float value) { SetValue(CellValue(StoredFromFloat(value))); }
void Range::SetValue(int value) { SetValue(CellValue(static_cast<double>(value))); }
void Range::SetValue(long value) { SetValue(CellValue(static_cast<double>(value))); }
void Range::SetValue(std::string_view text) { SetValue(CellValue(std::string(text))); }
// A null pointer is treated as empty text, which clears the block's contents.
void Range::SetValue(const char* text) { SetValue(std::string_view(text ? text : "")); }
void Range::SetValue(const std::string& text) { SetValue(std::string_view(text)); }

double Range::AsReal() const {
  CellValue value = Value();
  if (value.index() == 0) return 0;
  if (const double* number = std::get_if<double>(&value)) return *number;
  // Text that ParseNumber accepts, including blanks around it and a leading '+', counts as a
  // number.
  if (auto parsed = ParseNumber(std::get<std::string>(value))) return *parsed;
  throw Error("Cell " + Address(false) + " does not hold a number: \"" + std::get<std::string>(value) + "\"");
}

long Range::AsInteger() const {
  double value = AsReal();
  double rounded = std::nearbyint(value);  // default rounding mode: halves to even
  // Values outside the 32-bit signed range throw even where long is wider. With halves going to
  // even, 2.5 reads as 2 and 3.5 as 4.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
    throw Error("Cell " + Address(false) + " does not hold a whole number in range");
  }
  return static_cast<long>(rounded);
}

std::string Range::AsText() const {
  CellValue value = Value();
  if (value.index() == 0) return {};
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  char buffer[40];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value), std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string Range::Text() const {
  const Cell* cell = Live().FindCell(ref_.first);
  if (!cell) return {};
  if (const double* number = std::get_if<double>(&cell->value)) {
    // Unlike AsText, this applies the cell's number format with no width fitting.
    return FormatNumber(*number, cell->format.numberFormat);
  }
  if (const std::string* text = std::get_if<std::string>(&cell->value)) return *text;
  return {};
}

void Range::Clear() {
  Worksheet& sheet = Live();
  // Clear removes whole cells, both value and format. lower_bound skips the first row's cells left
  // of the block, and the column test filters the rows after it.
  auto it = sheet.cells_.lower_bound(ref_.first);
  while (it != sheet.cells_.end() && it->first.row <= ref_.last.row) {
    if (it->first.column >= ref_.first.column && it->first.column <= ref_.last.column) {
      it = sheet.cells_.erase(it);
    } else {
      ++it;
    }
  }
}

void Range::ClearContents() {
  Worksheet& sheet = Live();
  auto it = sheet.cells_.lower_bound(ref_.first);
  while (it != sheet.cells_.end() && it->first.row <= ref_.last.row) {
    if (it->first.column >= ref_.first.column && it->first.column <= ref_.last.column) {
      // The format stays. The cell is erased only if it is then blank, which keeps the store
      // sparse.
      it->second.value = CellValue{};
      if (it->second.IsBlank()) {
        it = sheet.cells_.erase(it);
        // erase already returned the next cell, so the shared increment is skipped.
        continue;
      }
    }
    ++it;
  }
}

namespace {
CellFormat FormatOf(const Worksheet& sheet, CellRef at) {
  const Cell* cell = sheet.FindCell(at);
  return cell ? cell->format : CellFormat{};
}
}  // namespace

std::string Range::NumberFormat() const { return FormatOf(Live(), ref_.first).numberFormat; }
void Range::SetNumberFormat(std::string_view format) {
  // The file holds the format in an attribute, where no character can be escaped.
  if (!IsXmlText(format)) throw Error("Not a valid number format: " + std::string(format));
  // Empty text is stored as "General". Any text that SameName matches with kGeneral is stored as
  // kGeneral itself.
  std::string text = format.empty() ? std::string(kGeneral) : std::string(format);
  if (SameName(text, kGeneral)) text = std::string(kGeneral);
  ForEachCell([&](Cell& cell) { cell.format.numberFormat = text; });
}
bool Range::Bold() const { return FormatOf(Live(), ref_.first).bold; }
void Range::SetBold(bool on) {
  ForEachCell([&](Cell& cell) { cell.format.bold = on; });
}
bool Range::Underline() const { return FormatOf(Live(), ref_.first).underline; }
void Range::SetUnderline(bool on) {
  ForEachCell([&](Cell& cell) { cell.format.underline = on; });
}
HorizontalAlignment Range::Alignment() const { return FormatOf(Live(), ref_.first).alignment; }
void Range::SetHorizontalAlignment(HorizontalAlignment alignment) {
  ForEachCell([&](Cell& cell) { cell.format.alignment = alignment; });
}
void Range::SetHorizontalAlignment(int code) {
  // Only codes equal to one of the four enumerators are accepted. Any other code throws before a
  // cell changes.
  switch (code) {
    case static_cast<int>(HorizontalAlignment::General):
    case static_cast<int>(HorizontalAlignment::Left):
    case static_cast<int>(HorizontalAlignment::Center):
    case static_cast<int>(HorizontalAlignment::Right):
      SetHorizontalAlignment(static_cast<HorizontalAlignment>(code));
      return;
    default: throw Error("Unknown horizontal alignment " + std::to_string(code));
  }
}
bool Range::WrapText() const { return FormatOf(Live(), ref_.first).wrapText; }
void Range::SetWrapText(bool on) {
  ForEachCell([&](Cell& cell) { cell.format.wrapText = on; });
}

void Range::CopyTo(const Range& destination) const {
  const Worksheet& source = Live();
  // Only the destination's top-left cell is used. The copy always takes the source block's size,
  // whatever size destination has.
  Range target = Range(destination.sheet_, {destination.ref_.first, destination.ref_.first}).Offset(0, 0);
  long long lastRow = static_cast<long long>(target.Row()) + ref_.Rows() - 1;
  long long lastColumn = static_cast<long long>(target.Column()) + ref_.Columns() - 1;
  // The bounds are checked in long long before anything is read or cleared, so an oversized copy
  // changes nothing.
  if (lastRow > kMaxRows || lastColumn > kMaxColumns) {
    throw Error("Copy of " + Address() + " would leave the destination sheet");
  }
  // Taken first, so a copy onto an overlapping block reads the cells as they were.
  std::vector<std::pair<CellRef, Cell>> taken;
  for (auto it = source.cells_.lower_bound(ref_.first); it != source.cells_.end() && it->first.row <= ref_.last.row;
       ++it) {
    if (it->first.column >= ref_.first.column && it->first.column <= ref_.last.column) {
      taken.push_back(*it);
    }
  }
  // Pictures anchored in the block travel with it (a plot listing's chart picture).
  std::vector<Picture> pictures;
  for (const Picture& picture : source.pictures_) {
    if (Inside(ref_, picture.anchor)) pictures.push_back(picture);
  }
  Range block(target.sheet_, {target.ref_.first, {static_cast<int>(lastRow), static_cast<int>(lastColumn)}});
  // Clearing the whole target first means source gaps arrive as empty cells, not as whatever was
  // there before.
  block.Clear();
  Worksheet& into = block.Live();
  int dr = target.Row() - ref_.first.row;
  int dc = target.Column() - ref_.first.column;
  // Each cell is shifted by the corner difference and moved out of the copies in taken. This works
  // even when the source and target are the same sheet.
  for (auto& [at, cell] : taken) into.cells_[{at.row + dr, at.column + dc}] = std::move(cell);
  // The block is overwritten as a whole, so a second delivery leaves one picture, not two.
  std::erase_if(into.pictures_, [&](const Picture& picture) { return Inside(block.ref_, picture.anchor); });
  for (Picture& picture : pictures) {
    picture.anchor = {picture.anchor.row + dr, picture.anchor.column + dc};
    into.pictures_.push_back(std::move(picture));
  }
}

// Only the top-left cell becomes the selection.
void Range::Select() const { Live().selectedCell = ref_.first; }

// Only the first column's width is read.
double Range::ColumnWidth() const { return Live().ColumnWidth(ref_.first.column); }

void Range::SetColumnWidth(double width) {
  Worksheet& sheet = Live();
  // Every column the block spans gets the same width.
  for (int c = ref_.first.column; c <= ref_.last.column; ++c) sheet.SetColumnWidth(c, width);
}

}  // namespace sheets
