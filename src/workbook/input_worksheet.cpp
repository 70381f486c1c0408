#include "workbook/input_worksheet.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <variant>

#include "case/fresh_case.h"
#include "case/helpers.h"
#include "sheets/address.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/number_format.h"
#include "workbook/link.h"

namespace workbook {

using casemodel::CaseData;
using casemodel::Int;
using casemodel::MeanCv;
using casemodel::Program;
using casemodel::Real;

const char* const WorksheetWriteError = "Error Writing Input Data to Excel Workbook";
const char* const WorksheetReadError = "Error Reading Worksheet - Remember Named Ranges Required";

namespace {

// The sheet holds the four global inputs and the five input substances, whatever the
// label tables count.
constexpr int GlobalRows = 4;
constexpr int AtmosphericRows = 5;
constexpr int InflowSubstances = 5;
constexpr int InternalLoadSubstances = 3;  // conservative substance, total P, total N
constexpr int ObservedInputs = 9;
constexpr int SegmentFactors = 9;
constexpr const char* WholeWaterBodyName = "AREA-WTD MEAN";

// Every value cell the writer fills lies in this block, every label outside it.
constexpr const char* ValueBlock = "C3:HA1000";

// Down tables: item i in row i, its mean (or code) two columns right, its CV three.
constexpr int MeanColumn = 2;
constexpr int CvColumn = 3;
// Across tables: item i in column i + 1, its number in row 1.
constexpr int NumberRow = 1;

// Writes the case's values at offsets from one cell, each with its own type.
class CellWriter {
 public:
  explicit CellWriter(sheets::Range origin) : origin_(std::move(origin)) {}
  void Integer(int row, int column, Int value) { origin_.Offset(row, column).SetValue(static_cast<int>(value)); }
  void RealNumber(int row, int column, Real value) { origin_.Offset(row, column).SetValue(value); }
  void Text(int row, int column, const std::string& value) { origin_.Offset(row, column).SetValue(value); }

 private:
  sheets::Range origin_;
};

// A cell that does not read as its field: what() is the line that the reader's box
// adds, naming the sheet, the cell, what it holds and why it does not read.
class CellError : public sheets::Error {
 public:
  CellError(const sheets::Range& cell, const std::string& why) : sheets::Error(Line(cell, why)) {}

 private:
  // A text in quotes, a number as General shows it.
  static std::string Line(const sheets::Range& cell, const std::string& why) {
    const sheets::CellValue value = cell.Value();
    std::string held = "an empty cell";
    if (const double* number = std::get_if<double>(&value)) held = sheets::FormatNumber(*number, sheets::kGeneral);
    if (const std::string* text = std::get_if<std::string>(&value))
      held = "\"" + casemodel::MessageExcerpt(*text) + "\"";
    return sheets::QuoteSheetName(cell.Sheet().Name()) + "!" + cell.Address(false) + ": " + held + " " + why;
  }
};

// Empty reads as 0, a text as the number it spells.
double NumberIn(const sheets::Range& cell, GroupedText grouped) {
  if (grouped == GroupedText::NotANumber) {
    const sheets::CellValue value = cell.Value();
    const std::string* text = std::get_if<std::string>(&value);
    if (text && sheets::IsDotGroupedWhole(*text)) throw CellError(cell, "is not a number");
  }
  try {
    return cell.AsReal();
  } catch (const sheets::Error&) {
    throw CellError(cell, "is not a number");
  }
}

// A cell that holds a number outside the field's type does not convert either: the
// case's integers are 16-bit and its reals 32-bit.
Int IntegerIn(const sheets::Range& cell, GroupedText grouped) {
  NumberIn(cell, grouped);
  try {
    const long value = cell.AsInteger();
    if (value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max()) {
      return static_cast<Int>(value);
    }
  } catch (const sheets::Error&) {
  }
  throw CellError(cell, "is not a whole number from " + std::to_string(std::numeric_limits<Int>::min()) + " to " +
                            std::to_string(std::numeric_limits<Int>::max()));
}

Real RealIn(const sheets::Range& cell, GroupedText grouped) {
  const double value = NumberIn(cell, grouped);
  if (std::fabs(value) > std::numeric_limits<Real>::max()) throw CellError(cell, "is beyond the range of a real");
  return static_cast<Real>(value);
}

// Reads the case's values at offsets from one cell, converted to the field's type.
class CellReader {
 public:
  CellReader(sheets::Range origin, GroupedText grouped) : origin_(std::move(origin)), grouped_(grouped) {}
  void Integer(int row, int column, Int& value) { value = IntegerIn(origin_.Offset(row, column), grouped_); }
  void RealNumber(int row, int column, Real& value) { value = RealIn(origin_.Offset(row, column), grouped_); }
  void Text(int row, int column, std::string& value) { value = origin_.Offset(row, column).AsText(); }

 private:
  sheets::Range origin_;
  GroupedText grouped_;
};

// The layout, stated once for both directions: Cells is a CellWriter with const
// records or a CellReader with records to fill.
template <typename Cells, typename Pair>
void PairDown(Cells& cells, int row, Pair& pair) {
  cells.RealNumber(row, MeanColumn, pair.mean);
  cells.RealNumber(row, CvColumn, pair.cv);
}

template <typename Cells, typename Pair>
void PairAcross(Cells& cells, int row, Pair& pair) {
  cells.RealNumber(row, 0, pair.mean);
  cells.RealNumber(row + 1, 0, pair.cv);
}

struct TableCounts {
  int options;
  int coefficients;
};

// The program's own counts, kept within the records.
TableCounts CountsOf(const Program& program) {
  return {std::clamp<int>(program.dictionary.Noptions, 0, casemodel::MaxOptions),
          std::clamp<int>(program.dictionary.ncoef, 0, casemodel::MaxCoefficients)};
}

// rule: what a CellReader is made with; nothing for a CellWriter.
template <typename Cells, typename Data, typename... Rule>
void DownTables(sheets::Worksheet& sheet, Data& data, TableCounts n, Rule... rule) {
  Cells globals(sheet.Range("global_factors"), rule...);
  for (int g = 1; g <= GlobalRows; ++g) PairDown(globals, g, data.globalInputs[g]);
  Cells options(sheet.Range("model_options"), rule...);
  for (int o = 1; o <= n.options; ++o) options.Integer(o, MeanColumn, data.modelOptions[o]);
  Cells coefficients(sheet.Range("calibration_factors"), rule...);
  for (int k = 1; k <= n.coefficients; ++k) PairDown(coefficients, k, data.coefficients[k]);
  Cells atmospheric(sheet.Range("atmos_loads"), rule...);
  for (int j = 1; j <= AtmosphericRows; ++j) PairDown(atmospheric, j, data.atmosLoads[j]);
}

// One column of "segment_data", below its number row; rows 5, 13, 34, 53, 54 stay empty.
template <typename Cells, typename Segment>
void SegmentFields(Cells& column, Segment& seg) {
  column.Text(2, 0, seg.name);
  column.Integer(3, 0, seg.outflowSegment);
  column.Integer(4, 0, seg.segmentGroup);
  column.RealNumber(6, 0, seg.surfaceArea);
  column.RealNumber(7, 0, seg.meanDepth);
  column.RealNumber(8, 0, seg.length);
  PairAcross(column, 9, seg.mixedLayerDepth);
  PairAcross(column, 11, seg.hypolimneticThickness);
  PairAcross(column, 14, seg.nonAlgalTurbidity);
  for (int k = 1; k <= ObservedInputs; ++k) PairAcross(column, 14 + 2 * k, seg.observed[k]);
  for (int k = 1; k <= SegmentFactors; ++k) PairAcross(column, 33 + 2 * k, seg.calibrationFactors[k]);
  for (int k = 1; k <= InternalLoadSubstances; ++k) PairAcross(column, 53 + 2 * k, seg.internalLoads[k]);
}

template <typename Cells, typename Tributary>
void TributaryFields(Cells& column, Tributary& trib) {
  column.Text(2, 0, trib.name);
  column.Integer(3, 0, trib.tribSegment);
  column.Integer(4, 0, trib.tribType);
  column.RealNumber(5, 0, trib.drainageArea);
  PairAcross(column, 6, trib.flow);
  for (int k = 1; k <= InflowSubstances; ++k) PairAcross(column, 6 + 2 * k, trib.inflowConc[k]);
  for (int u = 1; u <= casemodel::LandUseCount; ++u) column.RealNumber(18 + u, 0, trib.landUseAreas[u]);
}

template <typename Cells, typename Channel>
void ChannelFields(Cells& column, Channel& channel) {
  column.Text(2, 0, channel.name);
  column.Integer(3, 0, channel.fromSegment);
  column.Integer(4, 0, channel.toSegment);
  PairAcross(column, 5, channel.advectiveFlow);
  PairAcross(column, 7, channel.exchangeFlow);
}

template <typename Cells, typename LandUse>
void LandUseFields(Cells& column, LandUse& use) {
  column.Text(2, 0, use.name);
  PairAcross(column, 3, use.runoff);
  for (int k = 1; k <= InflowSubstances; ++k) PairAcross(column, 3 + 2 * k, use.exportConc[k]);
}

// Line 1 is the cell "notes" itself.
template <typename Cells, typename Data, typename... Rule>
void NoteLines(sheets::Worksheet& sheet, Data& data, Rule... rule) {
  Cells notes(sheet.Range("notes"), rule...);
  for (int line = 1; line <= casemodel::NoteLines; ++line) notes.Text(line - 1, 0, data.notes[line]);
}

// An across table's column of item i, with its number in row 1.
template <typename Write>
void WriteAcross(sheets::Worksheet& sheet, const char* name, int items, Write fields) {
  sheets::Range anchor = sheet.Range(name);
  for (int i = 1; i <= items; ++i) {
    CellWriter column(anchor.Offset(0, i + 1));
    column.Integer(NumberRow, 0, static_cast<Int>(i));
    fields(column, i);
  }
}

void WriteCase(sheets::Worksheet& sheet, const Program& program) {
  const CaseData& data = program.caseData;
  const TableCounts n = CountsOf(program);
  const Int nseg = static_cast<Int>(std::clamp<int>(data.Nseg, 0, casemodel::MaxSegments));
  const Int ntrib = static_cast<Int>(std::clamp<int>(data.Ntrib, 0, casemodel::MaxTributaries));
  const Int npipe = static_cast<Int>(std::clamp<int>(data.Npipe, 0, casemodel::MaxChannels));

  // A smaller case than the last one written leaves no old values behind; the
  // template's formats stay.
  sheet.Range(ValueBlock).ClearContents();

  CellWriter(sheet.Range("title")).Text(0, 0, data.title);
  CellWriter(sheet.Range("Nseg")).Integer(0, 0, nseg);
  CellWriter(sheet.Range("Ntrib")).Integer(0, 0, ntrib);
  CellWriter(sheet.Range("Npipe")).Integer(0, 0, npipe);
  DownTables<CellWriter>(sheet, data, n);

  WriteAcross(sheet, "segment_data", nseg, [&](CellWriter& column, int s) { SegmentFields(column, data.segments[s]); });
  WriteAcross(sheet, "Tributary_data", ntrib,
              [&](CellWriter& column, int t) { TributaryFields(column, data.tributaries[t]); });
  WriteAcross(sheet, "transport_channels", npipe,
              [&](CellWriter& column, int c) { ChannelFields(column, data.channels[c]); });
  WriteAcross(sheet, "categories", casemodel::LandUseCount,
              [&](CellWriter& column, int u) { LandUseFields(column, data.landUses[u]); });

  NoteLines<CellWriter>(sheet, data);
}

// A record count outside the data model fails before any record is read.
Int CountIn(sheets::Worksheet& sheet, const char* name, const char* records, int limit, GroupedText grouped) {
  sheets::Range cell = sheet.Range(name);
  const Int count = IntegerIn(cell, grouped);
  if (count < 0 || count > limit) {
    throw CellError(cell, std::string("is not a count of ") + records + " from 0 to " + std::to_string(limit));
  }
  return count;
}

// The columns of an across table from its first item's, below the number row.
sheets::Range ItemColumn(const sheets::Range& anchor, int i) { return anchor.Offset(0, i + 1); }

// Fills data, the empty case, from the sheet; throws sheets::Error on the first failure.
void ReadCase(sheets::Worksheet& sheet, const Program& program, CaseData& data, GroupedText grouped) {
  const TableCounts n = CountsOf(program);
  data.title = sheet.Range("title").AsText();
  data.Nseg = CountIn(sheet, "Nseg", "segments", casemodel::MaxSegments, grouped);
  data.Ntrib = CountIn(sheet, "Ntrib", "tributaries", casemodel::MaxTributaries, grouped);
  data.Npipe = CountIn(sheet, "Npipe", "channels", casemodel::MaxChannels, grouped);
  DownTables<CellReader>(sheet, data, n, grouped);

  const sheets::Range segments = sheet.Range("segment_data");
  for (int s = 1; s <= data.Nseg; ++s) {
    CellReader column(ItemColumn(segments, s), grouped);
    SegmentFields(column, data.segments[s]);
  }
  data.segments[data.Nseg + 1].name = WholeWaterBodyName;

  const sheets::Range tributaries = sheet.Range("Tributary_data");
  for (int t = 1; t <= data.Ntrib; ++t) {
    CellReader column(ItemColumn(tributaries, t), grouped);
    TributaryFields(column, data.tributaries[t]);
  }
  const sheets::Range channels = sheet.Range("transport_channels");
  for (int c = 1; c <= data.Npipe; ++c) {
    CellReader column(ItemColumn(channels, c), grouped);
    ChannelFields(column, data.channels[c]);
  }

  // Each land use names the column it is read from. The number found at position p
  // must lie in p..8: a smaller one would send the reading back for ever, and the
  // land uses it skips keep what the empty case has.
  const sheets::Range categories = sheet.Range("categories");
  for (int p = 1; p <= casemodel::LandUseCount;) {
    const sheets::Range numberCell = ItemColumn(categories, p).Offset(NumberRow, 0);
    const Int u = IntegerIn(numberCell, grouped);
    if (u < p || u > casemodel::LandUseCount) {
      const std::string last = std::to_string(casemodel::LandUseCount);
      throw CellError(numberCell, p == casemodel::LandUseCount
                                      ? "is not land-use number " + last
                                      : "is not a land-use number from " + std::to_string(p) + " to " + last);
    }
    CellReader column(ItemColumn(categories, u), grouped);
    LandUseFields(column, data.landUses[u]);
    p = u + 1;
  }

  NoteLines<CellReader>(sheet, data, grouped);
}

}  // namespace

void SaveWorksheet(Program& program) {
  try {
    const std::shared_ptr<sheets::Worksheet> sheet = Link(program).currentSheet;
    if (!sheet) throw sheets::Error("no sheet to write the case into");
    WriteCase(*sheet, program);
  } catch (const sheets::Error&) {
    program.host->MessageBox(WorksheetWriteError, casemodel::MessageIcon::None, "");
    program.log.errorFlag = 1;
  }
}

void ReadWorksheet(Program& program, const std::string& sheetName, GroupedText grouped) {
  program.log.errorFlag = 0;
  // The case is read apart and put in place only when the whole sheet has been read.
  const std::unique_ptr<Program> fresh = casemodel::MakeFreshCase(program);
  auto refuse = [&](const std::string& text) {
    program.host->MessageBox(text, casemodel::MessageIcon::None, "");
    program.log.errorFlag = 1;
  };
  try {
    const std::shared_ptr<sheets::Workbook> book = Link(program).inputWorkbook;
    if (!book) throw sheets::Error("No input workbook");
    ReadCase(*book->Sheet(sheetName), program, fresh->caseData, grouped);
  } catch (const sheets::Error& error) {
    // The user finds the cell to mend, or the sheet or name that is missing ("Workbook
    // NAME has no sheet Inputs", "No cell or name Nseg on sheet Inputs"); the reader
    // drops a name that points at no cell, so a broken name reads as a missing one.
    refuse(std::string(WorksheetReadError) + "\r" + error.what());
    return;
  }
  casemodel::AdoptFreshCase(program, std::move(fresh->caseData));
}

bool ReadInputWorkbook(Program& program, const std::string& path, std::string& cause) {
  ExcelLink& link = Link(program);
  sheets::Application excel;
  excel.displayAlerts = false;
  std::shared_ptr<sheets::Workbook> book;
  bool read = false;
  try {
    book = excel.Open(path);
    link.inputWorkbook = book;
    ReadWorksheet(program, "Inputs");
    read = true;
  } catch (const std::exception& e) {
    // The reader's own words: the file's ("No such file") or the archive's ("Damaged
    // workbook part: ...").
    cause = e.what();
  }
  link.inputWorkbook.reset();
  if (book) {
    try {
      book->Close();
    } catch (const std::exception&) {
    }
  }
  return read;
}

}  // namespace workbook
