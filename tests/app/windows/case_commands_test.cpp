/*
 * Tests the Case and Read menu commands from start to finish, each one run by name through the
 * menu table the way a click runs it. Each test starts a program over its own copy of the
 * installed program folder and scripts every dialog and answer it expects. It then runs one or
 * more items and checks the case data, the case file and folder, the results flag, the files left
 * on disk, and the recorded status and refresh events. The scripted prompts are verified after
 * every item, so a dialog that was expected but not shown, or shown but not expected, fails the
 * test. The Translate tests install a shell script as the converter, and one of them swaps in a
 * launcher that reports a timeout. Most tests loop over a table of rows and build a fresh fixture
 * for each row.
 */
#include "app/case_commands.h"
#include "app/menu_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "case/case_file.h"
#include "case/helpers.h"
#include "case/program.h"
#include "case/version5.h"
#include "damaged_zip.h"
#include "scripted_prompts.h"
#include "sheets/xlsx.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "ui/launcher.h"
#include "ui/qt_host.h"
#include "workbook/input_worksheet.h"
#include "workbook/link.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TemporaryFolder;
using testsupport::WriteBytes;

// Folder of the installed program; each fixture copies its template workbook, charts file and
// default case from here.
const std::string Installed = LIMNOVA_PROGRAM_DIR;
const std::string TestData = LIMNOVA_TEST_DATA;
// A converter output that imports without error; the recording converter copies it into place, and
// ImportBoxes reads it to learn which boxes an import shows.
const std::string Version5Output = TestData + "/case/version5/bin_lvc.lvc";
// Fixed tail of the spreadsheet reader's failure box; its lines are joined with carriage returns,
// as the expected boxes below are.
const std::string SheetFailure = "\rBe Sure Named Fields in Inputs Worksheet Conform to Template Limn.xlsx";

// Startup window whose calls do nothing, so StartProgram can run with no user interface.
struct NoWindow final : app::StartupWindow {
  void ShowSplash() override {}
  void FillLists() override {}
  void SetUserMode(int) override {}
  void FormUpdate() override {}
  void SetHelpFolder(const std::string&) override {}
  void CloseHelp() override {}
};

// A started program over a program folder of its own, a copy of the installed one, with
// a second folder for the user's files. Prompts are scripted; the status line and the
// refreshes are recorded. The items run through the menu table, as their clicks do;
// the window's own refresh after each is left out of the record, and any other window
// command fails the test.
struct Commands final : app::MenuWindow {
  // Declared before root, which is built from its path; members are initialised in declaration
  // order, so moving it below root would build root from an empty folder.
  TemporaryFolder programFolder;
  TemporaryFolder user;
  std::string root = programFolder.path() + "/";
  casemodel::Program program;
  // Declared before host, which binds prompts and system in its initialiser.
  ui::ScriptedPrompts prompts;
  ui::SystemLauncher system;
  // The launcher the menu handlers get; a test may point it at its own KilledAtTheBound, which
  // must outlive the Run call that uses it.
  ui::Launcher* launcher = &system;
  ui::QtHost host{prompts, system};
  // Status lines and refreshes the host forwards, in order; cleared after startup, so tests see
  // only what the commands did.
  std::vector<std::string> events;
  // What the host asks of the main window: the status and the refresh, recorded.
  struct Recorder final : ui::HostWindow {
    // Bound to the fixture's events, which is declared earlier and so is built before this member.
    std::vector<std::string>& events;
    explicit Recorder(std::vector<std::string>& e) : events(e) {}
    void ShowStatus(const std::string& text) override { events.push_back("status: " + text); }
    void FormUpdate() override { events.push_back("form update"); }
  } recorder{events};

  // Copies the three program files, wires the recorder into the host before the program sees the
  // host, and starts the program over the copy. Startup must show no dialog (none is scripted),
  // raise no error and leave valid results.
  Commands() {
    for (const char* name : {"Limn.xlsx", "Limn.charts", "Default.lvc"}) {
      fs::copy_file(Installed + "/" + name, root + name);
    }
    // Set before StartProgram, so startup's own status lines and refreshes are recorded too; the
    // clear at the end drops them.
    host.SetWindow(&recorder);
    program.host = &host;
    NoWindow window;
    app::StartProgram(program, window, programFolder.path());
    prompts.Verify();
    EXPECT_EQ(program.log.errorFlag, 0);
    EXPECT_EQ(program.resultsValid, 1);
    events.clear();
  }
  // Path of a name inside the user folder; the name may include subfolders that do not exist.
  std::string File(const std::string& name) const { return user.File(name); }
  // Looks the item up by name and runs it through the menu table. A missing item fails and returns
  // from Run only, not from the test. Verify then checks that every scripted prompt was used.
  void Run(const std::string& item) {
    const app::MenuEntry* entry = app::FindMenuEntry(item);
    ASSERT_TRUE(entry) << item;
    app::RunMenuItem(*this, *entry);
    prompts.Verify();
  }
  casemodel::Program& MenuProgram() override { return program; }
  ui::Prompts& MenuPrompts() override { return prompts; }
  ui::Launcher& MenuLauncher() override { return *launcher; }
  // The window's own refresh records nothing, so Refreshed reports only refreshes the command
  // asked of the host.
  void FormUpdate() override {}
  // Status set by a command goes through the host, so it is recorded just as the host's own status
  // lines are.
  void ShowStatus(const std::string& text) override { host.ShowStatus(text); }
  // Each of these window commands is outside what a case command may ask for; the call records a
  // failure and lets the command go on.
  void SetUserMode(int) override { Unexpected("SetUserMode"); }
  void CheckWarnings() override { Unexpected("CheckWarnings"); }
  void RunModel() override { Unexpected("RunModel"); }
  void ShowErrorMessages() override { Unexpected("ShowErrorMessages"); }
  void ShowHelp(int) override { Unexpected("ShowHelp"); }
  void ShowAbout() override { Unexpected("ShowAbout"); }
  void Quit() override { Unexpected("Quit"); }
  void OpenEditor(app::Editor) override { Unexpected("OpenEditor"); }
  void OpenCalibration() override { Unexpected("OpenCalibration"); }
  void OpenLoadResponse() override { Unexpected("OpenLoadResponse"); }
  void OpenPlot() override { Unexpected("OpenPlot"); }
  void EditWorksheet() override { Unexpected("EditWorksheet"); }
  // ADD_FAILURE is non-fatal, so the command runs to its end and later checks still report.
  static void Unexpected(const char* what) { ADD_FAILURE() << "a case command asked the window for " << what; }
  // Scans from the newest event backwards; rfind at position 0 tests for the prefix, and substr(8)
  // drops the 8 characters of "status: ". Returns an empty string when no status was recorded.
  std::string LastStatus() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->rfind("status: ", 0) == 0) return it->substr(8);
    }
    return "";
  }
  // True if any refresh was recorded since the constructor cleared the events.
  bool Refreshed() const { return std::find(events.begin(), events.end(), "form update") != events.end(); }
  // The converter of the program folder: a shell script under the name the folder uses.
  void InstallConverter(const std::string& body) {
    // The converter name with an upper-case extension, as the program folder spells it.
    const std::string path = root + "Convert.EXE";
    // Prepends a shell line so the body runs as a script.
    WriteBytes(path, "#!/bin/sh\n" + body);
    // Owner gets full rights, including execute, so the launcher can run the script directly.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
  // The boxes that importing the converter's output shows, from a program without windows.
  static std::vector<std::string> ImportBoxes() {
    // A separate program without windows reads the same output and collects the boxes its import
    // shows, so a test can script exactly those boxes for the command.
    testsupport::TestProgram dry;
    casemodel::ReadVersion5Case(*dry, Version5Output);
    return dry.host.boxes;
  }
};

// Runs the program, then reports it killed at the bound: a converter that had written its
// output, or part of it, when its time ran out.
struct KilledAtTheBound final : ui::Launcher {
  ui::SystemLauncher system;
  int timeoutMs = 0;
  bool StartProgram(const std::string&, const std::vector<std::string>&, const std::string&) override { return false; }
  ui::RunResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::string& folder, int bound) override {
    timeoutMs = bound;
    ui::RunResult result = system.RunProgram(path, arguments, folder, bound);
    result.finished = false;
    result.timedOut = true;
    return result;
  }
  bool OpenInDesktopEditor(const std::string&) override { return false; }
};

// Writes where it was called from and with what, then the output into its working folder.
std::string RecordingConverter(const std::string& root, const std::string& beforeOutput = "") {
  // Records the physical working folder (pwd -P), the argument count and the first two arguments
  // in converter_call.txt in the program folder. It then runs beforeOutput and copies the good
  // output to "$2.part" before renaming it to "$2", so the output name appears only once the file
  // is complete. For the call LAKE ONE.BIN, bin_lvc.lvc the record reads: folder, 2, LAKE ONE.BIN,
  // bin_lvc.lvc, one per line.
  return "{ pwd -P; echo \"$#\"; echo \"$1\"; echo \"$2\"; } > '" + root + "converter_call.txt'\n" + beforeOutput +
         "cp '" + Version5Output + "' \"$2.part\" && mv \"$2.part\" \"$2\"\n";
}

TEST(CaseCommands, AreTheSevenCaseItems) {
  // Collects, in table order, the entries under the two menus that have a handler; entries without
  // one, such as submenu headers, are skipped.
  std::vector<std::string> commands;
  for (const app::MenuEntry& entry : app::MenuTree()) {
    if ((entry.parent == "mnuCase" || entry.parent == "mnuRead") && entry.handler) commands.push_back(entry.name);
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"mnuReadCase", "mnuReadSheet", "mnuTranslate", "mnuSave", "mnuSaveAs",
                                                "mnuNew", "mnuReadDefault"}));
}

// With a worksheet edit pending, each case item stops at once: no dialog, no status or refresh,
// and no change to the case, the results or the disk.
TEST(CaseCommands, RefusedWhileAWorksheetEditIsPending) {
  for (const char* item :
       {"mnuReadCase", "mnuReadSheet", "mnuTranslate", "mnuSave", "mnuSaveAs", "mnuNew", "mnuReadDefault"}) {
    Commands c;
    c.program.run.editPending = 1;
    // A named case file, so a Save that wrote anyway would leave a file to find.
    c.program.run.caseFile = c.File("named.lvc");
    const casemodel::CaseData before = c.program.caseData;
    c.Run(item);  // any prompt would fail the test
    EXPECT_TRUE(c.events.empty()) << item;
    EXPECT_EQ(c.program.caseData, before) << item;
    EXPECT_EQ(c.program.resultsValid, 1) << item;
    EXPECT_FALSE(fs::exists(c.File("named.lvc"))) << item;
  }
}

// Cancel in each command's first dialog, and the dialog it showed.
TEST(CaseCommands, CancelInTheFirstDialog) {
  struct Row {
    const char* item;
    bool save;  // a save dialog, else an open dialog
    const char* title;
    const char* dialog;  // its transcript line without the answer; "%" for the folder
    std::vector<std::string> boxes;
    int resultsValid;
  };
  // Read Case and Read Spreadsheet leave the results invalid even when cancelled, while Translate
  // and Save As keep them valid. Read Spreadsheet still shows its failure box after a cancel, and
  // Save As shows its not-saved box, both with an empty file name.
  const std::vector<Row> rows = {
      {"mnuReadCase",
       false,
       "Read Case File",
       "open file [\"Read Case File\", name \"*.lvc\", folder \"%\", filter \"Limnova Files (*.lvc)|*.lvc|\", 1, help "
       "17]",
       {},
       0},
      {"mnuReadSheet",
       false,
       "Read Spreadsheet",
       "open file [\"Read Spreadsheet\", name \"*.xlsx\", folder \"%\", filter \"Limnova XLSX Files (*.xlsx)|*.xlsx\", "
       "1, "
       "help 17]",
       {"Unable to Read Worksheet: ' " + SheetFailure},
       0},
      {"mnuTranslate",
       false,
       "Translate Version 5 Case",
       "open file [\"Translate Version 5 Case\", name \"*.bin\", folder \"%\", filter \"Limnova Version 5 Files "
       "(*.bin)|*.bin\", 1, help 17]",
       {},
       1},
      {"mnuSaveAs",
       true,
       "Save Case File",
       "save file [\"Save Case File\", name \"*.lvc\", folder \"%\", filter \"Limnova Version 6 Files "
       "(*.lvc)|*.lvc|\", 1, "
       "help 17]",
       {"File Not Saved: "},
       1},
  };
  for (const Row& row : rows) {
    // A fresh fixture per row, so each command starts from the default case.
    Commands c;
    const casemodel::CaseData before = c.program.caseData;
    const std::string caseFile = c.program.run.caseFile;
    if (row.save) {
      c.prompts.ExpectSaveFile(row.title, std::nullopt);
    } else {
      c.prompts.ExpectOpenFile(row.title, std::nullopt);
    }
    for (const std::string& box : row.boxes) c.prompts.ExpectMessage(box);
    c.Run(row.item);
    // Started on the program folder's default case: the dialogs propose the home.
    std::string dialog = row.dialog;
    // The folder the dialog proposes is HOME when it is set and not empty, otherwise the current
    // case folder; each row's dialog text holds exactly one "%" for it.
    const char* home = std::getenv("HOME");
    dialog.replace(dialog.find('%'), 1, home && *home ? home : c.program.run.caseFolder);
    ASSERT_FALSE(c.prompts.Transcript().empty()) << row.item;
    EXPECT_EQ(c.prompts.Transcript().front(), dialog + " -> cancel");
    EXPECT_EQ(c.program.caseData, before) << row.item;
    EXPECT_EQ(c.program.run.caseFile, caseFile) << row.item;
    EXPECT_EQ(c.program.resultsValid, row.resultsValid) << row.item;
    EXPECT_EQ(c.LastStatus(), "Ready") << row.item;
    // Every case dialog, cancelled or not, sets help topic 17.
    EXPECT_EQ(c.program.run.helpTopic, 17) << row.item;
  }
}

TEST(CaseCommands, ReadCaseFileReadsAGoodFile) {
  // Writes the case under a name with a space, then changes the title, so only a real read brings
  // back "Saved Title".
  Commands c;
  c.program.caseData.title = "Saved Title";
  ASSERT_TRUE(casemodel::WriteCaseFile(c.program, c.File("lake one.lvc")));
  c.program.caseData.title = "Changed";
  c.prompts.ExpectOpenFile("Read Case File", c.File("lake one.lvc"));
  c.Run("mnuReadCase");
  EXPECT_EQ(c.program.caseData.title, "Saved Title");
  EXPECT_EQ(c.program.run.caseFile, c.File("lake one.lvc"));
  // The case folder becomes the folder of the file read.
  EXPECT_EQ(c.program.run.caseFolder, c.user.path());
  EXPECT_EQ(c.program.resultsValid, 0);
  // Exactly these two events, so a good read asks for no host refresh; the failure rows below
  // expect one.
  EXPECT_EQ(c.events, (std::vector<std::string>{"status: Reading Case File...", "status: Ready"}));
}

TEST(CaseCommands, ReadCaseFileRefusesWhatItCannotRead) {
  struct Row {
    const char* label;
    const char* name;
    const char* contents;     // copied from; nullptr: no file
    const char* readerCause;  // the reader's own box comes first, with this line; nullptr: none
  };
  // The wrong-extension row copies a valid case, so it is refused by its name alone and no reader
  // box appears. The ".LVC" name shows that an upper-case extension still reaches the reader.
  const std::vector<Row> rows = {
      {"not a case name", "lake.txt", "Default.lvc", nullptr},
      {"no such file", "gone.lvc", nullptr, nullptr},
      {"damaged", "damaged.lvc", "segment_count_51.lvc", "Line 45, field 1: a case holds at most 50 segments, not 51"},
      {"cut short", "short.LVC", "missing_note_line.lvc", "Line 191: the file ends where a note line was expected"},
  };
  for (const Row& row : rows) {
    Commands c;
    const std::string path = c.File(row.name);
    // The valid case comes from the fixture's program folder; the damaged ones come from test
    // data.
    if (row.contents && std::string(row.contents) == "Default.lvc") {
      fs::copy_file(c.root + row.contents, path);
    } else if (row.contents) {
      fs::copy_file(TestData + "/case/damaged/" + row.contents, path);
    }
    const casemodel::CaseData before = c.program.caseData;
    const std::string caseFile = c.program.run.caseFile;
    c.prompts.ExpectOpenFile("Read Case File", path);
    // When the reader itself fails, its box comes before the command's "File Not Read" box.
    if (row.readerCause) c.prompts.ExpectMessage(std::string("Input File Error\n") + row.readerCause);
    c.prompts.ExpectMessage("File Not Read: " + path);
    c.Run("mnuReadCase");
    EXPECT_EQ(c.program.caseData, before) << row.label;
    EXPECT_EQ(c.program.run.caseFile, caseFile) << row.label;
    // Even a failed read leaves the results invalid.
    EXPECT_EQ(c.program.resultsValid, 0) << row.label;
    EXPECT_EQ(c.LastStatus(), "Ready") << row.label;
    // Failure paths refresh the window, unlike the good read above.
    EXPECT_TRUE(c.Refreshed()) << row.label;
  }
}

TEST(CaseCommands, SaveAs) {
  enum class Place { Free, Existing, NoFolder, FolderIsAFile, NotACaseName };
  struct Row {
    const char* label;
    Place place;
    ui::Answer overwrite;  // the answer to the overwrite question, when asked
    bool saved;
  };
  // Only an existing target is asked about; a missing folder, a file where the folder should be
  // and a wrong extension each fail without a question.
  const std::vector<Row> rows = {
      {"a new file", Place::Free, ui::Answer::No, true},
      {"over a file, yes", Place::Existing, ui::Answer::Yes, true},
      {"over a file, no", Place::Existing, ui::Answer::No, false},
      {"its folder does not exist", Place::NoFolder, ui::Answer::No, false},
      {"its folder is a file", Place::FolderIsAFile, ui::Answer::No, false},
      {"not a case name", Place::NotACaseName, ui::Answer::No, false},
  };
  for (const Row& row : rows) {
    Commands c;
    std::string path = c.File("new lake.lvc");
    const std::string oldBytes = "an older file\r\n";
    switch (row.place) {
      case Place::Free: break;
      case Place::Existing: WriteBytes(path, oldBytes); break;
      // The "missing folder" subfolder is never created.
      case Place::NoFolder: path = c.File("missing folder/new lake.lvc"); break;
      case Place::FolderIsAFile:
        // A plain file sits where the case file's folder must be.
        WriteBytes(c.File("plain"), oldBytes);
        path = c.File("plain/new lake.lvc");
        break;
      case Place::NotACaseName: path = c.File("new lake.txt"); break;
    }
    const std::string caseFile = c.program.run.caseFile;
    const std::string caseFolder = c.program.run.caseFolder;
    c.prompts.ExpectSaveFile("Save Case File", path);
    if (row.place == Place::Existing)
      c.prompts.ExpectMessage("File: " + path + " already exists, overwrite?", row.overwrite);
    // Every row ends in one box: "<path> saved" or "File Not Saved: <path>".
    c.prompts.ExpectMessage(row.saved ? path + " saved" : "File Not Saved: " + path);
    c.Run("mnuSaveAs");

    EXPECT_EQ(c.LastStatus(), "Ready") << row.label;
    // Saving never invalidates the results.
    EXPECT_EQ(c.program.resultsValid, 1) << row.label;
    if (row.saved) {
      EXPECT_EQ(ReadBytes(path), casemodel::FormatCaseFile(c.program)) << row.label;
      EXPECT_EQ(c.program.run.caseFile, path) << row.label;
      EXPECT_EQ(c.program.run.caseFolder, c.user.path()) << row.label;
      EXPECT_TRUE(c.Refreshed()) << row.label;
    } else {
      EXPECT_EQ(c.program.run.caseFile, caseFile) << row.label;
      EXPECT_EQ(c.program.run.caseFolder, caseFolder) << row.label;
      EXPECT_EQ(fs::exists(path), row.place == Place::Existing) << row.label;
      if (row.place == Place::Existing) {
        EXPECT_EQ(ReadBytes(path), oldBytes) << row.label;
      }
      if (row.place == Place::FolderIsAFile) {
        EXPECT_EQ(ReadBytes(c.File("plain")), oldBytes) << row.label;
      }
    }
    // Nothing but the case file itself is left behind.
    const auto entries = std::distance(fs::directory_iterator(c.user.path()), fs::directory_iterator());
    EXPECT_EQ(entries,
              row.place == Place::Free || row.place == Place::Existing || row.place == Place::FolderIsAFile ? 1 : 0)
        << row.label;
  }
}

// The default-case question is asked for the program folder's default case alone, however
// its path is spelled.
TEST(CaseCommands, SaveAsksBeforeWritingOverTheDefaultCase) {
  enum class Path { Default, OtherSpelling, OtherFolder, SimilarName };
  struct Row {
    const char* label;
    Path path;
    bool asks;
    ui::Answer answer;
  };
  // Rows that are not asked carry Yes, so their save goes ahead and the written bytes can be
  // checked.
  const std::vector<Row> rows = {
      {"the default case, no", Path::Default, true, ui::Answer::No},
      {"the default case, yes", Path::Default, true, ui::Answer::Yes},
      {"another spelling of it, no", Path::OtherSpelling, true, ui::Answer::No},
      {"a default case in another folder", Path::OtherFolder, false, ui::Answer::Yes},
      {"another case of the program folder", Path::SimilarName, false, ui::Answer::Yes},
  };
  for (const Row& row : rows) {
    Commands c;
    // The last part of the program folder's path, used to reach the same folder again through
    // "..".
    const std::string folderName = fs::path(c.programFolder.path()).filename().string();
    std::string path;
    switch (row.path) {
      case Path::Default: path = c.root + "Default.lvc"; break;
      // Same file as the default case, reached through ".." and spelled in capitals; for root
      // "/tmp/p/" this gives "/tmp/p/../p/DEFAULT.LVC".
      case Path::OtherSpelling: path = c.root + "../" + folderName + "/DEFAULT.LVC"; break;
      // The default case's name, but in the user folder, so no question is asked.
      case Path::OtherFolder: path = c.File("DEFAULT.LVC"); break;
      case Path::SimilarName: path = c.root + "my default.lvc"; break;
    }
    // Save writes to the current case file, so the row's path is set as that file.
    c.program.run.caseFile = path;
    c.program.caseData.title = "Changed Before Save";
    // Bytes of the program's default case before the save, to show that a No leaves it untouched.
    const std::string defaultBytes = ReadBytes(c.root + "Default.lvc");
    if (row.asks) c.prompts.ExpectMessage("THIS OVERWRITES THE DEFAULT CASE, PROCEED ANYWAY", row.answer);
    c.Run("mnuSave");
    // A row that asks must have produced at least one dialog.
    ASSERT_FALSE(c.prompts.Transcript().empty() && row.asks) << row.label;
    if (row.asks) {
      EXPECT_EQ(
          c.prompts.Transcript().front(),
          "message [yes-no, no icon, \"OverWrite Default?\"] THIS OVERWRITES THE DEFAULT CASE, PROCEED ANYWAY -> " +
              std::string(row.answer == ui::Answer::Yes ? "yes" : "no"));
    }
    const bool written = row.answer == ui::Answer::Yes;
    // A save that goes ahead ends in Ready with a refresh. After a No the status stays at "Saving
    // File...", no refresh happens, the default case is untouched and no upper-case twin is made.
    if (written) {
      EXPECT_EQ(ReadBytes(path), casemodel::FormatCaseFile(c.program)) << row.label;
      EXPECT_EQ(c.LastStatus(), "Ready") << row.label;
      EXPECT_TRUE(c.Refreshed()) << row.label;
    } else {
      EXPECT_EQ(ReadBytes(c.root + "Default.lvc"), defaultBytes) << row.label;
      EXPECT_FALSE(fs::exists(c.root + "DEFAULT.LVC")) << row.label;
      EXPECT_EQ(c.LastStatus(), "Saving File...") << row.label;
      EXPECT_FALSE(c.Refreshed()) << row.label;
    }
    // The case keeps its file name either way.
    EXPECT_EQ(c.program.run.caseFile, path) << row.label;
  }
}

TEST(CaseCommands, SaveWithoutANameRunsSaveAsFirst) {
  {
    // Save As cancelled: nothing written, no default-case question.
    Commands c;
    // An empty case file name sends Save into Save As.
    c.program.run.caseFile.clear();
    const std::string defaultBytes = ReadBytes(c.root + "Default.lvc");
    // A cancelled Save As ends with an empty name in the not-saved box and no default-case
    // question.
    c.prompts.ExpectSaveFile("Save Case File", std::nullopt).ExpectMessage("File Not Saved: ");
    c.Run("mnuSave");
    EXPECT_EQ(c.program.run.caseFile, "");
    EXPECT_EQ(ReadBytes(c.root + "Default.lvc"), defaultBytes);
    EXPECT_EQ(c.LastStatus(), "Ready");
  }
  {
    // Save As chose a name: the case is written there and keeps it.
    Commands c;
    c.program.run.caseFile.clear();
    const std::string path = c.File("named.lvc");
    c.prompts.ExpectSaveFile("Save Case File", path).ExpectMessage(path + " saved");
    c.Run("mnuSave");
    EXPECT_EQ(c.program.run.caseFile, path);
    EXPECT_EQ(ReadBytes(path), casemodel::FormatCaseFile(c.program));
    EXPECT_EQ(c.LastStatus(), "Ready");
  }
}

TEST(CaseCommands, SaveThatCannotWriteLeavesTheOldFile) {
  Commands c;
  // A case file whose folder has since become a file.
  const std::string path = c.File("gone/lake.lvc");
  c.program.run.caseFile = path;
  WriteBytes(c.File("gone"), "not a folder");
  c.prompts.ExpectMessage("File Not Saved: " + path);
  c.Run("mnuSave");
  EXPECT_EQ(ReadBytes(c.File("gone")), "not a folder");
  EXPECT_EQ(c.program.run.caseFile, path);
  EXPECT_EQ(c.LastStatus(), "Ready");
}

TEST(CaseCommands, NewBuildsAChainOfSegmentsAndAsksForAFile) {
  Commands c;
  const casemodel::CaseData before = c.program.caseData;
  // The tributary answer has spaces around it; it is still accepted as 2.
  c.prompts.ExpectMessage("Create New Case ?", ui::Answer::Yes)
      .ExpectInput("Number of Segments?", "3")
      .ExpectInput("Number of Tributaries?", " 2 ")
      .ExpectInput("Title?", "Three Basins")
      .ExpectSaveFile("Save Case File", std::nullopt)
      .ExpectMessage("File Not Saved: ");
  c.Run("mnuNew");

  const casemodel::CaseData& d = c.program.caseData;
  EXPECT_EQ(d.title, "Three Basins");
  ASSERT_EQ(d.Nseg, 3);
  ASSERT_EQ(d.Ntrib, 2);
  EXPECT_EQ(d.Npipe, 0);
  // Expected outflow by segment number; index 0 pads the array so segments count from 1. Segment 1
  // flows to 2, 2 to 3, and the last segment has 0.
  const int outflows[] = {0, 2, 3, 0};
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(d.segments[s].name, "Segname " + std::to_string(s));
    EXPECT_EQ(d.segments[s].outflowSegment, outflows[s]) << s;
  }
  for (int t = 1; t <= 2; ++t) {
    EXPECT_EQ(d.tributaries[t].name, "Trib " + std::to_string(t));
    // Every tributary is attached to segment 1.
    EXPECT_EQ(d.tributaries[t].tribSegment, 1);
  }
  // Atmospheric loads and land-use names carry over from the case that was open.
  EXPECT_EQ(d.atmosLoads, before.atmosLoads);
  for (int u = 1; u <= casemodel::LandUseCount; ++u) EXPECT_EQ(d.landUses[u].name, before.landUses[u].name);
  EXPECT_EQ(c.program.resultsValid, 0);
  EXPECT_TRUE(c.Refreshed());

  // The new case has no file: Save asks for one rather than writing over the old case.
  EXPECT_EQ(c.program.run.caseFile, "");
  const std::string defaultBytes = ReadBytes(c.root + "Default.lvc");
  // Save therefore asks for a name, and after a cancel the default case keeps its bytes.
  c.prompts.ExpectSaveFile("Save Case File", std::nullopt).ExpectMessage("File Not Saved: ");
  c.Run("mnuSave");
  EXPECT_EQ(ReadBytes(c.root + "Default.lvc"), defaultBytes);
}

TEST(CaseCommands, NewAtTheLimitsIsSavedAndReadsBack) {
  Commands c;
  const std::string path = c.File("big.lvc");
  c.prompts.ExpectMessage("Create New Case ?", ui::Answer::Yes)
      .ExpectInput("Number of Segments?", "50")
      .ExpectInput("Number of Tributaries?", "100")
      .ExpectInput("Title?", std::nullopt)
      .ExpectSaveFile("Save Case File", path)
      .ExpectMessage(path + " saved");
  c.Run("mnuNew");
  EXPECT_EQ(c.program.run.caseFile, path);
  // Reads the saved file back and checks that the limits and the chain survive.
  casemodel::readlvc(c.program, path);
  ASSERT_EQ(c.program.log.errorFlag, 0);
  EXPECT_EQ(c.program.caseData.Nseg, 50);
  EXPECT_EQ(c.program.caseData.Ntrib, 100);
  // The chain ends at the last segment: 49 flows to 50, and 50 has outflow 0.
  EXPECT_EQ(c.program.caseData.segments[49].outflowSegment, 50);
  EXPECT_EQ(c.program.caseData.segments[50].outflowSegment, 0);
  EXPECT_EQ(c.program.caseData.title, "");
}

// An answer that is no count within the data model ends New with the case as it was:
// Cancel, a blank and 0 or less silently, anything else after saying what is allowed.
TEST(CaseCommands, NewRefusesAnswersThatAreNoCount) {
  const std::string segmentsAllowed = "Number of Segments Must Be a Whole Number from 1 to 50";
  const std::string tributariesAllowed = "Number of Tributaries Must Be a Whole Number from 1 to 100";
  struct Row {
    std::optional<std::string> segments;
    std::optional<std::string> tributaries;  // not asked when segments is refused
    bool told;                               // the allowed range is shown
  };
  // Silent rows: 0, blank, spaces only, cancel and a negative number. Told rows: text, values
  // above the limit, fractions (0.4 included, which is not taken as 0), two numbers and an
  // overflowing number. The tributary question comes only after the segment answer "3".
  const std::vector<Row> rows = {
      {"0", {}, false},   {"", {}, false},           {"  ", {}, false},  {std::nullopt, {}, false},  {"-3", {}, false},
      {"abc", {}, true},  {"51", {}, true},          {"999", {}, true},  {"2.7", {}, true},          {"0.4", {}, true},
      {"3 4", {}, true},  {"99999999999", {}, true}, {"3", "0", false},  {"3", std::nullopt, false}, {"3", "-1", false},
      {"3", "101", true}, {"3", "2.7", true},        {"3", "0.4", true}, {"3", "x", true},
  };
  for (const Row& row : rows) {
    Commands c;
    const casemodel::CaseData before = c.program.caseData;
    const std::string caseFile = c.program.run.caseFile;
    // Label for failures, such as "51 / -" or "3 / 101".
    const std::string label = row.segments.value_or("(cancel)") + " / " + row.tributaries.value_or("-");
    c.prompts.ExpectMessage("Create New Case ?", ui::Answer::Yes).ExpectInput("Number of Segments?", row.segments);
    if (row.segments == "3") c.prompts.ExpectInput("Number of Tributaries?", row.tributaries);
    // The range box belongs to whichever question was refused.
    if (row.told) c.prompts.ExpectMessage(row.segments == "3" ? tributariesAllowed : segmentsAllowed);
    c.Run("mnuNew");
    EXPECT_EQ(c.program.caseData, before) << label;
    EXPECT_EQ(c.program.run.caseFile, caseFile) << label;
    EXPECT_EQ(c.program.resultsValid, 1) << label;
    // A refused New shows no status and asks for no refresh.
    EXPECT_TRUE(c.events.empty()) << label;
  }
  Commands c;
  const casemodel::CaseData before = c.program.caseData;
  // Answering No to the confirmation ends New before any count is asked.
  c.prompts.ExpectMessage("Create New Case ?", ui::Answer::No);
  c.Run("mnuNew");
  EXPECT_EQ(c.program.caseData, before);
}

TEST(CaseCommands, ReadDefaultReadsTheProgramFoldersCase) {
  Commands c;
  // The program started on the default case, so this is the title reading the default brings back.
  const std::string title = c.program.caseData.title;  // started on the default case
  c.program.run.caseFile = c.File("other.lvc");
  c.program.caseData.title = "Changed";
  c.Run("mnuReadDefault");
  EXPECT_EQ(c.program.caseData.title, title);
  // The case file becomes the program folder's default case, whatever it was before.
  EXPECT_EQ(c.program.run.caseFile, c.root + "Default.lvc");
  EXPECT_EQ(c.program.resultsValid, 0);
  EXPECT_EQ(c.LastStatus(), "Ready");

  // Without it the reader says so and the case stays.
  fs::remove(c.root + "Default.lvc");
  c.program.caseData.title = "Kept";
  c.prompts.ExpectMessage("Input File Error\nNo such file");
  c.Run("mnuReadDefault");
  EXPECT_EQ(c.program.caseData.title, "Kept");
  // The reader's error is left in the log's error flag.
  EXPECT_EQ(c.program.log.errorFlag, 1);
}

TEST(CaseCommands, TranslateRunsTheConverterInTheFilesFolderAndReadsItsCase) {
  // The slow converter sleeps before it writes, so the command must wait for the converter to end
  // before it imports.
  for (const bool slow : {false, true}) {
    Commands c;
    // A converter that takes its time: the program must wait for it.
    c.InstallConverter(RecordingConverter(c.root, slow ? "sleep 1\n" : ""));
    fs::create_directory(c.File("old lakes"));
    fs::create_directory(c.File("new cases"));
    // Upper-case name with a space, in a folder other than the one chosen for the output.
    const std::string source = c.File("old lakes/LAKE ONE.BIN");
    WriteBytes(source, "version 5 bytes");
    // A stale output in the source folder; after the run no bin_lvc.lvc remains there.
    WriteBytes(c.File("old lakes/bin_lvc.lvc"), "left over from an earlier run");
    const std::string output = c.File("new cases/lake one.lvc");

    c.prompts.ExpectOpenFile("Translate Version 5 Case", source)
        .ExpectMessage("Now specify a new file to store translated case (*.lvc)")
        .ExpectSaveFile("Save Case File", output)
        .ExpectMessage("Translating File: " + source + " to File: " + output);
    for (const std::string& box : Commands::ImportBoxes()) c.prompts.ExpectMessage(box);
    c.Run("mnuTranslate");

    const std::vector<std::string>& transcript = c.prompts.Transcript();
    ASSERT_GE(transcript.size(), 3u);
    // The save dialog proposes the source's name with a .lvc extension in the source folder; only
    // the part before the folder field is compared.
    EXPECT_EQ(transcript[2].substr(0, transcript[2].find(", folder")),
              "save file [\"Save Case File\", name \"" + c.File("old lakes/LAKE ONE.lvc") + "\"");
    // Canonical, to match pwd -P: the converter ran in the source folder with two arguments, the
    // source's bare name and bin_lvc.lvc.
    const std::string expectedCall = fs::canonical(c.File("old lakes")).string() + "\n2\nLAKE ONE.BIN\nbin_lvc.lvc\n";
    EXPECT_EQ(ReadBytes(c.root + "converter_call.txt"), expectedCall);
    EXPECT_EQ(c.program.caseData.title, "Version 5 Lake, converted");
    EXPECT_EQ(c.program.run.caseFile, output);
    // The case folder becomes the output's folder, not the source's.
    EXPECT_EQ(c.program.run.caseFolder, c.File("new cases"));
    EXPECT_EQ(c.program.resultsValid, 0);
    EXPECT_EQ(ReadBytes(output), casemodel::FormatCaseFile(c.program));
    EXPECT_FALSE(fs::exists(c.File("old lakes/bin_lvc.lvc")));
    EXPECT_EQ(c.LastStatus(), "Ready");
  }
}

TEST(CaseCommands, TranslateFailures) {
  enum class Converter { None, Failing, Garbage, Good, TimedOut };
  struct Row {
    const char* label;
    Converter converter;
    bool outputFolderExists;
    std::string step;   // of the failure message
    bool caseReplaced;  // the import succeeded, so the case is the translated one
  };
  // A missing, failing or killed converter fails at the converter step, and an unreadable output
  // or an output that cannot be written fails at step 2. Only the last row gets as far as
  // importing, so the case is replaced even though nothing is written.
  const std::vector<Row> rows = {
      {"no converter", Converter::None, true, "in Convert.exe", false},
      {"converter writes nothing", Converter::Failing, true, "in Convert.exe", false},
      {"converter killed at the bound", Converter::TimedOut, true, "in Convert.exe", false},
      {"output no version-5 case", Converter::Garbage, true, "in Step 2", false},
      {"translated case not writable", Converter::Good, false, "in Step 2", true},
  };
  for (const Row& row : rows) {
    Commands c;
    // Local to the row; used only when the launcher is pointed at it, and it lives until the row
    // ends.
    KilledAtTheBound killed;
    switch (row.converter) {
      case Converter::None: break;
      case Converter::Failing: c.InstallConverter("exit 3\n"); break;
      // Writes a two-line file under the output name that the importer rejects.
      case Converter::Garbage: c.InstallConverter("printf '\"5.00\"\\n\"cut\"\\n' > \"$2\"\n"); break;
      case Converter::Good: c.InstallConverter(RecordingConverter(c.root)); break;
      case Converter::TimedOut:
        c.InstallConverter(RecordingConverter(c.root));
        c.launcher = &killed;
        break;
    }
    const std::string source = c.File("lake.bin");
    WriteBytes(source, "version 5 bytes");
    // An old output must not pass for the converter's.
    WriteBytes(c.File("bin_lvc.lvc"), ReadBytes(Version5Output));
    // The last row's output folder does not exist, so writing the translated case fails.
    const std::string output = row.outputFolderExists ? c.File("lake.lvc") : c.File("no folder/lake.lvc");
    const casemodel::CaseData before = c.program.caseData;
    const std::string caseFile = c.program.run.caseFile;

    c.prompts.ExpectOpenFile("Translate Version 5 Case", source)
        .ExpectMessage("Now specify a new file to store translated case (*.lvc)")
        .ExpectSaveFile("Save Case File", output);
    // With no converter, the command stops before the Translating box.
    if (row.converter != Converter::None)
      c.prompts.ExpectMessage("Translating File: " + source + " to File: " + output);
    if (row.converter == Converter::Garbage) c.prompts.ExpectMessage("Error in Translating File ");
    if (row.caseReplaced) {
      for (const std::string& box : Commands::ImportBoxes()) c.prompts.ExpectMessage(box);
    }
    // Only a missing converter has a cause of its own: where it would have to be.
    const std::string cause =
        row.converter == Converter::None ? "\nNo converter: " + c.root + "convert.exe does not exist" : "";
    c.prompts.ExpectMessage("File Not Translated: " + row.step + " " + source + cause);
    c.Run("mnuTranslate");

    if (row.caseReplaced) {
      EXPECT_EQ(c.program.caseData.title, "Version 5 Lake, converted") << row.label;
      // The import replaced the case, but the case has no file name because the write failed.
      EXPECT_EQ(c.program.run.caseFile, "") << row.label;
    } else {
      EXPECT_EQ(c.program.caseData, before) << row.label;
      EXPECT_EQ(c.program.run.caseFile, caseFile) << row.label;
    }
    // No row leaves a translated case at the chosen output.
    EXPECT_FALSE(fs::exists(output)) << row.label;
    // Every failure leaves the results invalid.
    EXPECT_EQ(c.program.resultsValid, 0) << row.label;
    EXPECT_EQ(c.LastStatus(), "Ready") << row.label;
    EXPECT_TRUE(c.Refreshed()) << row.label;
    // Only an output that failed to import stays; a killed converter's is removed.
    EXPECT_EQ(fs::exists(c.File("bin_lvc.lvc")), row.converter == Converter::Garbage) << row.label;
    if (row.converter == Converter::TimedOut) {
      EXPECT_TRUE(fs::exists(c.root + "converter_call.txt"));
      // The command passed a positive time bound to the launcher.
      EXPECT_GT(killed.timeoutMs, 0);
    }
  }
}

TEST(CaseCommands, TranslateStopsWithoutAnOutputName) {
  struct Row {
    const char* label;
    std::optional<std::string> output;  // answer of the save dialog
    bool exists;                        // the output exists and overwriting is refused
  };
  // Cancel, a wrong extension and a refused overwrite each end Translate before the converter
  // runs.
  const std::vector<Row> rows = {
      {"save dialog cancelled", std::nullopt, false},
      {"not a case name", "lake.txt", false},
      {"overwrite refused", "lake.lvc", true},
  };
  for (const Row& row : rows) {
    Commands c;
    c.InstallConverter(RecordingConverter(c.root));
    const std::string source = c.File("lake.bin");
    WriteBytes(source, "version 5 bytes");
    // Empty for the cancelled row, whose save dialog returns nothing.
    const std::string output = row.output ? c.File(*row.output) : "";
    if (row.exists) WriteBytes(output, "an older case");
    c.prompts.ExpectOpenFile("Translate Version 5 Case", source)
        .ExpectMessage("Now specify a new file to store translated case (*.lvc)")
        .ExpectSaveFile("Save Case File", row.output ? std::optional(output) : std::nullopt);
    if (row.exists) c.prompts.ExpectMessage("File: " + output + " already exists, overwrite?", ui::Answer::No);
    c.Run("mnuTranslate");
    // No call record, so the converter never ran.
    EXPECT_FALSE(fs::exists(c.root + "converter_call.txt")) << row.label;
    if (row.exists) {
      EXPECT_EQ(ReadBytes(output), "an older case") << row.label;
    }
    // An abandoned Translate keeps the results valid.
    EXPECT_EQ(c.program.resultsValid, 1) << row.label;
    EXPECT_EQ(c.LastStatus(), "Ready") << row.label;
  }
  // A version-5 file that is not there ends the command without a word.
  Commands c;
  c.prompts.ExpectOpenFile("Translate Version 5 Case", c.File("missing.bin"));
  c.Run("mnuTranslate");
  EXPECT_EQ(c.LastStatus(), "Ready");
}

// Translate finds an existing output as Save As does, without regard to letter case: the
// question names the file that is there, and Yes replaces that file.
TEST(CaseCommands, TranslateMatchesAnExistingOutputWithoutRegardToLetterCase) {
  for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    const bool yes = answer == ui::Answer::Yes;
    SCOPED_TRACE(yes ? "yes" : "no");
    Commands c;
    c.InstallConverter(RecordingConverter(c.root));
    const std::string source = c.File("rt1.bin");
    WriteBytes(source, "version 5 bytes");
    // The file on disk is in lower case, while the name typed in the dialog is in upper case.
    const std::string existing = c.File("rt1.lvc");
    WriteBytes(existing, "an older case");
    const std::string typed = c.File("RT1.lvc");
    c.prompts.ExpectOpenFile("Translate Version 5 Case", source)
        .ExpectMessage("Now specify a new file to store translated case (*.lvc)")
        .ExpectSaveFile("Save Case File", typed)
        .ExpectMessage("File: " + existing + " already exists, overwrite?", answer);
    if (yes) {
      // After Yes, the translation targets the existing file's own name, not the typed one.
      c.prompts.ExpectMessage("Translating File: " + source + " to File: " + existing);
      for (const std::string& box : Commands::ImportBoxes()) c.prompts.ExpectMessage(box);
    }
    c.Run("mnuTranslate");
    // No second file under the typed spelling appears in either case.
    EXPECT_FALSE(fs::exists(typed));
    // The converter runs only after Yes.
    EXPECT_EQ(fs::exists(c.root + "converter_call.txt"), yes);
    if (yes) {
      EXPECT_EQ(ReadBytes(existing), casemodel::FormatCaseFile(c.program));
      EXPECT_EQ(c.program.run.caseFile, existing);
    } else {
      EXPECT_EQ(ReadBytes(existing), "an older case");
    }
  }
}

TEST(CaseCommands, ReadSpreadsheetReadsTheInputsSheet) {
  Commands c;
  // A workbook holding the current case in its "Inputs" sheet, as the worksheet edit writes it.
  c.program.caseData.title = "From The Workbook";
  // The main workbook link; its state is compared after the read.
  auto& link = workbook::Link(c.program);
  link.currentSheet = workbook::TemplateWorkbook(c.program)->Sheet("Inputs");
  // Writes the current case into the template's Inputs sheet.
  workbook::SaveWorksheet(c.program);
  ASSERT_EQ(c.program.log.errorFlag, 0);
  const std::string path = c.File("lake book.xlsx");
  // Saves that template workbook to the user folder as the file to read.
  sheets::WriteXlsx(*workbook::TemplateWorkbook(c.program), path);
  // Number of open workbooks before the read; the read must leave it the same.
  const int openBefore = link.EXCEL()->WorkbookCount();

  c.program.caseData.title = "Changed";
  c.prompts.ExpectOpenFile("Read Spreadsheet", path);
  c.Run("mnuReadSheet");
  EXPECT_EQ(c.program.log.errorFlag, 0);
  EXPECT_EQ(c.program.caseData.title, "From The Workbook");
  EXPECT_EQ(c.program.resultsValid, 0);
  EXPECT_EQ(c.LastStatus(), "Ready");
  EXPECT_TRUE(c.Refreshed());
  // The main link is as it was.
  EXPECT_FALSE(link.inputWorkbook);
  EXPECT_EQ(link.EXCEL()->WorkbookCount(), openBefore);
  EXPECT_TRUE(workbook::TemplateWorkbook(c.program));
  // The case came from a workbook: Save asks for a case file.
  EXPECT_EQ(c.program.run.caseFile, "");
  // A case read from a workbook has no case file name, so Save asks for one; it is cancelled here.
  c.prompts.ExpectSaveFile("Save Case File", std::nullopt).ExpectMessage("File Not Saved: ");
  c.Run("mnuSave");
}

// A workbook that cannot be opened adds why to the two lines; a sheet that does not read
// is the reader's own box, with the name or sheet that is missing.
TEST(CaseCommands, ReadSpreadsheetFailures) {
  enum class File { None, Bytes, Folder, NoInputsSheet, DamagedPart, MissingName };
  struct Row {
    const char* label;
    const char* name;
    File file;
    std::string box;  // "%" stands for the path
  };
  // The open-failure form: the path goes after "' " and the cause is added as a last line.
  const std::string unable = "Unable to Read Worksheet: ' %" + SheetFailure;
  const std::vector<Row> rows = {
      {"no such file", "gone.xlsx", File::None, unable + "\rNo such file"},
      {"not a workbook", "damaged.xlsx", File::Bytes, unable + "\rNot a workbook file (no zip archive)"},
      {"a folder", "folder.xlsx", File::Folder, unable + "\rNot a regular file (a folder, a pipe or a device)"},
      {"a damaged part", "part.xlsx", File::DamagedPart, unable + "\rDamaged workbook part: xl/workbook.xml"},
      {"no Inputs sheet", "plain.xlsx", File::NoInputsSheet,
       std::string(workbook::WorksheetReadError) + "\rWorkbook plain.xlsx has no sheet Inputs"},
      {"a missing name", "no name.xlsx", File::MissingName,
       std::string(workbook::WorksheetReadError) + "\rNo cell or name Tributary_data on sheet Inputs"},
  };
  for (const Row& row : rows) {
    Commands c;
    const std::string path = c.File(row.name);
    // A separate workbook application, used only to build the workbook files for the rows.
    sheets::Application excel;
    switch (row.file) {
      case File::None: break;
      case File::Bytes: WriteBytes(path, "not a zip file"); break;
      case File::Folder: fs::create_directory(path); break;
      // A new workbook that has no Inputs sheet.
      case File::NoInputsSheet: sheets::WriteXlsx(*excel.AddWorkbook(), path); break;
      case File::DamagedPart:
        sheets::WriteXlsx(*excel.AddWorkbook(), path);
        // Writes a valid workbook, then damages its workbook part inside the zip.
        WriteBytes(path, testsupport::DamagedZipPart(ReadBytes(path), "xl/workbook.xml"));
        break;
      case File::MissingName: {
        // The template with the case in its "Inputs" sheet, less one of its names.
        const auto book = workbook::TemplateWorkbook(c.program);
        workbook::Link(c.program).currentSheet = book->Sheet("Inputs");
        workbook::SaveWorksheet(c.program);
        // Removes one of the template's names after the case has been written, so the read fails
        // on that name.
        book->DeleteName("Tributary_data");
        sheets::WriteXlsx(*book, path);
        break;
      }
    }
    const casemodel::CaseData before = c.program.caseData;
    const std::string caseFile = c.program.run.caseFile;
    std::string box = row.box;
    // Only the first "%" is replaced by the path; the sheet-read rows have none.
    if (const auto at = box.find('%'); at != std::string::npos) box.replace(at, 1, path);
    c.prompts.ExpectOpenFile("Read Spreadsheet", path).ExpectMessage(box);
    c.Run("mnuReadSheet");
    EXPECT_EQ(c.program.caseData, before) << row.label;
    EXPECT_EQ(c.program.run.caseFile, caseFile) << row.label;
    // Failed reads still leave the results invalid.
    EXPECT_EQ(c.program.resultsValid, 0) << row.label;
    EXPECT_EQ(c.LastStatus(), "Ready") << row.label;
    // A failed read leaves no input workbook on the link.
    EXPECT_FALSE(workbook::Link(c.program).inputWorkbook) << row.label;
  }
}

// Save As finds an existing file as the default case is found, without regard to letter
// case: "DEFAULT.LVC" beside "Default.lvc" asks first and then replaces that file, rather
// than adding a second one that Read Default would prefer.
TEST(CaseCommands, SaveAsMatchesAnExistingNameWithoutRegardToLetterCase) {
  struct Row {
    const char* label;
    bool programFolder;
    ui::Answer overwrite;
  };
  const std::vector<Row> rows = {
      {"the default case, no", true, ui::Answer::No},
      {"the default case, yes", true, ui::Answer::Yes},
      {"a user's case, yes", false, ui::Answer::Yes},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Commands c;
    // Program-folder rows target the copied default case; the other row makes its own older file.
    const std::string existing = row.programFolder ? c.root + "Default.lvc" : c.File("Lake.lvc");
    if (!row.programFolder) WriteBytes(existing, "an older file\r\n");
    const std::string typed = row.programFolder ? c.root + "DEFAULT.LVC" : c.File("LAKE.LVC");
    // Read after the other row writes its file, so both kinds of row keep the bytes to compare.
    const std::string oldBytes = ReadBytes(existing);
    c.program.caseData.title = "Saved Over";
    c.prompts.ExpectSaveFile("Save Case File", typed)
        .ExpectMessage("File: " + existing + " already exists, overwrite?", row.overwrite);
    const bool yes = row.overwrite == ui::Answer::Yes;
    // Yes reports the existing name as saved; No reports the typed name as not saved.
    c.prompts.ExpectMessage(yes ? existing + " saved" : "File Not Saved: " + typed);
    c.Run("mnuSaveAs");
    // No file under the typed spelling is ever created.
    EXPECT_FALSE(fs::exists(typed));
    EXPECT_EQ(ReadBytes(existing), yes ? casemodel::FormatCaseFile(c.program) : oldBytes);
    if (yes) {
      EXPECT_EQ(c.program.run.caseFile, existing);
    }
  }
}

// What the editors store is what the file holds; a name read from elsewhere (a
// worksheet) may still hold what the file cannot, and the save says so.
TEST(CaseCommands, ASaveThatReplacesCharactersOfANameSaysSo) {
  Commands c;
  // A segment name with a leading byte sequence outside plain ASCII and double quotes, which the
  // editors would not store.
  c.program.caseData.segments[1].name = "\xce\xa9mega \"Arm\"";
  const std::string path = c.File("greek.lvc");
  const std::string note =
      "\n\nNames, title or notes held characters that a case file cannot hold: a double quote in a name was "
      "saved as a single quote, any other such character as \"?\".";
  // Save As shows the note after its saved box.
  c.prompts.ExpectSaveFile("Save Case File", path).ExpectMessage(path + " saved" + note);
  c.Run("mnuSaveAs");
  // Save writes the same unchanged name, so it shows the note again.
  c.prompts.ExpectMessage(path + " saved" + note);
  c.Run("mnuSave");

  // Reading the file back loads the replaced name.
  casemodel::readlvc(c.program, path);
  // The escaped bytes come back as one "?" and the double quotes as single quotes.
  EXPECT_EQ(c.program.caseData.segments[1].name, "?mega 'Arm'");
  const std::size_t messages = c.prompts.Transcript().size();
  // Saving to a named file normally shows no box at all; with nothing left to replace, the
  // transcript does not grow.
  c.Run("mnuSave");  // nothing left to replace: no message, as for any save
  EXPECT_EQ(c.prompts.Transcript().size(), messages);
}

}  // namespace
