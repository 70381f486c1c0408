/*
 * Refreshes a chart's series from the cells their references name. CellsOf resolves a reference
 * against the owner's workbook and lists its cells row by row, and NumbersOf turns them into
 * doubles. Calculate refills each series' shown name, categories, values and error extents,
 * replacing what an earlier call left.
 */
#include "sheets/chart.h"

#include <cmath>
#include <limits>

#include "sheets/errors.h"
#include "sheets/model.h"

namespace sheets {

namespace {

// The cells of reference in reading order (rows, then columns within a row).
std::vector<Range> CellsOf(const Workbook& book, const Worksheet& owner, const std::string& reference) {
  // An unused reference yields no cells, so its series vector stays empty.
  if (reference.empty()) return {};
  auto range = book.Resolve(reference, &owner);
  if (!range) throw Error("Chart reference does not resolve: " + reference);
  // The product is taken in long long so a whole-sheet range cannot overflow int before the
  // million-cell limit applies.
  if (static_cast<long long>(range->RowCount()) * range->ColumnCount() > 1'000'000) {
    throw Error("Chart reference too large: " + reference);
  }
  std::vector<Range> cells;
  for (int r = 1; r <= range->RowCount(); ++r) {
    for (int c = 1; c <= range->ColumnCount(); ++c) cells.push_back(range->Cells(r, c));
  }
  return cells;
}

std::vector<double> NumbersOf(const Workbook& book, const Worksheet& owner, const std::string& reference) {
  std::vector<double> numbers;
  for (const Range& cell : CellsOf(book, owner, reference)) {
    CellValue value = cell.Value();
    const double* number = std::get_if<double>(&value);
    // Text or empty cells become NaN, which the series treats as no point.
    numbers.push_back(number ? *number : std::numeric_limits<double>::quiet_NaN());
  }
  return numbers;
}

}  // namespace

void Chart::Calculate(const Worksheet& owner) {
  auto book = owner.Parent();
  for (Series& s : series) {
    s.shownName = s.name;
    if (!s.nameRef.empty()) {
      auto cells = CellsOf(*book, owner, s.nameRef);
      // A name reference shows the displayed text of its first cell.
      s.shownName = cells.empty() ? std::string() : cells.front().Text();
    }
    s.categories.clear();
    for (const Range& cell : CellsOf(*book, owner, s.categoriesRef)) {
      s.categories.push_back(cell.Text());
    }
    s.values = NumbersOf(*book, owner, s.valuesRef);
    s.errorPlus = NumbersOf(*book, owner, s.errorPlusRef);
    s.errorMinus = NumbersOf(*book, owner, s.errorMinusRef);
  }
}

}  // namespace sheets
