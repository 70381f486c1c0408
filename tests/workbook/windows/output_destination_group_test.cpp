#include "workbook/windows/output_destination_group.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <system_error>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "case/helpers.h"
#include "grab.h"
#include "scripted_prompts.h"
#include "sheets/errors.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "workbook/link.h"
#include "workbook/output_destination.h"

using namespace workbook;
using casemodel::ExcelWorkbook;
using casemodel::Notepad;
using casemodel::OutputDestinationOption;
using casemodel::TextWindow;

namespace {

struct Group {
  testsupport::TemporaryFolder folder;
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  OutputDestinationGroup group{*tp, prompts};

  Group() {
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    tp.host.onFormUpdate = [this] { LoadExcel(*tp); };
    CreateExcel(*tp);
    LoadExcel(*tp);
    group.FillList();
    group.Check_OutputDest();
    tp.host.Clear();
  }
  QComboBox* list() { return group.findChild<QComboBox*>("cmbOutputDest"); }
  bool WorkbookControlsShown() {
    return !group.findChild<QPushButton*>("btnSaveOutput")->isHidden() &&
           !group.findChild<QPushButton*>("btnClearOutput")->isHidden() &&
           !group.findChild<QLabel*>("Label1")->isHidden() &&
           !group.findChild<QLabel*>("lblOutputWorkbook")->isHidden();
  }
  void Choose(int index) { list()->setCurrentIndex(index); }
  std::shared_ptr<sheets::Workbook> Output() { return Link(*tp).WKO(); }
};

}  // namespace

TEST(OutputDestinationGroup, ListsTheDestinationsAndShowsTheWorkbookControlsOnlyForTheWorkbook) {
  Group g;
  ASSERT_EQ(g.list()->count(), 3);
  EXPECT_EQ(g.list()->itemText(0).toStdString(), g.tp->dictionary.optionTexts[OutputDestinationOption][1]);
  EXPECT_EQ(g.list()->toolTip(), "Select destination for output listings");
  EXPECT_EQ(g.group.findChild<QLabel*>("Label2")->text(), "Output Destination:");
  EXPECT_TRUE(g.group.findChild<QPushButton*>("btnClearOutput")->font().bold());

  for (int code : {0, 1, 2}) {
    g.tp->caseData.modelOptions[OutputDestinationOption] = static_cast<casemodel::Int>(code);
    g.group.Check_OutputDest();
    EXPECT_EQ(g.list()->currentIndex(), code);
    EXPECT_EQ(g.WorkbookControlsShown(), code == 2) << code;
  }
  g.group.ShowWorkbookName("limnova_output.xlsx");
  g.group.show();
  ui::test::Grab(g.group, "output_destination_group");
}

TEST(OutputDestinationGroup, SwitchingBetweenTextWindowAndEditorTouchesNoWorkbook) {
  Group g;
  g.tp->caseData.modelOptions[OutputDestinationOption] = TextWindow;
  g.group.Check_OutputDest();
  auto output = g.Output();
  g.Choose(1);
  EXPECT_EQ(g.tp->caseData.modelOptions[OutputDestinationOption], Notepad);
  EXPECT_EQ(g.Output(), output);
  EXPECT_FALSE(g.WorkbookControlsShown());
}

TEST(OutputDestinationGroup, SwitchingToTheWorkbookStartsAFreshOneAndShowsIt) {
  Group g;
  g.tp->caseData.modelOptions[OutputDestinationOption] = TextWindow;
  g.group.Check_OutputDest();
  auto output = g.Output();
  g.tp.host.Clear();
  g.Choose(2);
  EXPECT_EQ(g.tp->caseData.modelOptions[OutputDestinationOption], ExcelWorkbook);
  EXPECT_FALSE(output->IsOpen());
  ASSERT_TRUE(g.Output() && g.Output()->IsOpen());
  EXPECT_TRUE(g.WorkbookControlsShown());
  ASSERT_FALSE(g.tp.host.events.empty());
  EXPECT_EQ(g.tp.host.events.back(), "workbook window");
}

TEST(OutputDestinationGroup, LeavingTheWorkbookAsksToSaveItFirst) {
  struct Case {
    const char* what;
    ui::Answer answer;
    bool cancelDialog;
    bool existing;  // "kept.xlsx" is there already, and the overwrite question is refused
    bool saved;
  };
  for (const Case& c :
       {Case{"no", ui::Answer::No, false, false, false}, Case{"yes, cancelled", ui::Answer::Yes, true, false, false},
        Case{"yes, saved", ui::Answer::Yes, false, false, true},
        Case{"yes, onto a file kept", ui::Answer::Yes, false, true, false}}) {
    Group g;
    g.tp->caseData.modelOptions[OutputDestinationOption] = ExcelWorkbook;
    g.group.Check_OutputDest();
    auto output = g.Output();
    output->Sheet(1)->Range("A1").SetValue("kept");
    const std::string path = g.folder.File("kept");
    if (c.existing) testsupport::WriteBytes(path + ".xlsx", "old");
    g.prompts.ExpectMessage("Save Previous Output Workbook limnova_output.xlsx ?", c.answer);
    if (c.answer == ui::Answer::Yes)
      g.prompts.ExpectSaveFile("Save Output", c.cancelDialog ? std::nullopt : std::optional(path));
    if (c.existing) g.prompts.ExpectMessage("File: " + path + ".xlsx already exists, overwrite?", ui::Answer::No);
    g.Choose(0);
    g.prompts.Verify();
    EXPECT_FALSE(output->IsOpen()) << c.what;
    EXPECT_TRUE(g.Output() && g.Output()->IsOpen()) << c.what;
    EXPECT_FALSE(g.WorkbookControlsShown()) << c.what;
    EXPECT_EQ(casemodel::FileExists(path + ".xlsx"), c.saved || c.existing) << c.what;
    if (c.existing) {
      EXPECT_TRUE(testsupport::ReadBytes(path + ".xlsx") == "old") << c.what;
    }
  }
}

TEST(OutputDestinationGroup, SaveOutputWritesAWorkbookOtherProgramsReadAndTakesItsName) {
  Group g;
  g.Output()->Sheet(1)->Range("B2").SetValue(12.5);
  const std::string path = g.folder.File("north basin.xlsx");
  g.prompts.ExpectSaveFile("Save Output", path);
  QTest::mouseClick(g.group.findChild<QPushButton*>("btnSaveOutput"), Qt::LeftButton);
  g.prompts.Verify();
  EXPECT_EQ(g.Output()->Name(), "north basin.xlsx");
  sheets::Application other;
  auto read = other.Open(path);
  EXPECT_EQ(read->Sheet(1)->Range("B2").AsReal(), 12.5);
  EXPECT_EQ(g.tp.host.events.back(), "form update");

  // A save that fails says so, and why, and keeps the name.
  const std::string bad = g.folder.File("gone/out.xlsx");
  g.prompts.ExpectSaveFile("Save Output", bad);
  g.group.SaveOutput();
  EXPECT_EQ(g.tp.host.boxes.back(),
            "File Not Saved: " + bad + "\n" + std::make_error_code(std::errc::no_such_file_or_directory).message());
  EXPECT_EQ(g.Output()->Name(), "north basin.xlsx");
}

// The name is final once ".xlsx" is added; a file of that name, in any letter case, is
// asked about, and only Yes replaces it: that file, under its own name.
TEST(OutputDestinationGroup, SaveOutputAsksBeforeItReplacesAFile) {
  struct Case {
    const char* what;
    const char* typed;
    ui::Answer answer;
  };
  for (const Case& c : {Case{"no", "out.xlsx", ui::Answer::No}, Case{"yes", "out.xlsx", ui::Answer::Yes},
                        Case{"a bare name, no", "out", ui::Answer::No},
                        Case{"another letter case, yes", "OUT.XLSX", ui::Answer::Yes}}) {
    SCOPED_TRACE(c.what);
    Group g;
    g.Output()->Sheet(1)->Range("B2").SetValue(12.5);
    const std::string existing = g.folder.File("out.xlsx");
    const std::string old = "old workbook bytes";
    testsupport::WriteBytes(existing, old);
    g.prompts.ExpectSaveFile("Save Output", g.folder.File(c.typed))
        .ExpectMessage("File: " + existing + " already exists, overwrite?", c.answer);
    g.tp.host.Clear();
    QTest::mouseClick(g.group.findChild<QPushButton*>("btnSaveOutput"), Qt::LeftButton);
    g.prompts.Verify();

    EXPECT_EQ(std::filesystem::directory_iterator(g.folder.path())->path().string(), existing);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(g.folder.path()), {}), 1) << "no second file";
    EXPECT_TRUE(g.tp.host.boxes.empty());
    ASSERT_FALSE(g.tp.host.events.empty());
    EXPECT_EQ(g.tp.host.events.back(), "form update");
    if (c.answer == ui::Answer::No) {
      const std::string left = testsupport::ReadBytes(existing);
      EXPECT_TRUE(left == old) << "replaced by " << left.size() << " bytes";
      EXPECT_EQ(g.Output()->Name(), "limnova_output.xlsx");
    } else {
      EXPECT_EQ(g.Output()->Name(), "out.xlsx");
      sheets::Application other;
      EXPECT_EQ(other.Open(existing)->Sheet(1)->Range("B2").AsReal(), 12.5);
    }
  }
}

TEST(OutputWorkbookFileName, AddsTheExtensionWhenMissing) {
  EXPECT_EQ(OutputWorkbookFileName("/a/out"), "/a/out.xlsx");
  EXPECT_EQ(OutputWorkbookFileName("/a/out.XLSX"), "/a/out.XLSX");
  EXPECT_EQ(OutputWorkbookFileName("/a.b/out"), "/a.b/out.xlsx");
  EXPECT_EQ(OutputWorkbookFileName("/a/out.xls"), "/a/out.xls.xlsx");
}
