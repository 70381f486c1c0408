#include "studies/batch_compute.h"
#include "run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "case/case_file.h"
#include "engine/availability.h"
#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "sheets/address.h"
#include "studies/metamodels.h"
#include "studies/sensitivity.h"
#include "study_case.h"
#include "test_program.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;
using studies::ResponseChoices;

// Every cell with a value, numbers to the last bit, and its number format.
std::string Cells(sheets::Worksheet& sheet) {
  std::string out;
  char number[64];
  for (const auto& [at, cell] : sheet.CellMap()) {
    if (cell.value.index() == 0) continue;
    out += sheets::CellAddress(at) + " ";
    if (const double* value = std::get_if<double>(&cell.value)) {
      std::snprintf(number, sizeof number, "%a", *value);
      out += number;
    } else {
      out += "'" + std::get<std::string>(cell.value) + "'";
    }
    out += " " + cell.format.numberFormat + "\n";
  }
  return out;
}

// What a batch leaves that a user or a later command can see.
struct BatchRecord {
  studies::MetamodelOutcome outcome;
  std::string meta;
  std::string listing;
  std::vector<std::string> events;  // boxes, statuses and windows, in order
  std::string log;
  int draws = 0;
  std::unique_ptr<EngineState> end;
};

enum class Before { CheckedRun, Sensitivity, FinalRunsFail };

// Done to the program right before study k (0-based) of the batch, and right after it.
using StudyHook = std::function<void(int k, Program& program)>;

// The study case with dispersion and the error analysis, delivering to the workbook,
// after a checked run and what the table says, then the batch as the window runs it.
BatchRecord RunBatch(Before before, const studies::BatchOptions& options, const StudyHook& beforeStudy = {},
                     const StudyHook& afterStudy = {}) {
  testsupport::TestProgram tp;
  listingtest::LinkInstalledTemplate(*tp);
  studytest::BuildStudyCase(*tp);
  CaseData& data = tp->caseData;
  data.modelOptions[DispersionOption] = 1;
  data.modelOptions[ErrorAnalysisOption] = AllInputs;
  data.modelOptions[OutputDestinationOption] = ExcelWorkbook;
  data.segments[2].observed[TotalPConc] = {60, 0.1f};
  engine::CalCon(*tp);
  EXPECT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  if (before == Before::Sensitivity) {
    EXPECT_TRUE(studies::RunSensitivity(*tp));
  }
  // The unchecked reruns never see it; every study's checked run refuses it.
  if (before == Before::FinalRunsFail) data.segments[1].calibrationFactors[ModFactor].mean = -1;
  tp.host.Clear();

  BatchRecord record;
  int k = 0;
  const auto study = [&](const ResponseChoices& choices, studies::ComputedStudy* computed,
                         studies::StudyFailure& failure) {
    if (beforeStudy) beforeStudy(k, *tp);
    const bool shown = studies::RunResponseStudy(
        *tp, choices,
        [&](const sheets::Chart&) {
          ++record.draws;
          listings::ChartPicture picture;
          picture.bytes = {0x89, 'P', 'N', 'G'};
          return picture;
        },
        [&](const std::string& text) { tp.host.events.push_back("label: " + text); }, studies::StudyCaller::Metamodels,
        computed, &failure);
    if (afterStudy) afterStudy(k, *tp);
    ++k;
    return shown;
  };
  ResponseChoices choices;
  choices.segment = data.Nseg + 1;
  choices.low = 0.2f;
  choices.high = 2.0f;
  record.outcome = studies::RunMetamodels(
      *tp, choices, [] { return true; }, study, options);
  auto output = workbook::OutputWorkbook(*tp);
  if (auto meta = output ? output->FindSheet(studies::MetaModelsSheet) : nullptr) record.meta = Cells(*meta);
  record.listing = Cells(*workbook::TemplateWorkbook(*tp)->Sheet("Load Response"));
  record.events = tp.host.events;
  record.log = tp->log.messageText;
  record.end = std::make_unique<EngineState>(tp->engine());
  return record;
}

// The first line where two texts part, or nothing when they are equal.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected);
  std::istringstream b(actual);
  std::string x;
  std::string y;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(a, x));
    const bool moreToo = static_cast<bool>(std::getline(b, y));
    if (!more && !moreToo) return "";
    if (more != moreToo || x != y) return "line " + std::to_string(line) + ": " + x + " | " + y;
  }
}

void ExpectSame(const BatchRecord& serial, const BatchRecord& batch) {
  EXPECT_EQ(batch.outcome.studiesRun, serial.outcome.studiesRun);
  EXPECT_EQ(batch.outcome.blocksCollected, serial.outcome.blocksCollected);
  EXPECT_EQ(FirstDifference(serial.meta, batch.meta), "");
  EXPECT_EQ(FirstDifference(serial.listing, batch.listing), "");
  EXPECT_EQ(batch.events, serial.events);
  EXPECT_EQ(batch.log, serial.log);
  EXPECT_EQ(batch.draws, serial.draws);
  EXPECT_TRUE(SameBits(*batch.end, *serial.end));
}

const int Threads[] = {1, 2, 4};

// Right after the Run command every study's start is the checked run's state: nothing is
// computed in place. After Sensitivity the first study starts from a warm-started state.
TEST(BatchPrecompute, EachDistinctStudyOnceWithTheSerialOutput) {
  const struct {
    Before before;
    int mostInPlace;
    bool allShown;
  } cases[] = {
      {Before::CheckedRun, 0, true},
      {Before::Sensitivity, 1, true},
  };
  for (const auto& c : cases) {
    const BatchRecord serial = RunBatch(c.before, {1, false});
    EXPECT_EQ(serial.outcome.studiesComputed, 0);
    EXPECT_EQ(serial.outcome.blocksCollected, c.allShown ? 24 : 0);
    for (int threads : Threads) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.before)) + " at " + std::to_string(threads) + " threads");
      const BatchRecord batch = RunBatch(c.before, {threads, true});
      ExpectSame(serial, batch);
      EXPECT_GE(batch.outcome.studiesComputed, 2);
      EXPECT_LE(batch.outcome.studiesComputed, 3);
      EXPECT_LE(batch.outcome.studiesInPlace, c.mostInPlace);
    }
  }
}

// A changed bit in the program's state at a study's start, or a study that fails in the
// middle of the batch, makes that study (and the one after a failure) run in place; the
// boxes, the log and the sheets stay the serial batch's.
TEST(BatchPrecompute, ADifferentStartIsComputedInPlace) {
  Real saved = 0;
  const struct {
    const char* name;
    Before before;
    StudyHook beforeStudy, afterStudy;
    int inPlace;
  } cases[] = {
      {"a changed bit",
       Before::CheckedRun,
       [](int k, Program& program) {
         if (k == 6) program.results.predicted[1][1] = std::nextafter(program.results.predicted[1][1], 0.0f);
       },
       {},
       1},
      {"a failing study", Before::CheckedRun,
       [&saved](int k, Program& program) {
         Real& factor = program.caseData.segments[1].calibrationFactors[ModFactor].mean;
         if (k == 9) saved = factor, factor = -1;
       },
       [&saved](int k, Program& program) {
         if (k == 9) program.caseData.segments[1].calibrationFactors[ModFactor].mean = saved;
       },
       2},
      {"every checked run failing", Before::FinalRunsFail, {}, {}, 23},
  };
  for (const auto& c : cases) {
    const BatchRecord serial = RunBatch(c.before, {1, false}, c.beforeStudy, c.afterStudy);
    for (int threads : Threads) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(threads) + " threads");
      const BatchRecord batch = RunBatch(c.before, {threads, true}, c.beforeStudy, c.afterStudy);
      ExpectSame(serial, batch);
      EXPECT_EQ(batch.outcome.studiesInPlace, c.inPlace);
    }
  }
}

// Studies 3 and 10 fail on their first scaled run (an internal load that sinks more P
// than a fifth of the inflow brings): no box of their own, one box at the end naming
// both with their run's cause, before the collected rows are shown; the same text at
// every thread count.
TEST(BatchPrecompute, StudiesEndingOnAFailedRunAreNamedInOneBoxAtTheEnd) {
  const auto sink = [](Real load) {
    return [load](int k, Program& program) {
      if (k != 3 && k != 10) return;
      program.caseData.segments[1].internalLoads[TotalP].mean = load;
      engine::ApplyAvailabilityFactors(program);
    };
  };
  const BatchRecord serial = RunBatch(Before::CheckedRun, {1, false}, sink(-1), sink(0));
  EXPECT_EQ(serial.outcome.studiesFailed, 2);
  EXPECT_EQ(serial.outcome.blocksCollected, 22);

  testsupport::TestProgram tp;
  const auto plan = studies::MetamodelStudies(tp->dictionary.Nvars);
  ASSERT_EQ(plan.size(), 24u);
  std::string expected = "box: Load Response Not Completed in 2 of 24 Studies:";
  for (int k : {3, 10}) {
    expected += "\n" + tp->dictionary.variableNames[plan[k].first + 1] + ", " + studies::MethodNames[plan[k].second] +
                ": Run at Scale 0.2 Failed (Maximum Iterations Exceeded for Solution to Mass Balance, Variable = "
                "TOTAL P)";
  }
  expected += " [exclamation]";
  std::vector<std::string> boxes;
  for (const std::string& event : serial.events) {
    if (event.rfind("box: ", 0) == 0) boxes.push_back(event);
  }
  EXPECT_EQ(boxes, std::vector<std::string>{expected});
  const auto box = std::find(serial.events.begin(), serial.events.end(), expected);
  const auto shown = std::find(serial.events.begin(), serial.events.end(), "workbook window");
  ASSERT_NE(shown, serial.events.end());
  EXPECT_LT(box, shown);

  for (int threads : Threads) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const BatchRecord batch = RunBatch(Before::CheckedRun, {threads, true}, sink(-1), sink(0));
    ExpectSame(serial, batch);
    EXPECT_EQ(batch.outcome.studiesFailed, 2);
  }
}

// Rows first..first + 9 of columns A..H, each number to its last bit, with its format.
std::string BlockRows(sheets::Worksheet& sheet, int first) {
  std::string out;
  char number[64];
  for (int row = first; row < first + 10; ++row) {
    for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
      const sheets::Range cell = sheet.Range(column + std::to_string(row));
      const sheets::CellValue content = cell.Value();
      if (const auto* value = std::get_if<double>(&content)) {
        std::snprintf(number, sizeof number, "%a", *value);
        out += number;
      } else {
        out += "'" + cell.Text() + "'";
      }
      out += " " + cell.NumberFormat() + ";";
    }
    out += "\n";
  }
  return out;
}

// A one-basin case whose dispersion factor has a CV of 3.4e38 runs valid, since the
// factor moves nothing; a rerun that starts elsewhere ends a unit in the last place off
// and makes a variance infinite. Each Vary Flows study fails on its first scaled run;
// the Vary Inflow Concs study after it starts from the predictions the failed one found,
// and so delivers the rows it delivers alone, at every thread count.
TEST(RunMetamodels, AFailedStudyLeavesTheNextItsStart) {
  const auto readCase = [](testsupport::TestProgram& tp) {
    listingtest::LinkInstalledTemplate(*tp);
    readlvc(*tp, std::string(LIMNOVA_TEST_DATA) + "/studies/dispersion_cv.lvc");
    ASSERT_EQ(tp->log.errorFlag, 0);
    engine::RunModel(*tp);
    ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
    tp.host.Clear();
  };
  ResponseChoices choices;
  choices.low = 0.2f;
  choices.high = 2.0f;
  const auto plan = studies::MetamodelStudies(testsupport::TestProgram()->dictionary.Nvars);
  const std::string cause = "Invalid Error Analysis: Variance Not a Finite Number for TOTAL P MG/M3, Segment 1";

  // Each Vary Inflow Concs study alone, as the window's Run makes it.
  std::vector<std::string> alone;
  for (const auto& [listIndex, method] : plan) {
    if (method != studies::VaryInflowConcs) continue;
    testsupport::TestProgram tp;
    readCase(tp);
    ResponseChoices run = choices;
    run.segment = tp->caseData.Nseg + 1;
    run.variable = listIndex + 1;
    run.method = method;
    ASSERT_TRUE(studies::RunResponseStudy(*tp, run, {}, {}, studies::StudyCaller::Window));
    alone.push_back(BlockRows(*workbook::TemplateWorkbook(*tp)->Sheet("Load Response"), 11));
  }
  ASSERT_EQ(alone.size(), 12u);

  for (const studies::BatchOptions options :
       {studies::BatchOptions{1, false}, studies::BatchOptions{1, true}, studies::BatchOptions{4, true}}) {
    SCOPED_TRACE(std::to_string(options.threads) + (options.deduplicate ? " threads, computed ahead" : " thread"));
    testsupport::TestProgram tp;
    readCase(tp);
    const auto study = [&tp](const ResponseChoices& run, studies::ComputedStudy* computed,
                             studies::StudyFailure& failure) {
      return studies::RunResponseStudy(*tp, run, {}, {}, studies::StudyCaller::Metamodels, computed, &failure);
    };
    choices.segment = tp->caseData.Nseg + 1;
    const auto outcome = studies::RunMetamodels(
        *tp, choices, [] { return true; }, study, options);
    EXPECT_EQ(outcome.studiesFailed, 12);
    ASSERT_EQ(outcome.blocksCollected, 12);
    std::string box = "Load Response Not Completed in 12 of 24 Studies:";
    for (const auto& [listIndex, method] : plan) {
      if (method != studies::VaryFlows) continue;
      box +=
          "\n" + tp->dictionary.variableNames[listIndex + 1] + ", Vary Flows: Run at Scale 0.2 Failed (" + cause + ")";
    }
    ASSERT_FALSE(tp.host.boxes.empty());
    EXPECT_EQ(tp.host.boxes.front(), box);
    EXPECT_NE(tp->log.messageText.find(cause + ")\r\n"), std::string::npos);
    auto meta = workbook::OutputWorkbook(*tp)->FindSheet(studies::MetaModelsSheet);
    ASSERT_TRUE(meta);
    for (int block = 0; block < 12; ++block) {
      SCOPED_TRACE("block " + std::to_string(block));
      EXPECT_EQ(meta->Range("J" + std::to_string(2 + 10 * block)).AsReal(), studies::VaryInflowConcs);
      EXPECT_EQ(FirstDifference(alone[static_cast<std::size_t>(block)], BlockRows(*meta, 2 + 10 * block)), "");
    }
  }
}

// The batch through the case_study tool, on the default case and a mid-size one with
// channels and non-point tributaries, at 1, 2 and 8 threads: the text and every cell as
// the studies computed one after another gave them (recorded before the batch computed
// ahead).
struct ToolCase {
  const char* name;
  std::string folder;  // the tool runs there on NAME.lvc, as the listing shows the path
};

class BatchTool : public testing::TestWithParam<std::tuple<int, int>> {};

std::pair<int, std::string> RunTool(const std::string& folder, const std::string& arguments, int threads) {
  const std::string command = "cd '" + folder + "' && LIMNOVA_THREADS=" + std::to_string(threads) + " " +
                              std::string(LIMNOVA_CASE_STUDY) + " " + arguments;
  const testsupport::CommandOutput result = testsupport::RunCommand(command);
  return std::pair<int, std::string>{result.status, result.text};
}

std::string Recorded(const std::string& name) {
  std::ifstream in(std::string(LIMNOVA_TEST_DATA) + "/studies/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(BatchTool, TheRecordedOutputs) {
  const auto [which, threads] = GetParam();
  const ToolCase cases[] = {
      {"Default", LIMNOVA_PROGRAM_DIR},
      {"mid", std::string(LIMNOVA_TEST_DATA) + "/studies"},
  };
  const ToolCase& c = cases[which];
  const std::string file = std::string(c.name) + ".lvc";
  const auto text = RunTool(c.folder, file + " metamodels", threads);
  EXPECT_EQ(text.first, 0);
  EXPECT_EQ(FirstDifference(Recorded(std::string(c.name) + ".metamodels"), text.second), "");
  const auto cells = RunTool(c.folder, file + " metamodels cells", threads);
  EXPECT_EQ(cells.first, 0);
  EXPECT_EQ(FirstDifference(Recorded(std::string(c.name) + ".metamodels.cells"), cells.second), "");
}

INSTANTIATE_TEST_SUITE_P(CasesByThreads, BatchTool, testing::Combine(testing::Values(0, 1), testing::Values(1, 2, 8)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "Default_" : "mid_") +
                                  std::to_string(std::get<1>(info.param)) + "_threads";
                         });

}  // namespace
