// The input worksheet on the installed template's "Inputs" sheet: every field the sheet
// holds comes back, values sit where the anchors say, a case written over a larger one
// leaves nothing behind, and a sheet the reader refuses leaves the user's case alone.

#include "workbook/input_worksheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "case/reset.h"
#include "sheets/model.h"
#include "sheets/xlsx.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "workbook/link.h"

using casemodel::CaseData;
using casemodel::Int;
using casemodel::MeanCv;
using casemodel::Real;
using testsupport::TestProgram;
using namespace workbook;

namespace {

const std::string ProgramFolder = std::string(LIMNOVA_PROGRAM_DIR) + "/";

// A program linked to the installed template, whose "Inputs" sheet is both the sheet the
// writer fills and the sheet the reader reads.
struct LinkedTemplate {
  TestProgram tp;
  std::shared_ptr<sheets::Workbook> book;
  std::shared_ptr<sheets::Worksheet> inputs;

  LinkedTemplate() {
    tp->run.rootDirectory = ProgramFolder;
    CreateExcel(*tp);
    LoadExcel(*tp);
    book = TemplateWorkbook(*tp);
    if (tp->log.errorFlag != 0 || !book) return;
    inputs = book->Sheet("Inputs");
    Link(*tp).currentSheet = inputs;
    Link(*tp).inputWorkbook = book;
    tp.host.Clear();
  }
  bool Linked() const { return inputs != nullptr; }
};

// The largest case the sheet holds, every field it holds a value of its own (reals with
// long decimals), on top of the empty case; the spare reals are set but not on the sheet.
void BuildLargeCase(casemodel::Program& program) {
  CaseData& data = program.caseData;
  int k = 0;
  auto real = [&] { return static_cast<Real>(++k) / 7.0f; };
  auto pair = [&] { return MeanCv{real(), real()}; };
  auto integer = [&] { return static_cast<Int>(1000 + ++k); };

  data.title = "Reservoir \"Large\", all fields & <every> table";
  for (int n = 1; n <= casemodel::NoteLines; ++n) data.notes[n] = "Note " + std::to_string(n) + ", with a comma";
  data.Nseg = casemodel::MaxSegments;
  data.Ntrib = casemodel::MaxTributaries;
  data.Npipe = casemodel::MaxChannels;
  for (int g = 1; g <= 4; ++g) data.globalInputs[g] = pair();
  for (int o = 1; o <= program.dictionary.Noptions; ++o) data.modelOptions[o] = integer();
  for (int c = 1; c <= program.dictionary.ncoef; ++c) data.coefficients[c] = pair();
  for (int j = 1; j <= 5; ++j) data.atmosLoads[j] = pair();
  for (int s = 1; s <= data.Nseg; ++s) {
    casemodel::Segment& seg = data.segments[s];
    seg.name = "Basin " + std::to_string(s) + ", \xC3\xA9tang";
    seg.outflowSegment = integer();
    seg.segmentGroup = integer();
    seg.surfaceArea = real();
    seg.meanDepth = real();
    seg.length = real();
    seg.mixedLayerDepth = pair();
    seg.hypolimneticThickness = pair();
    seg.nonAlgalTurbidity = pair();
    seg.spareReal = real();
    for (int v = 1; v <= 9; ++v) seg.observed[v] = pair();
    for (int f = 1; f <= 9; ++f) seg.calibrationFactors[f] = pair();
    for (int j = 1; j <= 3; ++j) seg.internalLoads[j] = pair();
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    casemodel::Tributary& trib = data.tributaries[t];
    trib.name = "Creek " + std::to_string(t);
    trib.tribSegment = integer();
    trib.tribType = integer();
    trib.drainageArea = real();
    trib.flow = pair();
    trib.spareReal = real();
    for (int j = 1; j <= 5; ++j) trib.inflowConc[j] = pair();
    for (int u = 1; u <= 8; ++u) trib.landUseAreas[u] = real();
  }
  for (int c = 1; c <= data.Npipe; ++c) {
    casemodel::Channel& channel = data.channels[c];
    channel.name = "Narrows " + std::to_string(c);
    channel.fromSegment = integer();
    channel.toSegment = integer();
    channel.advectiveFlow = pair();
    channel.exchangeFlow = pair();
  }
  for (int u = 1; u <= 8; ++u) {
    casemodel::LandUse& use = data.landUses[u];
    use.name = "Land use " + std::to_string(u);
    use.runoff = pair();
    for (int j = 1; j <= 5; ++j) use.exportConc[j] = pair();
  }
}

// What the reader gives back for a written case: the spare reals as the empty case has
// them, and the whole water body named.
CaseData AsRead(CaseData data) {
  for (auto& seg : data.segments) seg.spareReal = 0;
  for (auto& trib : data.tributaries) trib.spareReal = 0;
  data.segments[data.Nseg + 1].name = "AREA-WTD MEAN";
  return data;
}

// Record by record, so a failure names the record instead of dumping the whole case.
void ExpectSameCase(const CaseData& got, const CaseData& want, const std::string& what) {
  EXPECT_EQ(got.title, want.title) << what;
  EXPECT_EQ(got.notes, want.notes) << what;
  EXPECT_EQ(got.Nseg, want.Nseg) << what;
  EXPECT_EQ(got.Ntrib, want.Ntrib) << what;
  EXPECT_EQ(got.Npipe, want.Npipe) << what;
  EXPECT_TRUE(got.globalInputs == want.globalInputs) << what;
  EXPECT_EQ(got.modelOptions, want.modelOptions) << what;
  EXPECT_TRUE(got.coefficients == want.coefficients) << what;
  EXPECT_TRUE(got.atmosLoads == want.atmosLoads) << what;
  for (size_t s = 0; s < got.segments.size(); ++s) {
    EXPECT_TRUE(got.segments[s] == want.segments[s]) << what << ": segment " << s;
  }
  for (size_t t = 0; t < got.tributaries.size(); ++t) {
    EXPECT_TRUE(got.tributaries[t] == want.tributaries[t]) << what << ": tributary " << t;
  }
  for (size_t c = 0; c < got.channels.size(); ++c) {
    EXPECT_TRUE(got.channels[c] == want.channels[c]) << what << ": channel " << c;
  }
  for (size_t u = 0; u < got.landUses.size(); ++u) {
    EXPECT_TRUE(got.landUses[u] == want.landUses[u]) << what << ": land use " << u;
  }
}

// The values of the block the writer owns, by address, numbers in full.
std::map<std::string, std::string> ValueBlock(const sheets::Worksheet& sheet) {
  std::map<std::string, std::string> values;
  for (const auto& [at, cell] : sheet.CellMap()) {
    if (at.row < 3 || at.row > 1000 || at.column < 3 || at.column > 209) continue;
    if (const double* number = std::get_if<double>(&cell.value)) {
      values[sheets::CellAddress(at)] = testing::PrintToString(*number);
    } else if (const std::string* text = std::get_if<std::string>(&cell.value)) {
      values[sheets::CellAddress(at)] = '"' + *text + '"';
    }
  }
  return values;
}

}  // namespace

TEST(InputWorksheet, LargestCaseComesBackInEveryFieldThroughTheSheetAndThroughAFile) {
  LinkedTemplate t;
  ASSERT_TRUE(t.Linked()) << testing::PrintToString(t.tp.host.boxes);
  BuildLargeCase(*t.tp);
  const CaseData written = t.tp->caseData;
  SaveWorksheet(*t.tp);
  ASSERT_EQ(t.tp->log.errorFlag, 0);
  ASSERT_TRUE(t.tp.host.boxes.empty()) << testing::PrintToString(t.tp.host.boxes);

  testsupport::TemporaryFolder folder;
  sheets::Application elsewhere;
  struct Carrier {
    const char* what;
    std::function<std::shared_ptr<sheets::Workbook>()> book;
  };
  const std::vector<Carrier> carriers = {
      {"the template's sheet", [&] { return t.book; }},
      {"an .xlsx file",
       [&] {
         sheets::WriteXlsx(*t.book, folder.File("case.xlsx"));
         return elsewhere.Open(folder.File("case.xlsx"));
       }},
  };
  for (const Carrier& c : carriers) {
    Link(*t.tp).inputWorkbook = c.book();
    // The user's case differs from the sheet's, and the reader owes it nothing.
    t.tp->caseData.title = "the case before the read";
    t.tp->caseData.Nseg = 3;
    t.tp->run.caseFile = "/cases/kept.lvc";
    t.tp->resultsValid = 1;
    t.tp->log.errorFlag = 1;
    ReadWorksheet(*t.tp, "Inputs");
    EXPECT_EQ(t.tp->log.errorFlag, 0) << c.what;
    EXPECT_TRUE(t.tp.host.boxes.empty()) << c.what;
    ExpectSameCase(t.tp->caseData, AsRead(written), c.what);
    EXPECT_EQ(t.tp->run.caseFile, "/cases/kept.lvc") << c.what;
    EXPECT_EQ(t.tp->resultsValid, 0) << c.what;
  }
}

// The round trip cannot see a layout that writer and reader share wrongly; these cells
// can: the corners of every table as offsets from its anchor.
TEST(InputWorksheet, ValuesSitWhereTheAnchorsSay) {
  LinkedTemplate t;
  ASSERT_TRUE(t.Linked());
  BuildLargeCase(*t.tp);
  SaveWorksheet(*t.tp);
  ASSERT_EQ(t.tp->log.errorFlag, 0);
  const CaseData& d = t.tp->caseData;

  struct Cell {
    const char* anchor;
    int row;
    int column;
    std::variant<Real, std::string> value;
  };
  const std::vector<Cell> cells = {
      {"title", 0, 0, d.title},
      {"Nseg", 0, 0, 50.0f},
      {"Ntrib", 0, 0, 100.0f},
      {"Npipe", 0, 0, 10.0f},
      {"notes", 0, 0, d.notes[1]},  // line 1 is the named cell itself
      {"notes", 9, 0, d.notes[10]},
      {"global_factors", 1, 2, d.globalInputs[1].mean},
      {"global_factors", 4, 3, d.globalInputs[4].cv},
      {"model_options", 1, 2, static_cast<Real>(d.modelOptions[casemodel::ConservativeOption])},
      {"model_options", 12, 2, static_cast<Real>(d.modelOptions[casemodel::OutputDestinationOption])},
      {"calibration_factors", 17, 3, d.coefficients[17].cv},
      {"atmos_loads", 5, 2, d.atmosLoads[5].mean},
      {"segment_data", 1, 2, 1.0f},
      {"segment_data", 2, 2, d.segments[1].name},  // two right of and two below the anchor
      {"segment_data", 3, 2, static_cast<Real>(d.segments[1].outflowSegment)},
      {"segment_data", 6, 2, d.segments[1].surfaceArea},
      {"segment_data", 15, 2, d.segments[1].nonAlgalTurbidity.cv},
      {"segment_data", 16, 2, d.segments[1].observed[1].mean},
      {"segment_data", 33, 2, d.segments[1].observed[9].cv},
      {"segment_data", 35, 2, d.segments[1].calibrationFactors[1].mean},
      {"segment_data", 52, 2, d.segments[1].calibrationFactors[9].cv},
      {"segment_data", 55, 2, d.segments[1].internalLoads[1].mean},
      {"segment_data", 1, 51, 50.0f},
      {"segment_data", 60, 51, d.segments[50].internalLoads[3].cv},
      {"Tributary_data", 1, 101, 100.0f},
      {"Tributary_data", 5, 2, d.tributaries[1].drainageArea},
      {"Tributary_data", 8, 2, d.tributaries[1].inflowConc[1].mean},
      {"Tributary_data", 17, 2, d.tributaries[1].inflowConc[5].cv},
      {"Tributary_data", 19, 2, d.tributaries[1].landUseAreas[1]},
      {"Tributary_data", 26, 101, d.tributaries[100].landUseAreas[8]},
      {"transport_channels", 2, 2, d.channels[1].name},
      {"transport_channels", 4, 2, static_cast<Real>(d.channels[1].toSegment)},
      {"transport_channels", 8, 11, d.channels[10].exchangeFlow.cv},
      {"categories", 1, 9, 8.0f},
      {"categories", 3, 2, d.landUses[1].runoff.mean},
      {"categories", 14, 9, d.landUses[8].exportConc[5].cv},
  };
  for (const Cell& c : cells) {
    const sheets::Range cell = t.inputs->Range(c.anchor).Offset(c.row, c.column);
    const sheets::CellValue value = cell.Value();
    const std::string where =
        std::string(c.anchor) + " (" + std::to_string(c.row) + ", " + std::to_string(c.column) + ")";
    if (const std::string* text = std::get_if<std::string>(&c.value)) {
      ASSERT_TRUE(std::holds_alternative<std::string>(value)) << where;
      EXPECT_EQ(std::get<std::string>(value), *text) << where;
    } else {
      ASSERT_TRUE(std::holds_alternative<double>(value)) << where;  // a number, not a text
      EXPECT_EQ(static_cast<Real>(std::get<double>(value)), std::get<Real>(c.value)) << where;
    }
  }
  // The rows between the segment fields stay empty.
  for (int row : {5, 13, 34, 53, 54}) {
    EXPECT_TRUE(t.inputs->Range("segment_data").Offset(row, 2).IsEmpty()) << "segment row " << row;
  }
}

TEST(InputWorksheet, ASmallerCaseWrittenOverALargerOneLeavesNoOldValuesAndKeepsFormats) {
  LinkedTemplate fresh;
  ASSERT_TRUE(fresh.Linked());
  SaveWorksheet(*fresh.tp);
  const auto smallOnly = ValueBlock(*fresh.inputs);

  LinkedTemplate t;
  ASSERT_TRUE(t.Linked());
  t.inputs->Range("D60").SetNumberFormat("0.00");
  BuildLargeCase(*t.tp);
  SaveWorksheet(*t.tp);
  t.tp->caseData = fresh.tp->caseData;
  SaveWorksheet(*t.tp);
  ASSERT_EQ(t.tp->log.errorFlag, 0);
  EXPECT_EQ(ValueBlock(*t.inputs), smallOnly);
  EXPECT_EQ(t.inputs->Range("D60").NumberFormat(), "0.00");
}

// Each edit of a sheet that holds the largest case, and what the reader then makes of it:
// a check of the case read, or none when the reader must refuse the sheet; the refused
// cell, or the missing name or sheet, is named on a line of the box below its own text.
TEST(InputWorksheet, ReaderAcceptsOrRefusesEditedSheets) {
  using Edit = std::function<void(LinkedTemplate&)>;
  using Check = std::function<void(const CaseData& read, const CaseData& user, const std::string& what)>;
  auto cell = [](LinkedTemplate& t, const char* anchor, int row, int column) {
    return t.inputs->Range(anchor).Offset(row, column);
  };
  struct Case {
    const char* what;
    Edit edit;
    Check check;       // empty: refused
    const char* cell;  // the refused sheet's line below the box's own text: the cell, name or sheet at fault
  };
  const std::vector<Case> cases = {
      {"51 segments",
       [&](LinkedTemplate& t) { cell(t, "Nseg", 0, 0).SetValue(51); },
       {},
       "Inputs!C4: 51 is not a count of segments from 0 to 50"},
      {"101 tributaries",
       [&](LinkedTemplate& t) { cell(t, "Ntrib", 0, 0).SetValue(101); },
       {},
       "Inputs!C5: 101 is not a count of tributaries from 0 to 100"},
      {"11 channels",
       [&](LinkedTemplate& t) { cell(t, "Npipe", 0, 0).SetValue(11); },
       {},
       "Inputs!C6: 11 is not a count of channels from 0 to 10"},
      {"a negative count",
       [&](LinkedTemplate& t) { cell(t, "Npipe", 0, 0).SetValue(-1); },
       {},
       "Inputs!C6: -1 is not a count of channels from 0 to 10"},
      {"a count that is no number",
       [&](LinkedTemplate& t) { cell(t, "Nseg", 0, 0).SetValue("many"); },
       {},
       "Inputs!C4: \"many\" is not a number"},
      {"text in a number field",
       [&](LinkedTemplate& t) { cell(t, "segment_data", 6, 2).SetValue("deep"); },
       {},
       "Inputs!C63: \"deep\" is not a number"},
      {"an integer beyond 16 bits",
       [&](LinkedTemplate& t) { cell(t, "segment_data", 3, 2).SetValue(40000); },
       {},
       "Inputs!C60: 40000 is not a whole number from -32768 to 32767"},
      {"an integer beyond 32 bits",
       [&](LinkedTemplate& t) { cell(t, "segment_data", 4, 2).SetValue(-3e9); },
       {},
       "Inputs!C61: -3000000000 is not a whole number from -32768 to 32767"},
      {"a real beyond 32 bits",
       [&](LinkedTemplate& t) { cell(t, "Tributary_data", 5, 101).SetValue(1e39); },
       {},
       "Inputs!CX124: 1E+39 is beyond the range of a real"},
      {"a real beyond 32 bits held as text",
       [&](LinkedTemplate& t) { cell(t, "global_factors", 2, 2).SetValue("-3.5e38"); },
       {},
       "Inputs!C10: \"-3.5e38\" is beyond the range of a real"},
      // A paragraph pasted into a number cell: the line quotes its first 40 characters,
      // the 40th a two-byte one, and shows the line end as "?".
      {"a paragraph in a number cell",
       [&](LinkedTemplate& t) {
         cell(t, "global_factors", 2, 2)
             .SetValue("Seeufer\nmit Schilf und R\xC3\xB6hricht, so gem\xC3\xA4\xC3\x9F \xC3\x96K 50");
       },
       {},
       "Inputs!C10: \"Seeufer?mit Schilf und R\xC3\xB6hricht, so gem\xC3\xA4...\" is not a number"},
      {"a text of 40 characters",
       [&](LinkedTemplate& t) { cell(t, "global_factors", 2, 2).SetValue(std::string(39, 'x') + "\xC3\xA4"); },
       {},
       "Inputs!C10: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xC3\xA4\" is not a number"},
      {"a missing name",
       [&](LinkedTemplate& t) { t.book->DeleteName("transport_channels"); },
       {},
       "No cell or name transport_channels on sheet Inputs"},
      {"no sheet of that name",
       [&](LinkedTemplate& t) { t.inputs->SetName("Old Inputs"); },
       {},
       "Workbook Limn.xlsx has no sheet Inputs"},
      {"no input workbook", [&](LinkedTemplate& t) { Link(*t.tp).inputWorkbook.reset(); }, {}, "No input workbook"},
      // Position 3 sends the reading back to column 2: without a bound it reads for ever.
      {"a land-use number below its position",
       [&](LinkedTemplate& t) { cell(t, "categories", 1, 4).SetValue(1); },
       {},
       "Inputs!E158: 1 is not a land-use number from 3 to 8"},
      {"an empty land-use number",
       [&](LinkedTemplate& t) { cell(t, "categories", 1, 2).ClearContents(); },
       {},
       "Inputs!C158: an empty cell is not a land-use number from 1 to 8"},
      {"a land-use number above 8",
       [&](LinkedTemplate& t) { cell(t, "categories", 1, 9).SetValue(9); },
       {},
       "Inputs!J158: 9 is not land-use number 8"},
      {"numbers held as text",
       [&](LinkedTemplate& t) {
         cell(t, "Nseg", 0, 0).SetValue("2");
         cell(t, "segment_data", 3, 3).SetValue(" 7 ");
         cell(t, "segment_data", 6, 3).SetValue("12.5");
         cell(t, "categories", 1, 9).SetValue("8");
       },
       [](const CaseData& read, const CaseData&, const std::string& what) {
         EXPECT_EQ(read.Nseg, 2) << what;
         EXPECT_EQ(read.segments[2].outflowSegment, 7) << what;
         EXPECT_EQ(read.segments[2].surfaceArea, 12.5f) << what;
         EXPECT_EQ(read.segments[3].name, "AREA-WTD MEAN") << what;
         EXPECT_EQ(read.landUses[8].name, "Land use 8") << what;
       },
       nullptr},
      {"empty cells",
       [&](LinkedTemplate& t) {
         cell(t, "segment_data", 2, 2).ClearContents();
         cell(t, "segment_data", 6, 2).ClearContents();
         cell(t, "segment_data", 10, 2).ClearContents();
       },
       [](const CaseData& read, const CaseData&, const std::string& what) {
         EXPECT_EQ(read.segments[1].name, "") << what;
         EXPECT_EQ(read.segments[1].surfaceArea, 0.0f) << what;
         EXPECT_EQ(read.segments[1].mixedLayerDepth.cv, 0.0f) << what;
         EXPECT_NE(read.segments[1].meanDepth, 0.0f) << what;
       },
       nullptr},
      // Position 2 names land use 3: land use 2 is skipped and keeps what the empty case
      // has (the user's name, nothing else).
      {"a land-use number that skips a column", [&](LinkedTemplate& t) { cell(t, "categories", 1, 3).SetValue(3); },
       [](const CaseData& read, const CaseData& user, const std::string& what) {
         EXPECT_EQ(read.landUses[2].name, user.landUses[2].name) << what;
         EXPECT_TRUE(read.landUses[2].runoff == MeanCv{}) << what;
         EXPECT_TRUE(read.landUses[2].exportConc[1] == MeanCv{}) << what;
         EXPECT_EQ(read.landUses[3].name, "Land use 3") << what;
         EXPECT_NE(read.landUses[3].runoff.mean, 0.0f) << what;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    LinkedTemplate t;
    ASSERT_TRUE(t.Linked()) << c.what;
    BuildLargeCase(*t.tp);
    SaveWorksheet(*t.tp);
    ASSERT_EQ(t.tp->log.errorFlag, 0) << c.what;
    // The user's case, as unlike the sheet's as a reset makes it.
    casemodel::ResetCase(*t.tp);
    t.tp->caseData.title = "the user's case";
    const CaseData user = t.tp->caseData;

    c.edit(t);
    ReadWorksheet(*t.tp, "Inputs");
    if (c.check) {
      EXPECT_EQ(t.tp->log.errorFlag, 0) << c.what;
      EXPECT_TRUE(t.tp.host.boxes.empty()) << c.what << ": " << testing::PrintToString(t.tp.host.boxes);
      c.check(t.tp->caseData, user, c.what);
    } else {
      EXPECT_EQ(t.tp->log.errorFlag, 1) << c.what;
      EXPECT_EQ(t.tp.host.boxes, std::vector<std::string>{std::string(WorksheetReadError) + "\r" + c.cell}) << c.what;
      EXPECT_TRUE(t.tp->caseData == user) << c.what << ": the user's case was changed";
    }
  }
}

// A text that only groups thousands with "." reads as the decimal it spells in a file's
// sheet, and as no number in the sheet edited in the workbook window; any other text
// with "." reads alike in both.
TEST(InputWorksheet, AThousandGroupedWithADotIsNoNumberInTheEditedSheet) {
  struct Case {
    const char* text;
    double number;  // as the decimal it spells
    bool grouped;
  };
  const std::vector<Case> cases = {
      {"1.000", 1.0, true},     {"-12.500", -12.5, true}, {" +12.500 ", 12.5, true},
      {"0.125", 0.125, false},  {"1.25", 1.25, false},    {"1.2345", 1.2345, false},
      {"1.5E3", 1500.0, false}, {"01.000", 1.0, false},   {"1000.000", 1000.0, false},
  };
  for (const Case& c : cases) {
    for (const GroupedText grouped : {GroupedText::Decimal, GroupedText::NotANumber}) {
      const bool refused = c.grouped && grouped == GroupedText::NotANumber;
      SCOPED_TRACE(std::string("\"") + c.text + "\"" + (grouped == GroupedText::Decimal ? " decimal" : " edited"));
      LinkedTemplate t;
      ASSERT_TRUE(t.Linked());
      SaveWorksheet(*t.tp);
      t.inputs->Range("global_factors").Offset(2, 2).SetValue(c.text);  // precipitation, C10
      const CaseData user = t.tp->caseData;
      ReadWorksheet(*t.tp, "Inputs", grouped);
      EXPECT_EQ(t.tp->log.errorFlag, refused ? 1 : 0);
      if (refused) {
        EXPECT_EQ(t.tp.host.boxes, std::vector<std::string>{std::string(WorksheetReadError) + "\rInputs!C10: \"" +
                                                            c.text + "\" is not a number"});
        EXPECT_TRUE(t.tp->caseData == user);
      } else {
        EXPECT_TRUE(t.tp.host.boxes.empty()) << testing::PrintToString(t.tp.host.boxes);
        EXPECT_EQ(t.tp->caseData.globalInputs[2].mean, static_cast<Real>(c.number));
      }
    }
  }
}

TEST(InputWorksheet, WriterFailuresGiveTheirMessageAndSetTheFlag) {
  struct Case {
    const char* what;
    std::function<void(LinkedTemplate&)> edit;
  };
  const std::vector<Case> cases = {
      {"no sheet to write", [](LinkedTemplate& t) { Link(*t.tp).currentSheet.reset(); }},
      {"a sheet without the names", [](LinkedTemplate& t) { Link(*t.tp).currentSheet = t.book->AddSheet(); }},
      {"a value no cell can hold",
       [](LinkedTemplate& t) { t.tp->caseData.segments[1].surfaceArea = std::numeric_limits<Real>::infinity(); }},
  };
  for (const Case& c : cases) {
    LinkedTemplate t;
    ASSERT_TRUE(t.Linked()) << c.what;
    c.edit(t);
    SaveWorksheet(*t.tp);
    EXPECT_EQ(t.tp->log.errorFlag, 1) << c.what;
    EXPECT_EQ(t.tp.host.boxes, std::vector<std::string>{WorksheetWriteError}) << c.what;
  }
}
