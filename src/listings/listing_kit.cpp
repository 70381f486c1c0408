/*
 * Listing wraps a started template sheet: an anchor cell plus the row counter listRow, which is
 * kept in the program's run state rather than in the object. Every write lands at the anchor
 * offset by listRow and a column. Numeric puts check that the value is finite. On failure they
 * build a readable name from the part, the row's label and the column's heading, then throw.
 * Heading blocks are copied from the headers sheet that the link holds.
 */
#include "listings/listing_kit.h"

#include <cmath>
#include <string>
#include <variant>

#include "sheets/errors.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace listings {

std::string ObsPredLabel(const casemodel::LabelTables& labels, int code) {
  // Negative codes and codes past the table's end both give "".
  if (code < 0 || code >= static_cast<int>(labels.obsPredLabels.size())) return "";
  return labels.obsPredLabels[code];
}

std::vector<int> SegmentOrder(int Nseg) {
  std::vector<int> order;
  // With a single segment the whole water body would repeat segment 1, so it comes first only from
  // two segments on: Nseg 3 gives 4, 1, 2, 3, and Nseg 0 gives an empty order.
  if (Nseg > 1) order.push_back(Nseg + 1);
  for (int s = 1; s <= Nseg; ++s) order.push_back(s);
  return order;
}

std::optional<Listing> Listing::Start(Program& program, const std::string& sheetName, const std::string& anchor) {
  if (!workbook::StartSheet(program, sheetName)) return std::nullopt;
  Listing listing(program, workbook::Link(program).currentSheet->Range(anchor));
  // The counter is shared run state, so each start resets it rather than continuing the previous
  // listing's row.
  listing.SetRow(0);
  return listing;
}

void Listing::PasteHeader(const std::string& block, int row) {
  auto& link = workbook::Link(*program_);
  // Throws instead of skipping, so the listing stops and the caller's catch reports it.
  if (!link.Hdr()) throw sheets::Error("no headers sheet");
  link.Hdr()->Range(block).CopyTo(anchor_.Offset(row, 0));
}

sheets::Range Listing::Cell(int column, int rowOffset) const { return anchor_.Offset(Row() + rowOffset, column); }

void Listing::Finish(sheets::Range& cell, const std::string& format, Align align) {
  if (!format.empty()) cell.SetNumberFormat(format);
  if (align == Align::Center) cell.SetHorizontalAlignment(sheets::HorizontalAlignment::Center);
  if (align == Align::Right) cell.SetHorizontalAlignment(sheets::HorizontalAlignment::Right);
}

namespace {

// A cell's text without the blanks around it and a closing ":" ("Base:", "Observed:").
std::string Trimmed(const sheets::Range& cell) {
  const sheets::CellValue value = cell.Value();
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return "";
  const std::size_t first = text->find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // Only spaces are trimmed: "  Base : " becomes "Base :", then the colon and the blank before it
  // go, giving "Base".
  std::string trimmed = text->substr(first, text->find_last_not_of(' ') - first + 1);
  if (trimmed.back() == ':') {
    trimmed.pop_back();
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  }
  return trimmed;
}

}  // namespace

std::string Listing::ColumnHeading(int column) const {
  // A non-empty caption wins over the heading rows; an empty caption falls back to them.
  if (column >= 0 && column < static_cast<int>(columnCaptions_.size()) && !columnCaptions_[column].empty()) {
    return columnCaptions_[column];
  }
  std::string heading;
  if (!headingRows_) return heading;
  // Texts from the heading rows are joined by single spaces: rows holding "Total" and "Load" give
  // "Total Load".
  for (int row = headingRows_->first; row <= headingRows_->second; ++row) {
    const std::string text = Trimmed(anchor_.Offset(row, column));
    if (text.empty()) continue;
    if (!heading.empty()) heading += ' ';
    heading += text;
  }
  return heading;
}

// The nearest text to the left on the value's row; without one, the row's first value
// as the sheet shows it, under its column's heading ("Scale 0.20").
std::string Listing::RowLabel(int column) const {
  // Searches leftward so that the closest text on the row wins.
  for (int c = column - 1; c >= 0; --c) {
    if (std::string text = Trimmed(Cell(c)); !text.empty()) return text;
  }
  // With no text, the first non-empty cell from the left is used. Text() is what the sheet shows
  // under its number format, so 0.2 under "0.00" with the heading "Scale" gives "Scale 0.20".
  for (int c = 0; c < column; ++c) {
    const sheets::Range cell = Cell(c);
    if (cell.IsEmpty()) continue;
    const std::string heading = ColumnHeading(c);
    return heading.empty() ? cell.Text() : heading + " " + cell.Text();
  }
  return "";
}

// Runs leave only finite values, also in the hydraulics and segment balances that
// listings recompute, but a listing's own term (a sum of inputs) can still overflow.
// The sheet's own refusal would name only a cell address, which tells a user nothing.
sheets::Range Listing::NumberCell(int column, double value) const {
  sheets::Range cell = Cell(column);
  if (!std::isfinite(value)) {
    std::string name;
    // Empty parts are skipped and the rest joined by ", ", e.g. "TOTAL P, Outflow, Load".
    for (const std::string& part : {part_, RowLabel(column), ColumnHeading(column)}) {
      if (part.empty()) continue;
      if (!name.empty()) name += ", ";
      name += part;
    }
    if (name.empty()) name = "a value";
    throw sheets::Error(Sheet().Name() + ": " + name + " is not a finite number");
  }
  return cell;
}

void Listing::Put(int column, double value, const std::string& format, Align align) {
  sheets::Range cell = NumberCell(column, value);
  cell.SetValue(value);
  Finish(cell, format, align);
}

void Listing::Put(int column, float value, const std::string& format, Align align) {
  // The float is widened to double for the test; an infinite or NaN float stays so after widening.
  sheets::Range cell = NumberCell(column, value);
  cell.SetValue(value);
  Finish(cell, format, align);
}

void Listing::Put(int column, int value, const std::string& format, Align align) {
  // An int is always finite, so it skips the test.
  sheets::Range cell = Cell(column);
  cell.SetValue(value);
  Finish(cell, format, align);
}

void Listing::PutText(int column, const std::string& text, Align align) {
  sheets::Range cell = Cell(column);
  cell.SetValue(text);
  Finish(cell, "", align);
}

}  // namespace listings
