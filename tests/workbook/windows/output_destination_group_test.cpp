/*
 * Tests the main window's output-destination group, a combo box of three destinations plus save
 * and clear buttons and labels that appear only for the workbook. The Group fixture builds a test
 * program with a linked output workbook, fills the list, syncs it with the case's option, and
 * clears the host's events so each test sees only its own. Choosing an entry writes the option
 * back to caseData. Leaving the workbook offers to save it, then discards it and links a fresh
 * one. Scripted prompts answer dialogs and questions, and DialogsInEvents records each save dialog
 * in the host's events so dialogs and boxes can be checked in order.
 */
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

// Passes every prompt on to the scripted ones, and writes each save dialog into the
// host's events, so that a test sees a dialog and the message boxes in their order.
class DialogsInEvents final : public ui::Prompts {
 public:
  // Holds references only, so the wrapped prompts and the event list must outlive it.
  DialogsInEvents(ui::Prompts& prompts, std::vector<std::string>& events) : prompts_(prompts), events_(events) {}
  ui::Answer Message(const std::string& text, ui::Buttons buttons, ui::Icon icon, const std::string& title) override {
    return prompts_.Message(text, buttons, icon, title);
  }
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override {
    return prompts_.Input(prompt, title, initial);
  }
  std::optional<std::string> OpenFile(const ui::FileDialog& dialog) override { return prompts_.OpenFile(dialog); }
  // The entry is recorded before the dialog is answered, so it comes ahead of any box the host
  // records for that save.
  std::optional<std::string> SaveFile(const ui::FileDialog& dialog) override {
    events_.push_back("save dialog");
    return prompts_.SaveFile(dialog);
  }
  int RunModal(QDialog& dialog) override { return prompts_.RunModal(dialog); }

 private:
  ui::Prompts& prompts_;
  std::vector<std::string>& events_;
};

struct Group {
  testsupport::TemporaryFolder folder;
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  // Members are built in declaration order, so prompts and tp exist before this wrapper, and the
  // group built next shows its save dialogs through it.
  DialogsInEvents dialogs{prompts, tp.host.events};
  OutputDestinationGroup group{*tp, dialogs};

  Group() {
    tp->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
    // Each form update reloads the link, so a workbook replaced during a test is found again.
    tp.host.onFormUpdate = [this] { LoadExcel(*tp); };
    CreateExcel(*tp);
    LoadExcel(*tp);
    group.FillList();
    group.Check_OutputDest();
    // Drops the events from setup, so a test's checks see only what it caused.
    tp.host.Clear();
  }
  QComboBox* list() { return group.findChild<QComboBox*>("cmbOutputDest"); }
  // Uses isHidden rather than isVisible because the group itself is never shown here, and isHidden
  // reflects only explicit hiding; the result is true only when all four widgets are unhidden.
  bool WorkbookControlsShown() {
    return !group.findChild<QPushButton*>("btnSaveOutput")->isHidden() &&
           !group.findChild<QPushButton*>("btnClearOutput")->isHidden() &&
           !group.findChild<QLabel*>("Label1")->isHidden() &&
           !group.findChild<QLabel*>("lblOutputWorkbook")->isHidden();
  }
  // Setting the index emits currentIndexChanged, so the group reacts as it would to a user's pick.
  // Qt emits nothing when the index is already current.
  void Choose(int index) { list()->setCurrentIndex(index); }
  // Reads through a new Link each call, so a workbook swapped by the group is seen.
  std::shared_ptr<sheets::Workbook> Output() { return Link(*tp).WKO(); }
};

}  // namespace

TEST(OutputDestinationGroup, ListsTheDestinationsAndShowsTheWorkbookControlsOnlyForTheWorkbook) {
  Group g;
  ASSERT_EQ(g.list()->count(), 3);
  // The first entry's text is the option's text at index 1, not index 0.
  EXPECT_EQ(g.list()->itemText(0).toStdString(), g.tp->dictionary.optionTexts[OutputDestinationOption][1]);
  EXPECT_EQ(g.list()->toolTip(), "Select destination for output listings");
  EXPECT_EQ(g.group.findChild<QLabel*>("Label2")->text(), "Output Destination:");
  EXPECT_TRUE(g.group.findChild<QPushButton*>("btnClearOutput")->font().bold());

  // Option codes map straight to list indices, and only code 2, the workbook, shows the workbook
  // controls.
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
  // Moving to the editor keeps the very same workbook object linked.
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
  // The workbook linked before the switch is closed, and a different, open one replaces it.
  EXPECT_FALSE(output->IsOpen());
  ASSERT_TRUE(g.Output() && g.Output()->IsOpen());
  EXPECT_TRUE(g.WorkbookControlsShown());
  ASSERT_FALSE(g.tp.host.events.empty());
  EXPECT_EQ(g.tp.host.events.back(), "workbook window");
}

// Leaving the workbook discards it, so after Yes only a save or Cancel ends the saving: a
// file the user will not replace, or a save that fails, brings the dialog back.
TEST(OutputDestinationGroup, LeavingTheWorkbookAsksToSaveItFirst) {
  struct Case {
    const char* what;
    ui::Answer answer;
    // The names given to the save dialog, one per showing; "" is Cancel. "kept" stands
    // already and is not to be replaced; the folder "gone" does not exist.
    std::vector<const char*> names;
  };
  // Each list of names ends in a successful save or a Cancel, since only those end the saving.
  for (const Case& c : {Case{"no", ui::Answer::No, {}}, Case{"yes, cancelled", ui::Answer::Yes, {""}},
                        Case{"yes, saved", ui::Answer::Yes, {"other"}},
                        Case{"yes, onto a file kept", ui::Answer::Yes, {"kept", "other"}},
                        Case{"yes, onto a file kept, then cancelled", ui::Answer::Yes, {"kept", ""}},
                        Case{"yes, a failed save, then saved", ui::Answer::Yes, {"gone/out", "other"}},
                        Case{"yes, a failed save, then cancelled", ui::Answer::Yes, {"gone/out", ""}}}) {
    SCOPED_TRACE(c.what);
    Group g;
    g.tp->caseData.modelOptions[OutputDestinationOption] = ExcelWorkbook;
    g.group.Check_OutputDest();
    auto output = g.Output();
    // Three sheets, each holding its own number in A1, let the saved file's sheet order and
    // contents be checked.
    const std::vector<std::string> sheetNames = {"Lake Summary", "Segment Balances", "Network"};
    output->Sheet(1)->SetName(sheetNames[0]);
    for (std::size_t i = 1; i < sheetNames.size(); ++i) output->AddSheetAt(output->SheetCount() + 1, sheetNames[i]);
    for (std::size_t i = 0; i < sheetNames.size(); ++i) {
      output->Sheet(sheetNames[i])->Range("A1").SetValue(static_cast<double>(i + 1));
    }
    const std::string kept = g.folder.File("kept.xlsx");
    testsupport::WriteBytes(kept, "old");
    const std::string other = g.folder.File("other.xlsx");

    g.prompts.ExpectMessage("Save Previous Output Workbook limnova_output.xlsx ?", c.answer);
    std::vector<std::string> expectedEvents;  // the dialogs and the boxes, in order
    for (const char* name : c.names) {
      const std::string path = g.folder.File(name);
      // An empty name scripts a Cancel; any other name is returned as a path in the temporary
      // folder.
      g.prompts.ExpectSaveFile("Save Output", *name ? std::optional(path) : std::nullopt);
      expectedEvents.push_back("save dialog");
      // The existing file is refused with No, so the save dialog must come back.
      if (std::string(name) == "kept") {
        g.prompts.ExpectMessage("File: " + kept + " already exists, overwrite?", ui::Answer::No);
      }
      if (std::string(name) == "gone/out") {
        // The typed name had no extension, so the box reports it with ".xlsx" added, followed by
        // the system's message for a missing folder and the icon.
        expectedEvents.push_back("box: File Not Saved: " + path + ".xlsx\n" +
                                 std::make_error_code(std::errc::no_such_file_or_directory).message() +
                                 " [exclamation]");
      }
    }
    g.tp.host.Clear();
    g.Choose(0);
    g.prompts.Verify();

    std::vector<std::string> events;
    // Form updates and other host events are dropped, so only the order of dialogs and boxes is
    // compared.
    for (const std::string& e : g.tp.host.events) {
      if (e == "save dialog" || e.rfind("box: ", 0) == 0) events.push_back(e);
    }
    EXPECT_EQ(events, expectedEvents);
    // Whatever the answers, the old workbook is closed, a fresh one is open, and the controls are
    // hidden.
    EXPECT_FALSE(output->IsOpen()) << "the workbook left is discarded";
    EXPECT_TRUE(g.Output() && g.Output()->IsOpen());
    EXPECT_FALSE(g.WorkbookControlsShown());
    EXPECT_TRUE(testsupport::ReadBytes(kept) == "old");
    // A save happened only when the last name given was not a Cancel; the No case gives no names
    // at all.
    const bool saved = !c.names.empty() && *c.names.back();
    EXPECT_EQ(casemodel::FileExists(other), saved);
    if (saved) {
      sheets::Application reader;
      auto read = reader.Open(other);
      // A separate Application reopens the file, and the sheet names, their order and the A1
      // values must survive.
      ASSERT_EQ(read->SheetCount(), static_cast<int>(sheetNames.size()));
      for (std::size_t i = 0; i < sheetNames.size(); ++i) {
        EXPECT_EQ(read->Sheet(static_cast<int>(i) + 1)->Name(), sheetNames[i]);
        EXPECT_EQ(read->Sheet(sheetNames[i])->Range("A1").AsReal(), static_cast<double>(i + 1));
      }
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
  // After saving, the workbook takes the saved file's name.
  EXPECT_EQ(g.Output()->Name(), "north basin.xlsx");
  sheets::Application other;
  auto read = other.Open(path);
  EXPECT_EQ(read->Sheet(1)->Range("B2").AsReal(), 12.5);
  EXPECT_EQ(g.tp.host.events.back(), "form update");

  // A save that fails says so, and why, and keeps the name.
  const std::string bad = g.folder.File("gone/out.xlsx");
  g.prompts.ExpectSaveFile("Save Output", bad);
  // Called directly rather than through the button.
  g.group.SaveOutput();
  EXPECT_EQ(g.tp.host.boxes.back(),
            "File Not Saved: " + bad + "\n" + std::make_error_code(std::errc::no_such_file_or_directory).message());
  // A failed save leaves the previous name in place.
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
    // The question always names the existing out.xlsx by its own path, even when the user typed
    // "out" or "OUT.XLSX".
    g.prompts.ExpectSaveFile("Save Output", g.folder.File(c.typed))
        .ExpectMessage("File: " + existing + " already exists, overwrite?", c.answer);
    g.tp.host.Clear();
    QTest::mouseClick(g.group.findChild<QPushButton*>("btnSaveOutput"), Qt::LeftButton);
    g.prompts.Verify();

    // With the check below, this shows the folder still holds only out.xlsx, so an upper-case name
    // was written to that file rather than beside it.
    EXPECT_EQ(std::filesystem::directory_iterator(g.folder.path())->path().string(), existing);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(g.folder.path()), {}), 1) << "no second file";
    // Neither answer raises a box; the question goes through prompts, not the host.
    EXPECT_TRUE(g.tp.host.boxes.empty());
    ASSERT_FALSE(g.tp.host.events.empty());
    EXPECT_EQ(g.tp.host.events.back(), "form update");
    if (c.answer == ui::Answer::No) {
      const std::string left = testsupport::ReadBytes(existing);
      EXPECT_TRUE(left == old) << "replaced by " << left.size() << " bytes";
      // On No, the workbook keeps the name it had before the save.
      EXPECT_EQ(g.Output()->Name(), "limnova_output.xlsx");
    } else {
      EXPECT_EQ(g.Output()->Name(), "out.xlsx");
      sheets::Application other;
      EXPECT_EQ(other.Open(existing)->Sheet(1)->Range("B2").AsReal(), 12.5);
    }
  }
}

// ".xlsx" is added unless the name already ends in it, in any letter case. A dot in a folder name
// does not count, and ".xls" is not accepted as the ending.
TEST(OutputWorkbookFileName, AddsTheExtensionWhenMissing) {
  EXPECT_EQ(OutputWorkbookFileName("/a/out"), "/a/out.xlsx");
  EXPECT_EQ(OutputWorkbookFileName("/a/out.XLSX"), "/a/out.XLSX");
  EXPECT_EQ(OutputWorkbookFileName("/a.b/out"), "/a.b/out.xlsx");
  EXPECT_EQ(OutputWorkbookFileName("/a/out.xls"), "/a/out.xls.xlsx");
}
