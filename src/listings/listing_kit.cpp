#include "listings/listing_kit.h"

#include <cmath>
#include <string>

#include "sheets/address.h"
#include "sheets/errors.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace listings {

std::string ObsPredLabel(const casemodel::LabelTables& labels, int code) {
  if (code < 0 || code >= static_cast<int>(labels.obsPredLabels.size())) return "";
  return labels.obsPredLabels[code];
}

std::vector<int> SegmentOrder(int Nseg) {
  std::vector<int> order;
  if (Nseg > 1) order.push_back(Nseg + 1);
  for (int s = 1; s <= Nseg; ++s) order.push_back(s);
  return order;
}

std::optional<Listing> Listing::Start(Program& program, const std::string& sheetName, const std::string& anchor) {
  if (!workbook::StartSheet(program, sheetName)) return std::nullopt;
  Listing listing(program, workbook::Link(program).currentSheet->Range(anchor));
  listing.SetRow(0);
  return listing;
}

void Listing::PasteHeader(const std::string& block, int row) {
  auto& link = workbook::Link(*program_);
  if (!link.Hdr()) throw sheets::Error("no headers sheet");
  link.Hdr()->Range(block).CopyTo(anchor_.Offset(row, 0));
}

sheets::Range Listing::Cell(int column, int rowOffset) const { return anchor_.Offset(Row() + rowOffset, column); }

void Listing::Finish(sheets::Range& cell, const std::string& format, Align align) {
  if (!format.empty()) cell.SetNumberFormat(format);
  if (align == Align::Center) cell.SetHorizontalAlignment(sheets::HorizontalAlignment::Center);
  if (align == Align::Right) cell.SetHorizontalAlignment(sheets::HorizontalAlignment::Right);
}

// Runs leave only finite values, also in the hydraulics and segment balances that
// listings recompute, but a listing's own term (a sum of inputs) can still overflow;
// the sheet's own refusal would name only a cell address.
sheets::Range Listing::NumberCell(int column, double value) const {
  sheets::Range cell = Cell(column);
  if (!std::isfinite(value)) {
    const bool named = column >= 0 && column < static_cast<int>(columnCaptions_.size());
    const std::string caption = named ? columnCaptions_[column] : sheets::ColumnLetters(cell.Column());
    throw sheets::Error(Sheet().Name() + ": " + rowKind_ + " " + std::to_string(cell.Row()) + ", column " + caption +
                        " is not a finite number");
  }
  return cell;
}

void Listing::Put(int column, double value, const std::string& format, Align align) {
  sheets::Range cell = NumberCell(column, value);
  cell.SetValue(value);
  Finish(cell, format, align);
}

void Listing::Put(int column, float value, const std::string& format, Align align) {
  sheets::Range cell = NumberCell(column, value);
  cell.SetValue(value);
  Finish(cell, format, align);
}

void Listing::Put(int column, int value, const std::string& format, Align align) {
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
