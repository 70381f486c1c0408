/*
 * Tests QtHost, which answers casemodel::Host calls using a Prompts object, a launcher, and a
 * HostWindow given by SetWindow. Message boxes become OK boxes through the prompts, and their
 * transcript lines show the icon and caption. Window calls pass to the set window in the order
 * made and are dropped while no window is set. Opening the text editor goes to the launcher and
 * gives back its result.
 */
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
  // Four messages are expected before the calls, which come in that same order.
  for (const char* text : {"a", "b", "c", "d"}) prompts.ExpectMessage(text);
  host.MessageBox("a", MessageIcon::None, "");
  host.MessageBox("b", MessageIcon::Information, "Limnova");
  host.MessageBox("c", MessageIcon::Exclamation, "");
  host.MessageBox("d", MessageIcon::Critical, "t");
  // Each MessageIcon has its own transcript name, and the caption passes unchanged, empty ones
  // included.
  EXPECT_EQ(prompts.Transcript(), (std::vector<std::string>{
                                      "message [ok, no icon, \"\"] a -> ok",
                                      "message [ok, information, \"Limnova\"] b -> ok",
                                      "message [ok, exclamation, \"\"] c -> ok",
                                      "message [ok, critical, \"t\"] d -> ok",
                                  }));
}

// The main window's side: every call recorded.
struct RecordingWindow final : ui::HostWindow {
  // Each call in the order it arrived.
  std::vector<std::string> seen;
  void ShowStatus(const std::string& t) override { seen.push_back("status " + t); }
  void ClearOutput() override { seen.push_back("clear output"); }
  void CheckOutputDest() override { seen.push_back("check output destination"); }
  void ShowErrorMessages() override { seen.push_back("error messages"); }
  void FormUpdate() override { seen.push_back("form update"); }
  void ShowVersion(const std::string& v) override { seen.push_back("version " + v); }
  void ShowTextWindow(const casemodel::TextWindowPage& page) override {
    seen.push_back("text " + page.caption + " " + std::to_string(page.helpTopic) + ": " + page.text);
  }
  void ShowWorkbookWindow() override { seen.push_back("workbook window"); }
  void OutputWorkbookChanged() override { seen.push_back("workbook changed"); }
};

TEST(QtHost, CallsReachTheMainWindowAndWithoutOneDoNothing) {
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host(prompts, launcher);
  // Calls go through a casemodel::Host reference, so QtHost's overrides of that interface are what
  // runs.
  auto call = [&](casemodel::Host& h) {
    h.ShowStatus("Ready");
    h.ClearOutput();
    h.CheckOutputDest();
    h.ShowErrorMessages();
    h.FormUpdate();
    h.ShowVersion("16.0");
    h.ShowTextWindow({"Error Messages", 196, "none"});
    h.ShowWorkbookWindow();
    h.OutputWorkbookChanged();
  };
  call(host);  // no window: nothing happens, nothing fails

  RecordingWindow window;
  host.SetWindow(&window);
  call(host);
  const std::vector<std::string> all{
      "status Ready",    "clear output", "check output destination",      "error messages",
      "form update",     "version 16.0", "text Error Messages 196: none", "workbook window",
      "workbook changed"};
  EXPECT_EQ(window.seen, all);
  // No window call reached the launcher.
  EXPECT_TRUE(launcher.calls.empty());

  // A window that is gone is reset, and the host is silent again.
  host.SetWindow(nullptr);
  call(host);
  // After SetWindow(nullptr) the record is unchanged: the calls reached no window.
  EXPECT_EQ(window.seen, all);
}

TEST(QtHost, TheTextEditorIsTheDesktops) {
  ui::ScriptedPrompts prompts;
  ui::test::RecordingLauncher launcher;
  ui::QtHost host(prompts, launcher);
  RecordingWindow window;
  host.SetWindow(&window);
  for (const bool opens : {true, false}) {
    // launcher.opens sets what the launcher reports, and OpenInTextEditor returns that result, so
    // one true and one false call give both outcomes.
    launcher.opens = opens;
    EXPECT_EQ(host.OpenInTextEditor("/tmp/run/Overall.prn"), opens);
  }
  ASSERT_EQ(launcher.calls.size(), 2u);
  EXPECT_EQ(launcher.calls[0].kind, ui::test::RecordingLauncher::Kind::OpenEditor);
  EXPECT_EQ(launcher.calls[0].path, "/tmp/run/Overall.prn");
  // The path reaches the launcher unchanged as an OpenEditor call, and the window hears nothing.
  EXPECT_TRUE(window.seen.empty());
}

}  // namespace
