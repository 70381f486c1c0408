/*
 * Tests start-up and shut-down against a copied installation in a temporary folder. It checks
 * StartProgram's order of window calls, the case it reads and the defaults it takes, the message
 * each failing step shows, the debug trace, and that EndProgram can run again. A FakeWindow
 * records the calls, the test host records message boxes and events, and each Start owns its run
 * folder, so nothing is shared between cases. Run folders from MakeRunFolder and the state folder
 * are checked last.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "case/helpers.h"
#include "child_process.h"
#include "sheets/xlsx.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "workbook/link.h"

using namespace app;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;

namespace {

namespace fs = std::filesystem;

// Records each start-up call in order, and can throw from the Nth FormUpdate to make that step
// fail.
struct FakeWindow : StartupWindow {
  std::vector<std::string> calls;
  int failFormUpdateAt = 0;  // the call that throws, from 1; 0 for none
  int formUpdates = 0;
  std::string helpFolder;
  void ShowSplash() override { calls.push_back("splash"); }
  void FillLists() override { calls.push_back("fill lists"); }
  void SetUserMode(int index) override { calls.push_back("user mode " + std::to_string(index)); }
  void FormUpdate() override {
    calls.push_back("form update");
    if (++formUpdates == failFormUpdateAt) throw std::runtime_error("injected");
  }
  void SetHelpFolder(const std::string& folder) override { helpFolder = folder; }
  void CloseHelp() override { calls.push_back("close help"); }
};

// A program folder of its own: the installed files, renamed or left out as asked.
struct Installation {
  TemporaryFolder folder;
  std::string root = folder.path() + "/";
  // An empty name leaves that file out; otherwise the installed template, charts file and default
  // case are copied under the given names.
  Installation(const std::string& templateName = "Limn.xlsx", const std::string& caseName = "Default.lvc",
               bool charts = true) {
    const fs::path installed(LIMNOVA_PROGRAM_DIR);
    if (!templateName.empty()) fs::copy_file(installed / "Limn.xlsx", root + templateName);
    if (charts) fs::copy_file(installed / "Limn.charts", root + "Limn.charts");
    if (!caseName.empty()) fs::copy_file(installed / "Default.lvc", root + caseName);
  }
};

struct Start {
  TestProgram tp;
  FakeWindow window;
  TemporaryFolder temp;
  // commandLine picks the command-line start, which skips the splash; warnings start off so that
  // the test can see start-up turn them on.
  explicit Start(bool commandLine = false) {
    tp->run.commandLineMode = commandLine;
    // The run folder is created under its own temporary folder, so a test can check that it is
    // removed.
    tp->run.tempDirectory = temp.path() + "/run/";
    fs::create_directory(tp->run.tempDirectory);
    tp->log.showWarnings = 0;
  }
  void Run(const Installation& installation) {
    std::string folder = installation.root;
    // StartProgram is given the program folder without its trailing slash; rootDirectory comes
    // back with one.
    folder.pop_back();
    StartProgram(*tp, window, folder);
  }
};

}  // namespace

TEST(StartProgram, ReadsTheDefaultCaseRunsItAndMakesItsOptionsTheDefaults) {
  Installation installation;
  Start s;
  s.Run(installation);
  ASSERT_EQ(s.tp->log.errorFlag, 0) << testing::PrintToString(s.tp.host.boxes);
  EXPECT_EQ(s.tp->run.rootDirectory, installation.root);
  EXPECT_EQ(s.window.helpFolder, installation.root + "help/");
  // Form update runs twice: once inside reading the defaults and once at the end, as the injected
  // failures on the first and second call show.
  EXPECT_EQ(s.window.calls,
            (std::vector<std::string>{"splash", "fill lists", "user mode 1", "form update", "form update"}));
  EXPECT_EQ(s.tp->run.caseFile, installation.root + "Default.lvc");
  EXPECT_EQ(s.tp->resultsValid, 1);
  EXPECT_EQ(s.tp->run.firstEdit, 1);
  EXPECT_EQ(s.tp->log.showWarnings, 1);  // the label tables switch warnings on
  EXPECT_EQ(s.tp->dictionary.Noptions, 12);
  // The dictionary's defaults match the default case's options 1 to 12 and coefficients 1 to 17,
  // both mean and cv.
  for (int o = 1; o <= 12; ++o) EXPECT_EQ(s.tp->dictionary.optionDefaults[o], s.tp->caseData.modelOptions[o]) << o;
  for (int c = 1; c <= 17; ++c) {
    EXPECT_EQ(s.tp->dictionary.coefficientDefaults[c].mean, s.tp->caseData.coefficients[c].mean) << c;
    EXPECT_EQ(s.tp->dictionary.coefficientDefaults[c].cv, s.tp->caseData.coefficients[c].cv) << c;
  }
  EXPECT_TRUE(s.tp.host.boxes.empty()) << testing::PrintToString(s.tp.host.boxes);
  const std::vector<std::string>& events = s.tp.host.events;
  EXPECT_EQ(events.front(), "status: Starting Up");
  EXPECT_EQ(events.back(), "status: Ready");
}

TEST(StartProgram, TheCommandLineSkipsTheSplashAndNamesTheCase) {
  Installation installation("limn.xlsx", "default.lvc");  // names in another letter case
  Start s(true);
  s.tp->run.commandLineCase = installation.root + "default.lvc";
  s.Run(installation);
  EXPECT_EQ(s.tp->log.errorFlag, 0);
  // A command-line start begins with the lists, and the named case replaces Default.lvc as the
  // case file.
  EXPECT_EQ(s.window.calls.front(), "fill lists");
  EXPECT_EQ(s.tp->run.caseFile, installation.root + "default.lvc");
}

TEST(StartProgram, EachFailureNamesItsStep) {
  const std::string missing = "Limnova Must Abort, Missing Critical File: ";
  struct Case {
    const char* what;
    Installation* installation;
    std::function<void(Start&)> arrange;
    std::vector<std::string> boxes;  // with ROOT for the program folder
  };
  // noTemplate lacks both critical files, yet only the template is named: the first missing file
  // stops the check.
  Installation noTemplate("", "");
  Installation noCase("Limn.xlsx", "");
  Installation noCharts("Limn.xlsx", "Default.lvc", false);
  Installation ordinary;
  Installation badKey;
  {
    // badKey's template gets 13 in the Noptions cell of its key sheet, which makes reading the
    // defaults fail.
    sheets::Application app;
    auto book = app.Open(badKey.root + "Limn.xlsx");
    book->Sheet("key")->Range("Noptions").SetValue(13);
    sheets::WriteXlsx(*book, badKey.root + "Limn.xlsx");
  }
  const std::vector<Case> cases = {
      {"both critical files missing",
       &noTemplate,
       nullptr,
       {missing + "ROOTLimn.xlsx", "Program Could Not Start:  Check Installation "}},
      {"default case missing",
       &noCase,
       nullptr,
       {missing + "ROOTDefault.lvc", "Program Could Not Start:  Check Installation "}},
      {"template charts missing",
       &noCharts,
       nullptr,
       {workbook::E101, "Program Could Not Start: Error Loading Excel Check Installation "}},
      {"13 options on the key sheet",
       &badKey,
       nullptr,
       {"Program Could Not Start: Unable to Read Defaults Check Installation "}},
      {"a start-up case that cannot be read",
       &ordinary,
       [](Start& s) {
         // A command-line case that does not exist is read in place of the default case, and it
         // fails while the defaults are read.
         s.tp->run.commandLineMode = 1;
         s.tp->run.commandLineCase = "DEBUG";
       },
       {"Input File Error\nNo such file", "Program Could Not Start: Unable to Read Defaults Check Installation "}},
      {"the refresh inside the defaults",
       &ordinary,
       [](Start& s) { s.window.failFormUpdateAt = 1; },
       {"Program Could Not Start: Unable to Read Defaults Check Installation "}},
      {"the last refresh",
       &ordinary,
       [](Start& s) { s.window.failFormUpdateAt = 2; },
       {"Program Could Not Start: Unable to Update Main Form (FormUpdate) Check Installation "}},
  };
  // Each case gets its own Start, and ROOT in an expected box is replaced by that case's program
  // folder.
  for (const Case& c : cases) {
    Start s;
    if (c.arrange) c.arrange(s);
    s.Run(*c.installation);
    std::vector<std::string> expected;
    for (std::string box : c.boxes) {
      if (auto at = box.find("ROOT"); at != std::string::npos) box.replace(at, 4, c.installation->root);
      expected.push_back(box);
    }
    // Every failure sets errorFlag to 1 and shows exactly the listed boxes, in order and nothing
    // more.
    EXPECT_EQ(s.tp->log.errorFlag, 1) << c.what;
    EXPECT_EQ(s.tp.host.boxes, expected) << c.what;
    // The failure path ends the program: the link is gone and the run folder removed.
    EXPECT_FALSE(workbook::Link(*s.tp).EXCEL()) << c.what;
    EXPECT_FALSE(fs::exists(s.temp.path() + "/run")) << c.what;
    EXPECT_EQ(s.window.calls.back(), "close help") << c.what;
  }
}

// "limnova <(...)" or any named pipe: refused at once, not waited on at start-up. The
// start runs in a child process that a timer ends, so a start that waits fails the test.
TEST(StartProgram, ACommandLineCaseThatIsAPipeIsRefusedAtOnce) {
  Installation ordinary;
  TemporaryFolder folder;
  const std::string pipe = folder.File("case.lvc");
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  // The child prints its boxes to stderr and returns 0 only for errorFlag 1 with the two expected
  // boxes, so a mismatch shows in the test's output.
  const testsupport::ChildEnd end = testsupport::RunInChild([&] {
    Start s(true);
    s.tp->run.commandLineCase = pipe;
    s.Run(ordinary);
    for (const std::string& box : s.tp.host.boxes) std::fprintf(stderr, "%s\n", box.c_str());
    const std::vector<std::string> expected = {"Input File Error\nNot a regular file (a folder, a pipe or a device)",
                                               "Program Could Not Start: Unable to Read Defaults Check Installation "};
    return s.tp->log.errorFlag == 1 && s.tp.host.boxes == expected ? 0 : 1;
  });
  EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
}

TEST(StartProgram, ADefaultCaseWhoseRunFailsStillOpensTheWindow) {
  Installation installation;
  std::string text = testsupport::ReadBytes(installation.root + "Default.lvc");
  // A segment without area fails the input checks.
  const std::string segment = "\"Headwater Arm\",2,1,1.6,";
  // The replaced text must be found, or the test stops here instead of starting with an unchanged
  // case.
  const size_t at = text.find(segment);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, segment.size(), "\"Headwater Arm\",2,1,0,");
  testsupport::WriteBytes(installation.root + "Default.lvc", text);

  Start s;
  s.Run(installation);
  // Start-up went on to its end; the main window's refresh clears the run's flag.
  EXPECT_EQ(s.tp->run.firstEdit, 1);
  // The link stays up and no box says the program could not start. The run's errors appear in
  // boxes, the error messages are shown once, and the status ends at Errors.
  EXPECT_TRUE(workbook::Link(*s.tp).EXCEL());
  EXPECT_EQ(s.tp->resultsValid, 0);
  ASSERT_FALSE(s.tp.host.boxes.empty());
  for (const std::string& box : s.tp.host.boxes) EXPECT_EQ(box.find("Program Could Not Start"), std::string::npos);
  int shown = 0;
  for (const std::string& event : s.tp.host.events) shown += event == "show error messages";
  EXPECT_EQ(shown, 1);
  const auto& events = s.tp.host.events;
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"status: Errors", "show error messages"}));
}

TEST(StartProgram, TheDebugModeTracesItsPoints) {
  Installation installation;
  Start s;
  s.tp->run.debugMode = 1;
  s.Run(installation);
  std::vector<std::string> own;
  for (const std::string& box : s.tp.host.boxes) {
    // Only the boxes that start with these prefixes are kept. The trace lists the root folder, the
    // workbook load test, and then the points after reading the defaults and after the run, in
    // this order.
    if (box.rfind("frmAbout", 0) == 0 || box.rfind("Loading Excel at", 0) == 0 || box.rfind("DEBUG 03", 0) == 0 ||
        box.rfind("DEBUG 04", 0) == 0 || box.rfind("DEBUG 05", 0) == 0) {
      own.push_back(box);
    }
  }
  const std::string root = installation.root;
  EXPECT_EQ(own, (std::vector<std::string>{"frmAbout: ROOT DIRECTORY is established as " + root,
                                           "Loading Excel at Startup to Test Availability",
                                           "DEBUG 03 Excel Load Attempt Completed 0",
                                           "DEBUG 04 @ Module 1 Read Defaults 1", "DEBUG 05 @ Module1 RUN 2"}));
}

TEST(EndProgram, RunsAgainWithoutHarmAndRemovesTheRunFolder) {
  Installation installation;
  Start s;
  s.Run(installation);
  testsupport::WriteBytes(s.tp->run.tempDirectory + "Hydraulics.txt", "x");
  const std::string folder = s.tp->run.tempDirectory;
  // Two calls with the window and one without it must all pass without failing; the run folder,
  // with a file in it, is removed and the link is gone.
  EndProgram(*s.tp, &s.window);
  EndProgram(*s.tp, &s.window);
  EndProgram(*s.tp, nullptr);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(workbook::Link(*s.tp).EXCEL());
}

TEST(RunFolders, AreMadeFreshAndPrivate) {
  const std::string a = MakeRunFolder();
  const std::string b = MakeRunFolder();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  // Each run folder is new and open to its owner only, with no group or other permission bits.
  EXPECT_EQ((fs::status(a).permissions() & fs::perms::all), fs::perms::owner_all);
  fs::remove_all(a);
  fs::remove_all(b);
  TemporaryFolder home;
  // With XDG_STATE_HOME set, the state folder is limnova under it, created if absent and returned
  // with a trailing slash.
  setenv("XDG_STATE_HOME", home.path().c_str(), 1);
  EXPECT_EQ(StateFolder(), home.path() + "/limnova/");
  EXPECT_TRUE(fs::is_directory(home.path() + "/limnova"));
  unsetenv("XDG_STATE_HOME");
}
