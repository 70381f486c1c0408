/*
 * Worksheet methods and the defined-name helpers shared with Workbook: a sheet holds a map of
 * cells keyed by CellRef, column widths stored only where they differ from the standard, pictures,
 * charts, sheet-scope names and a weak pointer to its workbook. Most methods start with
 * CheckAlive, which fails once the sheet was removed or its workbook is gone or closed. A defined
 * name is kept as a weak sheet pointer and a range; LookUpName turns it back into a Range and
 * fails when that sheet is gone. Touch creates a cell on demand and Prune erases it again once it
 * is blank.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/names.h"
#include "sheets/xml_text.h"

namespace sheets {

namespace {

// A defined name starts with a letter, "_" or "\", holds letters, digits, "_", "." and
// "\", and cannot be read as a cell address.
void CheckDefinedName(std::string_view name) {
  // "Total_2" passes; "2x" fails on its first character.
  bool good = !name.empty() && name.size() <= 255 &&
              (std::isalpha(static_cast<unsigned char>(name.front())) || name.front() == '_' || name.front() == '\\');
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '\\') {
      good = false;
    }
  }
  // Text that TryParseRange accepts, such as "A1", would read as an address, so it cannot be a
  // name.
  if (good && TryParseRange(name)) good = false;
  if (!good) throw Error("Not a valid defined name: " + std::string(name));
}

}  // namespace

void AddOrReplaceName(std::vector<DefinedName>& names, std::string_view name, const Range& target) {
  // Checked first, so an invalid name changes nothing.
  CheckDefinedName(name);
  DefinedName entry{std::string(name), target.SheetPtr(), target.Ref()};
  for (DefinedName& existing : names) {
    // A name already present is overwritten in place, keeping its position; otherwise it is
    // appended.
    if (SameName(existing.name, name)) {
      existing = entry;
      return;
    }
  }
  names.push_back(entry);
}

std::optional<Range> LookUpName(const std::vector<DefinedName>& names, std::string_view name) {
  for (const DefinedName& entry : names) {
    if (!SameName(entry.name, name)) continue;
    auto sheet = entry.sheet.lock();
    // A name whose sheet was removed, or whose workbook closed, throws rather than finding
    // nothing.
    if (!sheet || !sheet->IsAlive()) throw Error("Name " + entry.name + " refers to no sheet");
    return Range(sheet, entry.range);
  }
  return std::nullopt;
}

double QuantizeColumnWidth(double width) {
  // Zero, negatives and NaN all give 0, as NaN fails the comparison too.
  if (!(width > 0)) return 0;
  width = std::min(width, 255.0);
  // Below one character a column has 12 pixels a character, from one on 7 and padding.
  if (width < 1) return std::round(width * 12) / 12;
  return std::round(width * 7) / 7;
}

Worksheet::Worksheet(std::shared_ptr<Workbook> parent, std::string name) : parent_(parent), name_(std::move(name)) {}

bool Worksheet::IsAlive() const {
  if (deleted_) return false;
  auto parent = parent_.lock();
  return parent && parent->IsOpen();
}

void Worksheet::CheckAlive() const {
  if (!IsAlive()) throw Error("Sheet " + name_ + " no longer answers");
}

std::shared_ptr<Workbook> Worksheet::Parent() const {
  CheckAlive();
  return parent_.lock();
}

void Worksheet::SetName(std::string_view name) {
  auto parent = Parent();
  if (name.empty() || name.size() > 31 || name.find_first_of(":\\/?*[]") != std::string_view::npos ||
      name.front() == '\'' || name.back() == '\'' || !IsXmlText(name)) {
    throw Error("Not a valid sheet name: " + std::string(name));
  }
  auto other = parent->FindSheet(name);
  // Naming the sheet as it is already named is allowed, as the match is the sheet itself.
  if (other && other.get() != this) throw Error("Sheet name is taken: " + std::string(name));
  name_ = std::string(name);
}

int Worksheet::Index() const {
  auto parent = Parent();
  const auto& sheets = parent->Sheets();
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i].get() == this) return static_cast<int>(i) + 1;
  }
  throw Error("Sheet " + name_ + " no longer answers");
}

Range Worksheet::Range(std::string_view addressOrName) {
  CheckAlive();
  // An address first, then this sheet's names, then a workbook name only when it targets this
  // sheet.
  if (auto ref = TryParseRange(addressOrName)) return sheets::Range(shared_from_this(), *ref);
  if (auto named = FindName(addressOrName)) return *named;
  if (auto named = Parent()->FindName(addressOrName); named && &named->Sheet() == this) {
    return *named;
  }
  throw Error("No cell or name " + std::string(addressOrName) + " on sheet " + name_);
}

Range Worksheet::Cells(int row, int column) {
  CheckAlive();
  if (!IsInsideSheet({row, column})) throw Error("Cell outside the sheet");
  return sheets::Range(shared_from_this(), {{row, column}, {row, column}});
}

Range Worksheet::UsedRange() {
  CheckAlive();
  // An empty sheet reports A1.
  if (cells_.empty()) return Cells(1, 1);
  // Rows come from the map's first and last keys, so CellRef's order must put rows first; columns
  // need the full scan. Cells at B3 and D2 give B2:D3.
  int firstRow = cells_.begin()->first.row;
  int lastRow = cells_.rbegin()->first.row;
  int firstColumn = kMaxColumns;
  int lastColumn = 1;
  for (const auto& entry : cells_) {
    firstColumn = std::min(firstColumn, entry.first.column);
    lastColumn = std::max(lastColumn, entry.first.column);
  }
  return sheets::Range(shared_from_this(), {{firstRow, firstColumn}, {lastRow, lastColumn}});
}

void Worksheet::Activate() {
  auto parent = Parent();
  parent->active_ = shared_from_this();
}

void Worksheet::Delete() { Parent()->Remove(*this); }

void Worksheet::ClearAllCells() {
  CheckAlive();
  cells_.clear();
}

double Worksheet::ColumnWidth(int column) const {
  CheckAlive();
  if (column < 1 || column > kMaxColumns) throw Error("Column outside the sheet");
  auto it = widths_.find(column);
  // An unset column reports the standard width, quantized as a set one would be.
  return it == widths_.end() ? QuantizeColumnWidth(kStandardColumnWidth) : it->second;
}

void Worksheet::SetColumnWidth(int column, double width) {
  CheckAlive();
  if (column < 1 || column > kMaxColumns) throw Error("Column outside the sheet");
  // Zero is accepted; negative, infinite and NaN widths are refused.
  if (!std::isfinite(width) || width < 0) throw Error("Not a column width");
  double kept = QuantizeColumnWidth(width);
  // A width equal to the standard one removes the entry, so widths_ holds only columns that
  // differ.
  if (kept == QuantizeColumnWidth(kStandardColumnWidth)) {
    widths_.erase(column);
  } else {
    widths_[column] = kept;
  }
}

void Worksheet::AddName(std::string_view name, const sheets::Range& target) {
  CheckAlive();
  // The target must be on a sheet of this sheet's workbook.
  if (target.Sheet().parent_.lock() != parent_.lock()) {
    throw Error("Name " + std::string(name) + " must refer to a sheet of its workbook");
  }
  AddOrReplaceName(names_, name, target);
}

std::optional<Range> Worksheet::FindName(std::string_view name) const {
  CheckAlive();
  return LookUpName(names_, name);
}

Picture& Worksheet::AddPicture(const sheets::Range& at, std::vector<unsigned char> data, double widthPoints,
                               double heightPoints) {
  CheckAlive();
  if (&at.Sheet() != this) throw Error("Picture placed at a cell of another sheet");
  // Named by count, "Picture 3" for the third; after DeletePictures numbering starts again at 1.
  // It sits at the target's first cell.
  Picture picture{"Picture " + std::to_string(pictures_.size() + 1), at.Ref().first, std::move(data), widthPoints,
                  heightPoints};
  pictures_.push_back(std::move(picture));
  return pictures_.back();
}

void Worksheet::DeletePictures() {
  CheckAlive();
  pictures_.clear();
}

Chart& Worksheet::AddChart(std::string_view name) {
  CheckAlive();
  charts_.push_back(Chart{});
  charts_.back().name = std::string(name);
  return charts_.back();
}

const Cell* Worksheet::FindCell(CellRef cell) const {
  auto it = cells_.find(cell);
  // Finds without creating; Touch creates an empty cell for a missing key.
  return it == cells_.end() ? nullptr : &it->second;
}

Cell& Worksheet::Touch(CellRef cell) { return cells_[cell]; }

void Worksheet::Prune(CellRef cell) {
  auto it = cells_.find(cell);
  // Only a cell that has become blank is erased; others stay.
  if (it != cells_.end() && it->second.IsBlank()) cells_.erase(it);
}

}  // namespace sheets
