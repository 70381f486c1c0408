#include "studies/windows/frm_response.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/case_file.h"
#include "engine/run_driver.h"
#include "grab.h"
#include "locale_scope.h"
#include "scripted_prompts.h"
#include "studies/metamodels.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"
#include "workbook/link.h"

using studies::frmResponse;

namespace {

using namespace casemodel;

// Two tributaries into a chain of three segments, run with its error analysis, on the
// installed template; the window over it.
void BuildCase(Program& program) {
  CaseData& data = program.caseData;
  data.title = "Response chain";
  data.Nseg = 3;
  data.Ntrib = 2;
  for (int o : {ConservativeOption, PhosphorusOption, NitrogenOption, ChlorophyllOption, TransparencyOption}) {
    data.modelOptions[o] = 1;
  }
  data.modelOptions[ErrorAnalysisOption] = AllInputs;
  data.modelOptions[OutputDestinationOption] = ExcelWorkbook;
  data.globalInputs[AveragingPeriod] = {1, 0};
  data.globalInputs[PrecipitationDepth] = {0.8f, 0.2f};
  data.globalInputs[EvaporationDepth] = {0.6f, 0.2f};
  data.atmosLoads[TotalP] = {30, 0.5f};
  data.atmosLoads[TotalN] = {1000, 0.5f};
  const char* names[] = {"", "Upper", "Middle", "Dam"};
  for (int s = 1; s <= 3; ++s) {
    Segment& segment = data.segments[s];
    segment.name = names[s];
    segment.outflowSegment = static_cast<Int>(s == 3 ? 0 : s + 1);
    segment.segmentGroup = 1;
    segment.surfaceArea = 10.0f + 5 * s;
    segment.meanDepth = 4.0f + 3 * s;
    segment.length = 4;
    segment.mixedLayerDepth = {4, 0.1f};
    segment.nonAlgalTurbidity = {0.8f, 0.2f};
    for (int k = 1; k <= 9; ++k) segment.calibrationFactors[k] = {1, 0.1f};
  }
  const char* tributaries[] = {"", "North Creek", "East Creek"};
  for (int t = 1; t <= 2; ++t) {
    Tributary& trib = data.tributaries[t];
    trib.name = tributaries[t];
    trib.tribSegment = static_cast<Int>(t);
    trib.tribType = MonitoredInflow;
    trib.flow = {t == 1 ? 40.0f : 25.0f, 0.1f};
    trib.inflowConc[ConservativeSubstance] = {500, 0.1f};
    trib.inflowConc[TotalP] = {t == 1 ? 120.0f : 80.0f, 0.1f};
    trib.inflowConc[TotalN] = {1500, 0.1f};
    trib.inflowConc[OrthoP] = {40, 0.1f};
    trib.inflowConc[InorganicN] = {700, 0.1f};
  }
}

struct ResponseWindow {
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  std::vector<int> helpTopics;
  std::unique_ptr<frmResponse> window;

  // caseFile: a case file under the test data instead of the built case.
  explicit ResponseWindow(int nvars = 0, int batchMode = 0, const std::string& caseFile = "") {
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    workbook::CreateExcel(*tp);
    workbook::LoadExcel(*tp);
    if (caseFile.empty()) {
      BuildCase(*tp);
    } else {
      readlvc(*tp, std::string(LIMNOVA_TEST_DATA) + "/" + caseFile);
    }
    if (nvars > 0) tp->dictionary.Nvars = static_cast<Int>(nvars);
    engine::RunModel(*tp);
    EXPECT_EQ(tp->resultsValid, 1) << tp->log.messageText;
    tp->run.batchMode = static_cast<Int>(batchMode);
    tp.host.Clear();
    window = std::make_unique<frmResponse>(*tp, prompts, [this](int topic) { helpTopics.push_back(topic); });
  }

  template <typename T>
  T* Child(const QString& name) {
    T* child = window->findChild<T*>(name);
    EXPECT_TRUE(child) << name.toStdString();
    return child;
  }
  void Trigger(const QString& caption) { testsupport::TriggerButton(*window, caption); }
  QLineEdit* Scale(int i) { return Child<QLineEdit>(QString("txtScale%1").arg(i)); }
  std::vector<QString> Entries(const QString& list) {
    std::vector<QString> entries;
    auto* combo = Child<QComboBox>(list);
    for (int k = 0; k < combo->count(); ++k) entries.push_back(combo->itemText(k));
    return entries;
  }
  long Events(const std::string& event) const {
    return std::count(tp.host.events.begin(), tp.host.events.end(), event);
  }
  // Picks entry index of the list with the keyboard, as a user does.
  void Choose(const QString& list, int index) {
    auto* combo = Child<QComboBox>(list);
    while (combo->currentIndex() != index) {
      QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
  }
  // The listed rows, A10:H20, by their numbers.
  std::vector<double> Rows() {
    auto sheet = workbook::TemplateWorkbook(*tp)->Sheet("Load Response");
    std::vector<double> rows;
    for (int row = 10; row <= 20; ++row) {
      // The base row's scale is its caption.
      for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
        if (row == 10 && *column == 'A') continue;
        rows.push_back(sheet->Range(column + std::to_string(row)).AsReal());
      }
    }
    return rows;
  }
  // Every study starts its sheet, which names the sheet on the status line.
  long Studies() const { return Events("status: Load Response"); }
  void Focus(QWidget* widget) {
    window->show();
    QApplication::setActiveWindow(window.get());
    QTRY_VERIFY(window->isActiveWindow());
    widget->setFocus(Qt::MouseFocusReason);
  }
};

TEST(frmResponse, OpensWithItsControlsAndNoChart) {
  ResponseWindow w;
  EXPECT_EQ(w.window->windowTitle(), "Load Response");
  EXPECT_EQ(ui::HelpContext(*w.window), 1009);
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"Run", "Run Model"}, {"List", "List Results"},           {"Copy Chart", ""},
      {"Help", "Get Help"}, {"Quit", "Return to program menu"}, {"Metamodel", ""},
  };
  EXPECT_EQ(testsupport::ToolbarShownTexts(*w.window), buttons);

  const std::vector<std::pair<const char*, const char*>> captions = {
      {"lblTribCaption", "Tributary:"}, {"lblSegmentCaption", "Segment:"},         {"lblVariableCaption", "Variable:"},
      {"lblOptionCaption", "Method:"},  {"lblLowCaption", "TP Load Scale   Low:"}, {"lblHighCaption", "High:"},
      {"lblStatusCaption", "Status:"},
  };
  for (const auto& [name, text] : captions) EXPECT_EQ(w.Child<QLabel>(name)->text(), text);
  EXPECT_EQ(w.Child<QLabel>("lblStatus")->text(), "Ready");

  EXPECT_EQ(w.Entries("cmbTrib"), (std::vector<QString>{"All", "01 North Creek", "02 East Creek"}));
  EXPECT_EQ(w.Entries("cmbSegment"), (std::vector<QString>{"01 Upper", "02 Middle", "03 Dam", "Area-Wtd Mean"}));
  EXPECT_EQ(w.Entries("cmbOption"), (std::vector<QString>{"Vary Inflow Concs", "Vary Flows"}));
  const auto variables = w.Entries("cmbVariable");
  ASSERT_EQ(static_cast<int>(variables.size()), w.tp->dictionary.Nvars);
  for (int k = 0; k < w.tp->dictionary.Nvars; ++k) {
    EXPECT_EQ(variables[k].toStdString(), w.tp->dictionary.variableNames[k + 1]);
  }
  const std::vector<std::tuple<const char*, int, const char*>> lists = {
      {"cmbTrib", 0, "Vary P load in this tributary"},
      {"cmbSegment", 3, "Test response of this segment"},
      {"cmbVariable", 1, "Test this response variable"},
      {"cmbOption", 0, "Select method for varying loads"},
  };
  for (const auto& [name, current, tip] : lists) {
    EXPECT_EQ(w.Child<QComboBox>(name)->currentIndex(), current) << name;
    EXPECT_EQ(w.Child<QComboBox>(name)->toolTip(), tip);
  }
  EXPECT_EQ(w.Scale(0)->text(), "0.2");
  EXPECT_EQ(w.Scale(1)->text(), "2.0");
  EXPECT_EQ(w.Scale(0)->toolTip(), "Scale factors applied to existing loads");
  EXPECT_EQ(w.Child<QLabel>("Image1")->toolTip(), "Load/Response Plot");
  EXPECT_FALSE(w.window->ResultShown());
  EXPECT_TRUE(w.window->Picture().isNull());
  EXPECT_EQ(w.Studies(), 0);
}

// An untouched window runs its study, and its batch reaches its question, in a
// decimal-comma locale as in a decimal-point one: the scale boxes start in their own
// syntax.
TEST(frmResponse, AnUntouchedWindowRunsInADecimalCommaLocaleToo) {
  struct Case {
    QLocale locale;
    const char* low;
    const char* high;
  };
  const std::vector<Case> cases = {
      {QLocale(QLocale::English, QLocale::UnitedStates), "0.2", "2.0"},
      {QLocale(QLocale::German, QLocale::Germany), "0,2", "2,0"},
  };
  const testsupport::LocaleScope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    ResponseWindow w(5);
    EXPECT_EQ(w.Scale(0)->text().toStdString(), c.low);
    EXPECT_EQ(w.Scale(1)->text().toStdString(), c.high);
    w.window->show();
    w.Trigger("Run");
    EXPECT_EQ(w.Studies(), 1);
    EXPECT_TRUE(w.window->ResultShown());
    EXPECT_TRUE(w.tp.host.boxes.empty());
    w.prompts.ExpectMessage(studies::ConfirmText, ui::Answer::No);
    w.Trigger("Metamodel");
    w.prompts.Verify();
    EXPECT_EQ(w.Studies(), 1);
    EXPECT_TRUE(w.tp.host.boxes.empty());
  }
}

TEST(frmResponse, RunShowsTheChartListDeliversAndCopyChartCopies) {
  ResponseWindow w;
  w.window->show();
  w.Trigger("Run");
  EXPECT_EQ(w.Studies(), 1);
  ASSERT_TRUE(w.window->ResultShown());
  EXPECT_FALSE(w.window->Picture().isNull());
  EXPECT_EQ(w.window->Picture().size(), w.Child<QLabel>("Image1")->contentsRect().size());
  EXPECT_FALSE(w.Child<QLabel>("Image1")->pixmap().isNull());
  EXPECT_EQ(w.Child<QLabel>("lblStatus")->text(), "Ready");
  EXPECT_EQ(w.tp->resultsValid, 1);
  auto sheet = workbook::TemplateWorkbook(*w.tp)->Sheet("Load Response");
  EXPECT_EQ(sheet->Range("B5").Text(), "Area-Wtd Mean");
  EXPECT_EQ(sheet->Range("B6").Text(), w.tp->dictionary.variableNames[2]);
  ASSERT_EQ(sheet->Pictures().size(), 1u);
  ui::test::Grab(*w.window, "frmResponse");

  w.Trigger("List");
  auto output = workbook::OutputWorkbook(*w.tp);
  ASSERT_TRUE(output && output->FindSheet("load response"));
  EXPECT_EQ(output->FindSheet("load response")->Pictures().size(), 1u);
  EXPECT_EQ(w.Events("workbook window"), 1);

  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  w.Trigger("Copy Chart");
  EXPECT_EQ(clipboard->image().size(), w.window->Picture().size());
}

// A change of any list removes the chart, after which List and Copy Chart do nothing.
TEST(frmResponse, ChangingAnyListClearsTheChart) {
  for (const char* name : {"cmbTrib", "cmbSegment", "cmbVariable", "cmbOption"}) {
    SCOPED_TRACE(name);
    ResponseWindow w;
    w.window->show();
    w.Trigger("Run");
    ASSERT_TRUE(w.window->ResultShown());
    auto* list = w.Child<QComboBox>(name);
    QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_FALSE(w.window->ResultShown());
    EXPECT_TRUE(w.window->Picture().isNull());
    EXPECT_TRUE(w.Child<QLabel>("Image1")->pixmap().isNull());

    QGuiApplication::clipboard()->setText("kept");
    w.Trigger("Copy Chart");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    w.Trigger("List");
    EXPECT_EQ(w.Events("workbook window"), 0);
  }
}

// A letter empties its box; "-", "." and an empty box stand but give no range, and Run
// then says so and runs nothing, as does a high bound below the low one.
TEST(frmResponse, ScaleTextsThatAreNoRangeRunNothing) {
  const struct {
    const char* low;
    const char* high;
    const char* lowShown;
  } cases[] = {{"a", "2", ""}, {"-", "2", "-"}, {".", "2", "."}, {"0.2", "", "0.2"}, {"3", "2", "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.low) + " / " + c.high);
    ResponseWindow w;
    w.window->show();
    w.Trigger("Run");
    ASSERT_TRUE(w.window->ResultShown());
    const CaseData before = w.tp->caseData;
    w.tp.host.Clear();
    for (int i = 0; i < 2; ++i) {
      QLineEdit* box = w.Scale(i);
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Backspace);
      QTest::keyClicks(box, i == 0 ? c.low : c.high);
    }
    EXPECT_EQ(w.Scale(0)->text(), c.lowShown);
    EXPECT_FALSE(w.window->ResultShown());
    w.Trigger("Run");
    EXPECT_EQ(w.tp.host.boxes, (std::vector<std::string>{"Illegal Range for Load Scale"}));
    EXPECT_EQ(w.Studies(), 0);
    EXPECT_FALSE(w.window->ResultShown());
    EXPECT_EQ(w.tp->caseData, before);
    EXPECT_EQ(w.tp->resultsValid, 1);
  }
}

TEST(frmResponse, AnEmptyScaleBoxKeepsTheFocus) {
  ResponseWindow w;
  QLineEdit* low = w.Scale(0);
  auto* trib = w.Child<QComboBox>("cmbTrib");
  w.Focus(low);
  QTRY_VERIFY(low->hasFocus());
  low->selectAll();
  QTest::keyClick(low, Qt::Key_Backspace);
  ASSERT_EQ(low->text(), "");

  trib->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(low->hasFocus());
  EXPECT_FALSE(trib->hasFocus());

  QTest::keyClicks(low, "0.5");
  w.Trigger("Run");
  ASSERT_TRUE(w.window->ResultShown());
  // Leaving a box clears the chart.
  trib->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(trib->hasFocus());
  EXPECT_FALSE(w.window->ResultShown());
  EXPECT_NEAR(workbook::TemplateWorkbook(*w.tp)->Sheet("Load Response")->Range("A11").AsReal(), 0.5, 1e-6);
}

// An exponent being typed stands in the box and holds the focus like an empty box.
TEST(frmResponse, AScaleWithAnUnfinishedExponentKeepsTheFocus) {
  ResponseWindow w;
  QLineEdit* high = w.Scale(1);
  auto* trib = w.Child<QComboBox>("cmbTrib");
  w.Focus(high);
  QTRY_VERIFY(high->hasFocus());
  high->selectAll();
  QTest::keyClicks(high, "2e");
  ASSERT_EQ(high->text(), "2e");
  trib->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(high->hasFocus());
  QTest::keyClicks(high, "0");
  EXPECT_EQ(high->text(), "2e0");
  trib->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(trib->hasFocus());
}

// A scale that a 32-bit real cannot hold is refused with its range when the box is left
// and at Run and Metamodel, which then run nothing.
TEST(frmResponse, AScaleBeyondARealIsRefusedWithItsRange) {
  const std::string refusal = "Value Out of Range: Enter a Number from 0 to 3.4028235E+38";
  ResponseWindow w;
  QLineEdit* high = w.Scale(1);
  auto* trib = w.Child<QComboBox>("cmbTrib");
  w.Focus(high);
  QTRY_VERIFY(high->hasFocus());
  high->selectAll();
  QTest::keyClicks(high, "1e39");
  w.prompts.ExpectMessage(refusal);
  trib->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(high->hasFocus());
  QCoreApplication::processEvents();
  w.prompts.Verify();
  ui::test::Grab(*w.window, "frmResponse_out_of_range");

  w.Scale(0)->setText("1e39");  // both refused, the box with the focus first
  w.prompts.ExpectMessage(refusal);
  w.Trigger("Run");
  QCoreApplication::processEvents();
  w.prompts.Verify();
  w.prompts.ExpectMessage(refusal);
  w.Trigger("Metamodel");  // no question
  QCoreApplication::processEvents();
  w.prompts.Verify();
  EXPECT_EQ(w.Studies(), 0);
  EXPECT_TRUE(w.tp.host.boxes.empty());
  EXPECT_FALSE(w.window->ResultShown());
  EXPECT_TRUE(high->hasFocus());
  EXPECT_EQ(high->text(), "1e39");

  w.Scale(0)->setText("0.5");
  high->selectAll();
  QTest::keyClicks(high, "3");
  w.Trigger("Run");
  EXPECT_EQ(w.Studies(), 1);
  EXPECT_TRUE(w.tp.host.boxes.empty());
}

TEST(frmResponse, MetamodelAsksAndCollects) {
  ResponseWindow w(5);
  w.window->show();
  w.prompts.ExpectMessage(studies::ConfirmText, ui::Answer::Yes);
  w.Trigger("Metamodel");
  ASSERT_EQ(w.prompts.Transcript().size(), 1u);
  EXPECT_EQ(w.prompts.Transcript()[0],
            "message [yes-no, question, \"Confirm\"]   This Will Take A While - OK to Proceed?   -> yes");
  EXPECT_EQ(w.Studies(), 6);
  auto meta = workbook::OutputWorkbook(*w.tp)->FindSheet("MetaModels");
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->Range("I61").AsReal(), 4);
  EXPECT_EQ(meta->Range("J61").AsReal(), 1);
  EXPECT_TRUE(meta->Range("A62").IsEmpty());
  // The lists show the last study's choices, the others as the user left them.
  EXPECT_EQ(w.Child<QComboBox>("cmbVariable")->currentIndex(), 4);
  EXPECT_EQ(w.Child<QComboBox>("cmbOption")->currentIndex(), 1);
  EXPECT_EQ(w.Child<QComboBox>("cmbSegment")->currentIndex(), 3);
  EXPECT_TRUE(w.window->ResultShown());
  EXPECT_FALSE(w.window->Picture().isNull());

  // No runs nothing more.
  w.prompts.ExpectMessage(studies::ConfirmText, ui::Answer::No);
  w.Trigger("Metamodel");
  EXPECT_EQ(w.Studies(), 6);

  // The range is checked before the question.
  w.Scale(1)->setText("0.1");
  w.tp.host.Clear();
  w.Trigger("Metamodel");
  EXPECT_EQ(w.tp.host.boxes, (std::vector<std::string>{"Illegal Range for Load Scale"}));
  EXPECT_EQ(w.Studies(), 0);
}

// Scales from 1e-30 to 1e30: the second scaled run, at 1e30 / 9, fails. Run says so in
// one box, with the run's cause on its second line, and the status does not say Ready;
// a later Run that completes shows its chart again. The batch over the same range names
// its six studies in one box at its end, each with its run's cause.
TEST(frmResponse, AStudyEndingOnAFailedRunSaysSo) {
  ResponseWindow w(5);
  w.window->show();
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = w.Scale(i);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, i == 0 ? "1e-30" : "1e30");
  }
  ASSERT_EQ(w.Scale(0)->text(), "1e-30");
  const std::string failed = "Run at Scale 1.1111112e+29 Failed";
  const std::string concs = "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL P";
  const std::string flows = "Invalid Solution for Chlorophyll-a in Segment 1";
  w.Trigger("Run");
  const std::string box = "Load Response Not Completed: " + failed + "\n" + concs;
  EXPECT_EQ(w.tp.host.boxes, (std::vector<std::string>{box}));
  EXPECT_EQ(w.Events("box: " + box + " [exclamation]"), 1);
  EXPECT_EQ(w.Child<QLabel>("lblStatus")->text(), "Errors");
  EXPECT_FALSE(w.window->ResultShown());
  EXPECT_TRUE(w.window->Picture().isNull());
  EXPECT_EQ(w.tp->resultsValid, 0);
  EXPECT_TRUE(w.prompts.Transcript().empty());
  ui::test::Grab(*w.window, "frmResponse_failed_run");
  w.Trigger("List");
  EXPECT_EQ(w.Events("workbook window"), 0);

  w.tp.host.Clear();
  w.prompts.ExpectMessage(studies::ConfirmText, ui::Answer::Yes);
  w.Trigger("Metamodel");
  EXPECT_EQ(w.Studies(), 6);
  std::string names;
  for (int k : {1, 3, 4}) {
    for (const char* method : studies::MethodNames) {
      names += "\n" + w.tp->dictionary.variableNames[k + 1] + ", " + method + ": " + failed + " (" +
               (method == studies::MethodNames[studies::VaryFlows] ? flows : concs) + ")";
    }
  }
  EXPECT_EQ(w.tp.host.boxes, (std::vector<std::string>{"Load Response Not Completed in 6 of 6 Studies:" + names}));
  EXPECT_EQ(w.Child<QLabel>("lblStatus")->text(), "Errors");
  EXPECT_FALSE(workbook::OutputWorkbook(*w.tp)->FindSheet("MetaModels"));

  w.Scale(0)->setText("0.2");
  w.Scale(1)->setText("2.0");
  w.tp.host.Clear();
  w.Trigger("Run");
  EXPECT_TRUE(w.tp.host.boxes.empty());
  EXPECT_EQ(w.Child<QLabel>("lblStatus")->text(), "Ready");
  EXPECT_TRUE(w.window->ResultShown());
  EXPECT_EQ(w.tp->resultsValid, 1);
}

// A failed study leaves the next one the start it found. On a one-basin case whose
// dispersion factor has a CV of 3.4e38, a rerun that starts elsewhere than the checked
// run's solution makes a variance infinite: Vary Flows fails on its first scaled run and
// says why on the box's second line, and CHL-A by Vary Inflow Concs after it lists the
// rows a Run right after a fresh run lists.
TEST(frmResponse, RunAfterAFailedStudyListsTheRowsOfAFreshRun) {
  const std::string caseFile = "studies/dispersion_cv.lvc";
  const int chlorophyll = ChlorophyllA - 1;
  ResponseWindow fresh(0, 0, caseFile);
  fresh.window->show();
  fresh.Choose("cmbVariable", chlorophyll);
  fresh.Trigger("Run");
  ASSERT_TRUE(fresh.window->ResultShown());
  const std::vector<double> rows = fresh.Rows();

  ResponseWindow w(0, 0, caseFile);
  w.window->show();
  w.Choose("cmbOption", studies::VaryFlows);
  w.Trigger("Run");
  const std::string box =
      "Load Response Not Completed: Run at Scale 0.2 Failed\n"
      "Invalid Error Analysis: Variance Not a Finite Number for TOTAL P MG/M3, Segment 1";
  EXPECT_EQ(w.tp.host.boxes, std::vector<std::string>{box});
  EXPECT_FALSE(w.window->ResultShown());
  EXPECT_NE(w.tp->log.messageText.find(
                "Run at Scale 0.2 Failed\r\nInvalid Error Analysis: Variance Not a Finite Number for TOTAL P MG/M3, "
                "Segment 1\r\n"),
            std::string::npos);
  ui::test::Grab(*w.window, "frmResponse_failed_run_cause");

  w.tp.host.Clear();
  w.Choose("cmbVariable", chlorophyll);
  w.Choose("cmbOption", studies::VaryInflowConcs);
  w.Trigger("Run");
  EXPECT_TRUE(w.tp.host.boxes.empty());
  EXPECT_TRUE(w.window->ResultShown());
  EXPECT_EQ(w.Child<QLabel>("lblStatus")->text(), "Ready");
  EXPECT_EQ(w.Rows(), rows);
}

// In batch mode the window's first showing runs the batch: the modal window then holds
// the last chart and the collected rows, with no picture on the sheets.
TEST(frmResponse, BatchModeRunsTheBatchWhenTheWindowOpens) {
  ResponseWindow w(4, 1);
  bool inspected = false;
  w.prompts.ExpectModal("Load Response", [&](QDialog&) {
    inspected = true;
    EXPECT_TRUE(w.window->ResultShown());
    EXPECT_FALSE(w.window->Picture().isNull());
    return 0;
  });
  w.prompts.ExpectMessage(studies::ConfirmText, ui::Answer::Yes);
  w.prompts.RunModal(*w.window);
  EXPECT_TRUE(inspected);
  EXPECT_EQ(w.Studies(), 4);
  auto output = workbook::OutputWorkbook(*w.tp);
  ASSERT_TRUE(output->FindSheet("MetaModels"));
  EXPECT_EQ(output->ActiveSheet(), output->FindSheet("MetaModels"));
  EXPECT_FALSE(output->FindSheet("load response"));
  EXPECT_TRUE(workbook::TemplateWorkbook(*w.tp)->Sheet("Load Response")->Pictures().empty());
  EXPECT_EQ(w.Events("workbook window"), 0);
}

TEST(frmResponse, HelpAndQuit) {
  ResponseWindow w;
  w.window->show();
  w.Trigger("Help");
  EXPECT_EQ(w.helpTopics, (std::vector<int>{1009}));
  w.Trigger("Quit");
  EXPECT_FALSE(w.window->isVisible());
  EXPECT_EQ(w.tp->resultsValid, 1);
}

}  // namespace
