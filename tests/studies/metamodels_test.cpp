/*
 * Tests the batch that runs one load-response study per planned variable and method and collects
 * their scaled rows on a MetaModels sheet of the output workbook, and the case_study tool's two
 * load-response commands. Each Batch runs the study case with full error analysis on the installed
 * template, then calls RunMetamodels with two callbacks: a question that counts how often it is
 * asked, and a study that records its choices and runs the real response study as the batch's
 * caller. MetamodelStudies fixes the block order, which the tests follow to find each block's ten
 * rows from row 2 down. Results are read back from the collected sheet, the host's recorded events
 * and boxes, and the log.
 */
#include "studies/metamodels.h"
#include "run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "sheets/text_export.h"
#include "study_case.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;
using studies::ResponseChoices;

// The study case run on the installed template, delivering to the workbook, and the
// batch run over it with real studies.
struct Batch {
  testsupport::TestProgram tp;
  // Times the batch asked its question: once for a started or declined batch, never when the range
  // is illegal.
  int asked = 0;
  // Pictures drawn by the studies, counted even when none is pasted.
  int draws = 0;
  // The choices handed to each study, in order; empty when no study ran.
  std::vector<ResponseChoices> studied;

  // A positive nvars lowers the dictionary's variable count, which shortens the plan: with 4, only
  // list indices 1 and 3 stay, so 4 studies instead of 24.
  explicit Batch(int nvars = 0) {
    listingtest::LinkInstalledTemplate(*tp);
    studytest::BuildStudyCase(*tp);
    tp->caseData.modelOptions[ErrorAnalysisOption] = AllInputs;
    tp->caseData.modelOptions[OutputDestinationOption] = ExcelWorkbook;
    if (nvars > 0) tp->dictionary.Nvars = static_cast<Int>(nvars);
    studytest::RunValid(*tp);
    // Clearing the host drops the checked run's events and boxes, so tests see only what the batch
    // adds; NoRunsNothing expects no events at all.
    tp.host.Clear();
  }

  // Only segment and range are set here; the batch picks variable and method for each study, and
  // the single-study check below sets them by hand from the plan.
  ResponseChoices Choices(int segment, std::optional<float> low = 0.2f, std::optional<float> high = 2.0f) const {
    ResponseChoices choices;
    choices.segment = segment;
    choices.low = low;
    choices.high = high;
    return choices;
  }
  // Passes computed and failure straight through, so the batch gets either the study's rows or its
  // failure text; the status callback is left empty.
  studies::RunStudy Study() {
    return [this](const ResponseChoices& choices, studies::ComputedStudy* computed, studies::StudyFailure& failure) {
      studied.push_back(choices);
      listings::DrawPicture draw = [this](const sheets::Chart&) {
        ++draws;
        listings::ChartPicture picture;
        picture.bytes = {0x89, 'P', 'N', 'G'};
        return picture;
      };
      // The Metamodels caller makes a failed study show no box and log nothing, leaving the text
      // to the batch.
      return studies::RunResponseStudy(*tp, choices, draw, {}, studies::StudyCaller::Metamodels, computed, &failure);
    };
  }
  // answer is the reply to the batch's one yes/no question; false lets a test check that a
  // declined batch runs nothing.
  studies::MetamodelOutcome Run(const ResponseChoices& choices, bool answer = true) {
    return studies::RunMetamodels(
        *tp, choices,
        [this, answer] {
          ++asked;
          return answer;
        },
        Study());
  }

  std::shared_ptr<sheets::Workbook> Output() { return workbook::OutputWorkbook(*tp); }
  // Null when the workbook has no MetaModels sheet, so tests assert it before use.
  std::shared_ptr<sheets::Worksheet> Meta() { return Output()->FindSheet("MetaModels"); }
  std::vector<std::string> SheetNames() {
    std::vector<std::string> names;
    for (const auto& sheet : Output()->Sheets()) names.push_back(sheet->Name());
    return names;
  }
  // Counts exact matches in the host's event list, such as "workbook window".
  long Events(const std::string& event) const {
    return std::count(tp.host.events.begin(), tp.host.events.end(), event);
  }
};

std::string Text(sheets::Worksheet& sheet, const std::string& address) { return sheet.Range(address).Text(); }
double Number(sheets::Worksheet& sheet, const std::string& address) { return sheet.Range(address).AsReal(); }

TEST(MetamodelStudies, TwelveVariablesByBothMethods) {
  std::vector<int> indices;
  for (int k = 1; k <= 12; ++k) indices.push_back(studies::MetamodelListIndex(k));
  // The twelve list indices the batch can study, in plan order.
  EXPECT_EQ(indices, (std::vector<int>{1, 3, 4, 19, 20, 21, 22, 23, 24, 25, 26, 27}));

  const struct {
    int nvars;
    std::vector<int> indices;
  } cases[] = {
      {28, {1, 3, 4, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
      {20, {1, 3, 4, 19}},
      {4, {1, 3}},
      {1, {}},
  };
  // The cases show a list index j kept only while j + 1 <= nvars: with 20, 19 stays and 20 goes;
  // with 4, 3 stays and 4 goes; with 1 none stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nvars);
    std::vector<std::pair<int, int>> expected;
    for (int j : c.indices) {
      // Each kept index gives two studies, concentrations first, then flows.
      expected.emplace_back(j, studies::VaryInflowConcs);
      expected.emplace_back(j, studies::VaryFlows);
    }
    EXPECT_EQ(studies::MetamodelStudies(c.nvars), expected);
  }
}

// 24 blocks of ten rows from row 2 to row 241, variable by variable, concentrations
// before flows; each block's own rows kept while later ones are added.
TEST(RunMetamodels, CollectsTwentyFourBlocks) {
  Batch b;
  const auto outcome = b.Run(b.Choices(4));
  EXPECT_TRUE(outcome.started);
  // 12 indices times 2 methods gives 24 studies, each collected as one block.
  EXPECT_EQ(outcome.studiesRun, 24);
  EXPECT_EQ(outcome.blocksCollected, 24);
  EXPECT_EQ(b.asked, 1);
  EXPECT_EQ(b.tp->resultsValid, 1);

  EXPECT_EQ(b.SheetNames(), (std::vector<std::string>{"MetaModels"}));
  auto meta = b.Meta();
  ASSERT_TRUE(meta);
  EXPECT_EQ(b.Output()->ActiveSheet(), meta);
  EXPECT_FALSE(meta->DisplayGridlines());
  EXPECT_EQ(Text(*meta, "A1"), "Scale");
  EXPECT_EQ(Text(*meta, "N1"), "Segment Name");

  const auto plan = studies::MetamodelStudies(28);
  // Block b, run i sits on row 2 + 10b + i, so the last block's tenth run is row 2 + 230 + 9 = 241
  // and row 242 stays empty.
  for (int block = 0; block < 24; ++block) {
    const auto [listIndex, method] = plan[block];
    for (int i = 0; i < 10; ++i) {
      const std::string row = std::to_string(2 + 10 * block + i);
      SCOPED_TRACE("row " + row);
      // Column A holds only the ten scaled runs, 0.2 to 2.0; the listing's base row is not copied.
      EXPECT_NEAR(Number(*meta, "A" + row), 0.2 * (i + 1), 1e-6);
      EXPECT_EQ(Number(*meta, "I" + row), listIndex);
      EXPECT_EQ(Number(*meta, "J" + row), method);
      // Segment 4 is the whole body here: its number column reads 0 and its name reads Area-Wtd
      // Mean.
      EXPECT_EQ(Number(*meta, "K" + row), 0);
      // The variable's name is at list index + 1 in the dictionary.
      EXPECT_EQ(Text(*meta, "L" + row), b.tp->dictionary.variableNames[listIndex + 1]);
      EXPECT_EQ(Text(*meta, "M" + row), studies::MethodNames[method]);
      EXPECT_EQ(Text(*meta, "N" + row), "Area-Wtd Mean");
      EXPECT_EQ(meta->Range("E" + row).NumberFormat(), "0.0");
    }
  }
  EXPECT_TRUE(meta->Range("A242").IsEmpty());
  EXPECT_TRUE(meta->Range("I242").IsEmpty());

  // The first block is the first study's, run on its own.
  Batch alone;
  ResponseChoices first = alone.Choices(4);
  // The study's variable is the plan's list index plus one, matching column L's name.
  first.variable = plan[0].first + 1;
  first.method = plan[0].second;
  studies::StudyFailure failure;
  ASSERT_TRUE(alone.Study()(first, nullptr, failure));
  auto listing = workbook::TemplateWorkbook(*alone.tp)->Sheet("Load Response");
  for (int i = 0; i < 10; ++i) {
    for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
      // MetaModels rows 2..11 match the listing's rows 11..20, which are runs 1..10 after the base
      // row on row 10.
      EXPECT_EQ(Text(*meta, column + std::to_string(2 + i)), Text(*listing, column + std::to_string(11 + i)))
          << column << 2 + i;
    }
  }

  // The workbook window is shown once, over the finished sheet.
  EXPECT_EQ(b.Events("workbook window"), 1);
}

TEST(RunMetamodels, TheSegmentColumnHoldsItsNumber) {
  // With 2 variables only index 1 stays, giving two blocks on rows 2..21; row 22 must be empty.
  Batch b(2);
  b.Run(b.Choices(2));
  auto meta = b.Meta();
  ASSERT_TRUE(meta);
  for (const char* row : {"2", "11", "12", "21"}) {
    EXPECT_EQ(Number(*meta, std::string("K") + row), 2);
    EXPECT_EQ(Text(*meta, std::string("N") + row), "02 Middle");
  }
  EXPECT_TRUE(meta->Range("K22").IsEmpty());
}

// A second batch in the same session adds its blocks below the first one's, also when
// the study's listing was delivered in between.
TEST(RunMetamodels, RowsStayAcrossBatches) {
  Batch b(4);
  // Four blocks of ten fill rows 2..41, so the second batch's rows are 42..81.
  ASSERT_EQ(b.Run(b.Choices(1)).blocksCollected, 4);
  auto meta = b.Meta();
  const std::string before = listingtest::Dump(*meta);
  // Delivering a listing between the batches must not reset the MetaModels sheet or add another.
  workbook::DeliverListing(*b.tp, "load response", studies::MetamodelHelpTopic);

  ASSERT_EQ(b.Run(b.Choices(3)).blocksCollected, 4);
  EXPECT_EQ(b.Meta(), meta);
  const std::string after = listingtest::Dump(*meta);
  // The dump's unchanged prefix shows the second batch wrote nothing over the first one's rows.
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(Number(*meta, "K42"), 3);
  EXPECT_EQ(Number(*meta, "K81"), 3);
  EXPECT_TRUE(meta->Range("A82").IsEmpty());
  EXPECT_EQ(b.SheetNames(), (std::vector<std::string>{"MetaModels"}));
}

TEST(RunMetamodels, NoRunsNothing) {
  Batch b;
  const auto names = b.SheetNames();
  const CaseData before = b.tp->caseData;
  // Declining the question must leave sheets, case and host events exactly as they were.
  const auto outcome = b.Run(b.Choices(4), false);
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(b.asked, 1);
  EXPECT_TRUE(b.studied.empty());
  EXPECT_EQ(b.SheetNames(), names);
  EXPECT_EQ(b.tp->caseData, before);
  EXPECT_TRUE(b.tp.host.events.empty());
}

// The range is checked once, before the question.
TEST(RunMetamodels, AnIllegalRangeIsSaidOnce) {
  const struct { std::optional<float> low, high; } cases[] = {{2.0f, 0.2f}, {std::nullopt, 2.0f}, {0.2f, std::nullopt}};
  for (const auto& c : cases) {
    Batch b;
    // The range is rejected before the question, so no study runs and the only box is the range
    // message.
    const auto outcome = b.Run(b.Choices(4, c.low, c.high));
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(b.asked, 0);
    EXPECT_TRUE(b.studied.empty());
    EXPECT_EQ(b.tp.host.boxes, (std::vector<std::string>{"Illegal Range for Load Scale"}));
    EXPECT_EQ(b.tp->log.errorFlag, 1);
  }
}

// Studies that all fail add nothing and touch no sheet, whether the hook says so or the
// scaled runs fail. The one box that names them is also the log's last message, after
// the checked run's, for the Errors window.
TEST(RunMetamodels, AllFailingLeavesTheWorkbookAlone) {
  {
    Batch b;
    const auto names = b.SheetNames();
    int calls = 0;
    // A study hook that fails every time is still called for all 24 studies, and nothing is
    // collected.
    const auto outcome = studies::RunMetamodels(
        *b.tp, b.Choices(4), [] { return true; },
        [&calls](const ResponseChoices&, studies::ComputedStudy*, studies::StudyFailure&) {
          ++calls;
          return false;
        });
    EXPECT_EQ(calls, 24);
    EXPECT_EQ(outcome.blocksCollected, 0);
    EXPECT_EQ(b.SheetNames(), names);
  }
  Batch b(4);
  const auto names = b.SheetNames();
  b.tp->log.messageText = "Warning: From the Checked Run\r\n";
  b.tp->log.messageCount = 1;
  // Scale 1e38 makes every run of the four studies fail, so nothing is collected.
  const auto outcome = b.Run(b.Choices(4, 1e38f, 1e38f));
  EXPECT_EQ(outcome.studiesRun, 4);
  EXPECT_EQ(outcome.blocksCollected, 0);
  const std::string concs =
      ": Run at Scale 1e+38 Failed (Maximum Iterations Exceeded for Solution to Mass Balance, "
      "Variable = TOTAL P)\r\n";
  // Concentration studies fail in the mass balance; flow studies fail in the water balance.
  const std::string flows = ": Run at Scale 1e+38 Failed (Invalid Water Balance: Flow Not a Finite Number)\r\n";
  EXPECT_EQ(b.tp.host.boxes.size(), 1u);
  // Each failed study adds a line "variable, method: verdict (cause)" under a single heading,
  // appended after the seeded checked-run message.
  EXPECT_EQ(b.tp->log.messageText,
            "Warning: From the Checked Run\r\n"
            "Load Response Not Completed in 4 of 4 Studies:\r\n"
            "TOTAL P MG/M3, Vary Inflow Concs" +
                concs + "TOTAL P MG/M3, Vary Flows" + flows + "CHL-A MG/M3, Vary Inflow Concs" + concs +
                "CHL-A MG/M3, Vary Flows" + flows);
  // The whole failure list counts as one message: 1 becomes 2.
  EXPECT_EQ(b.tp->log.messageCount, 2);
  EXPECT_EQ(b.SheetNames(), names);
  EXPECT_EQ(b.tp->resultsValid, 0);
  EXPECT_EQ(b.Events("workbook window"), 0);
}

// In batch mode the sheets get no picture, the workbook window is not brought up, and
// the window still gets each study's chart.
TEST(RunMetamodels, BatchModePastesNoPicture) {
  Batch b(4);
  b.tp->run.batchMode = 1;
  ASSERT_EQ(b.Run(b.Choices(4)).blocksCollected, 4);
  // Each of the four studies still draws its chart in batch mode; only the pasting is skipped.
  EXPECT_EQ(b.draws, 4);
  EXPECT_TRUE(workbook::TemplateWorkbook(*b.tp)->Sheet("Load Response")->Pictures().empty());
  EXPECT_TRUE(b.Meta()->Pictures().empty());
  EXPECT_EQ(b.Events("workbook window"), 0);
}

// The studies' listings are only copied; the collected sheet reaches the destination
// once, as it stands, after the last study: one text window or one editor file holding
// every block, or the workbook window outside batch mode.
TEST(RunMetamodels, TheCollectedSheetIsDeliveredOnceAtTheEnd) {
  const struct {
    int destination;
    int batchMode;
    std::vector<std::string> shown;  // the deliveries, in order
  } cases[] = {
      {TextWindow, 0, {"text window: MetaModels"}},
      {TextWindow, 1, {"text window: MetaModels"}},
      {Notepad, 0, {"text editor: MetaModels.txt"}},
      {ExcelWorkbook, 0, {"workbook window"}},
      {ExcelWorkbook, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.destination) + (c.batchMode ? " batch" : ""));
    Batch b;
    testsupport::TemporaryFolder temp;
    b.tp->run.tempDirectory = temp.path() + "/";
    b.tp->run.batchMode = static_cast<Int>(c.batchMode);
    b.tp->caseData.modelOptions[OutputDestinationOption] = static_cast<Int>(c.destination);
    // Reset so the check below shows that the text-window delivery sets the metamodel help topic.
    b.tp->run.helpTopic = 0;
    ASSERT_EQ(b.Run(b.Choices(4)).blocksCollected, 24);

    std::vector<std::string> shown;
    for (std::string event : b.tp.host.events) {
      if (event.rfind("text window", 0) == 0 || event == "workbook window") shown.push_back(event);
      // Only the file name is kept, because the editor path begins with the temporary folder.
      if (event.rfind("text editor: ", 0) == 0) shown.push_back("text editor: " + event.substr(event.rfind('/') + 1));
    }
    EXPECT_EQ(shown, c.shown);
    // Whatever the destination, the last event is the Ready status.
    EXPECT_EQ(b.tp.host.events.back(), "status: Ready");
    EXPECT_EQ(b.SheetNames(), (std::vector<std::string>{"MetaModels"}));

    // What is delivered is the collected sheet: the headings and 24 blocks, row 241 last.
    auto meta = b.Meta();
    EXPECT_EQ(Number(*meta, "I241"), 27);
    const std::string text = sheets::FormattedText(*meta);
    // One heading line plus 240 data rows gives 241 lines in the formatted text.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 241);
    if (c.destination == TextWindow) {
      ASSERT_EQ(b.tp.host.texts.size(), 1u);
      EXPECT_EQ(b.tp.host.texts[0], text);
      EXPECT_EQ(b.tp->run.helpTopic, studies::MetamodelHelpTopic);
    }
    if (c.destination == Notepad) {
      EXPECT_EQ(testsupport::ReadBytes(temp.path() + "/MetaModels.txt"), text);
    }
  }
}

// The case_study tool's two load-response commands: exit status and printed sheet.
TEST(CaseStudyTool, ResponseAndMetamodels) {
  // Runs the tool through the shell on a test case file, dropping stderr, and returns its exit
  // status and printed output.
  const auto run = [](const std::string& arguments) {
    const std::string command = std::string(LIMNOVA_CASE_STUDY) + " '" + LIMNOVA_TEST_DATA + "/listings/chain.lvc' " +
                                arguments + " 2>/dev/null";
    const testsupport::CommandOutput result = testsupport::RunCommand(command);
    return std::pair<int, std::string>{result.status, result.text};
  };
  const auto response = run("response 1 2 4 1 0.5 1.5");
  EXPECT_EQ(response.first, 0);
  EXPECT_NE(response.second.find("Response to Scaled Tributary P Loads"), std::string::npos);
  EXPECT_NE(response.second.find("\n       Base:"), std::string::npos);
  EXPECT_NE(response.second.find("\n        1.50 "), std::string::npos);

  const auto illegal = run("response 0 4 2 0 - 2.0");
  // An illegal range exits with status 1 and prints only the message box's text.
  EXPECT_EQ(illegal, (std::pair<int, std::string>{1, "message box: Illegal Range for Load Scale\n"}));
  EXPECT_EQ(run("response 0 5 2 0 0.2 2.0").first, 2);

  const auto batch = run("metamodels");
  EXPECT_EQ(batch.first, 0);
  // The metamodels command prints the collected sheet: the same 241 lines as the formatted text.
  EXPECT_EQ(std::count(batch.second.begin(), batch.second.end(), '\n'), 241);
  EXPECT_NE(batch.second.find("Vary Flows            Area-Wtd Mean\n"), std::string::npos);
}

}  // namespace
