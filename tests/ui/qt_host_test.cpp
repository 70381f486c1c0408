#include "ui/qt_host.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_launcher.h"
#include "scripted_prompts.h"

namespace {

using casemodel::MessageIcon;

TEST(QtHost, MessageBoxesAreOkBoxesWithTheIcon) {
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host(prompts, launcher);
  for (const char* text : {"a", "b", "c", "d"}) prompts.ExpectMessage(text);
  host.MessageBox("a", MessageIcon::None, "");
  host.MessageBox("b", MessageIcon::Information, "Limnova");
  host.MessageBox("c", MessageIcon::Exclamation, "");
  host.MessageBox("d", MessageIcon::Critical, "t");
  EXPECT_EQ(prompts.Transcript(), (std::vector<std::string>{
                                      "message [ok, no icon, \"\"] a -> ok",
                                      "message [ok, information, \"Limnova\"] b -> ok",
                                      "message [ok, exclamation, \"\"] c -> ok",
                                      "message [ok, critical, \"t\"] d -> ok",
                                  }));
}

TEST(QtHost, CallbacksReachTheApplicationAndEmptyOnesDoNothing) {
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host(prompts, launcher);
  auto call = [&](casemodel::Host& h) {
    h.ShowStatus("Ready");
    h.ClearOutput();
    h.CheckOutputDest();
    h.ShowErrorMessages();
    h.FormUpdate();
    h.ShowVersion("16.0");
    h.ShowTextWindow({"Error Messages", 196, "none"});
    h.ShowWorkbookWindow();
  };
  call(host);  // nothing set: nothing happens, nothing fails

  std::vector<std::string> seen;
  host.showStatus = [&](const std::string& t) { seen.push_back("status " + t); };
  host.clearOutput = [&] { seen.push_back("clear output"); };
  host.checkOutputDest = [&] { seen.push_back("check output destination"); };
  host.showErrorMessages = [&] { seen.push_back("error messages"); };
  host.formUpdate = [&] { seen.push_back("form update"); };
  host.showVersion = [&](const std::string& v) { seen.push_back("version " + v); };
  host.showTextWindow = [&](const casemodel::TextWindowPage& page) {
    seen.push_back("text " + page.caption + " " + std::to_string(page.helpTopic) + ": " + page.text);
  };
  host.showWorkbookWindow = [&] { seen.push_back("workbook window"); };
  call(host);
  EXPECT_EQ(seen, (std::vector<std::string>{"status Ready", "clear output", "check output destination",
                                            "error messages", "form update", "version 16.0",
                                            "text Error Messages 196: none", "workbook window"}));
  EXPECT_TRUE(launcher.calls.empty());
}

TEST(QtHost, TheTextEditorIsTheDesktopsUnlessTheApplicationSaysOtherwise) {
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host(prompts, launcher);
  for (const bool opens : {true, false}) {
    launcher.opens = opens;
    EXPECT_EQ(host.OpenInTextEditor("/tmp/run/Overall.prn"), opens);
  }
  ASSERT_EQ(launcher.calls.size(), 2u);
  EXPECT_EQ(launcher.calls[0].kind, ui::test::RecordingLauncher::Kind::OpenEditor);
  EXPECT_EQ(launcher.calls[0].path, "/tmp/run/Overall.prn");

  std::string opened;
  host.openInTextEditor = [&](const std::string& path) {
    opened = path;
    return false;
  };
  EXPECT_FALSE(host.OpenInTextEditor("/tmp/run/a.prn"));
  EXPECT_EQ(opened, "/tmp/run/a.prn");
  EXPECT_EQ(launcher.calls.size(), 2u);
}

}  // namespace
