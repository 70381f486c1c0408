#pragma once
// What every listing does to its sheet: start it, keep the anchor and the row counter
// listRow, paste heading blocks of the template's "headers" sheet, and put numbers and
// texts with their formats and alignments. Listings hold numbers, never formatted text:
// the number format of each cell decides what is shown.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case/program.h"
#include "sheets/model.h"

namespace listings {

using casemodel::Program;

enum class Align { General, Center, Right };

// "Observed" or "Predicted" for the balance-concentration code (option 11); a code the
// table does not hold shows no label.
std::string ObsPredLabel(const casemodel::LabelTables& labels, int code);

// The segments in listing order: the whole water body first when there is more than one
// segment to sum up, then 1..Nseg.
std::vector<int> SegmentOrder(int Nseg);

class Listing {
 public:
  // StartSheet on the template sheet; the anchor is a cell address or a name of the
  // sheet; listRow := 0. Nothing when the template lacks the sheet (its message shown).
  static std::optional<Listing> Start(Program& program, const std::string& sheetName, const std::string& anchor);

  Program& program() const { return *program_; }
  sheets::Worksheet& Sheet() const { return anchor_.Sheet(); }
  const sheets::Range& Anchor() const { return anchor_; }

  // listRow, the row offset from the anchor of the line being written.
  int Row() const { return program_->run.listRow; }
  void SetRow(int row) { program_->run.listRow = static_cast<casemodel::Int>(row); }
  void AddRows(int rows) { SetRow(Row() + rows); }

  // The heading block of that name pasted with its top left cell at anchor.Offset(row, 0).
  void PasteHeader(const std::string& block, int row);

  // The cell at anchor.Offset(listRow + rowOffset, column).
  sheets::Range Cell(int column, int rowOffset = 0) const;
  // What a failure calls the values being written, besides the row's label on the
  // sheet: the part of the sheet they belong to ("TOTAL P"; "" for none), and the
  // columns' headings, either the texts of rows firstRow..lastRow (offsets from the
  // anchor) of each column, or captions by column offset, which come first.
  void NamePart(std::string part) { part_ = std::move(part); }
  void HeadColumns(int firstRow, int lastRow) { headingRows_ = {firstRow, lastRow}; }
  void EndHeadings() { headingRows_.reset(); }
  void NameColumns(std::vector<std::string> captions) { columnCaptions_ = std::move(captions); }

  // A number under a number format ("" keeps the cell's format). A value that is not
  // finite cannot be shown: sheets::Error naming the sheet and the value as the sheet
  // labels it, by the part, the row's label and the column's heading.
  void Put(int column, double value, const std::string& format = "", Align align = Align::General);
  void Put(int column, float value, const std::string& format = "", Align align = Align::General);
  void Put(int column, int value, const std::string& format = "", Align align = Align::General);
  void PutText(int column, const std::string& text, Align align = Align::General);

 private:
  Listing(Program& program, sheets::Range anchor) : program_(&program), anchor_(std::move(anchor)) {}
  static void Finish(sheets::Range& cell, const std::string& format, Align align);
  // The cell for a number, after the test that it can be shown.
  sheets::Range NumberCell(int column, double value) const;
  std::string ColumnHeading(int column) const;
  std::string RowLabel(int column) const;

  Program* program_;
  sheets::Range anchor_;
  std::string part_;
  std::optional<std::pair<int, int>> headingRows_;
  std::vector<std::string> columnCaptions_;
};

}  // namespace listings
