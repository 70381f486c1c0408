/*
 * Tests ScriptedPrompts itself. Expected failures are caught with EXPECT_NONFATAL_FAILURE or a
 * fake result reporter, so they do not fail these tests. The checks cover the matching order, the
 * transcript format, the safe answers on mismatch, the reporting of prompts never shown, and how
 * RunModal shows, hides and survives a window deleted in its handler.
 */
#include "scripted_prompts.h"

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "grab.h"

namespace {

using ::testing::HasSubstr;
using ui::Answer;
using ui::Buttons;
using ui::Icon;

// The transcript below fixes the line format. The file dialogs' filterIndex defaults to 1. The
// empty folder is omitted in the open line, while "/tmp" and help 196 appear in the save line.
TEST(ScriptedPrompts, AnswersTheQueueInOrderAndWritesTheTranscript) {
  ui::ScriptedPrompts prompts;
  prompts.ExpectMessage("Clear This Segment?", Answer::Yes)
      .ExpectInput("Number of Segments?", "3")
      .ExpectInput("Title?", std::nullopt)
      .ExpectOpenFile("Open Case", "/cases/erie.lvc")
      .ExpectSaveFile("Save Text", std::nullopt)
      .ExpectMessage("You Must Run the Model First");

  EXPECT_EQ(prompts.Message("Clear This Segment?", Buttons::YesNo, Icon::None, ""), Answer::Yes);
  EXPECT_EQ(prompts.Input("Number of Segments?", "New Case", "1"), "3");
  EXPECT_EQ(prompts.Input("Title?", "", ""), std::nullopt);
  ui::FileDialog open;
  open.title = "Open Case";
  open.fileName = "*.lvc";
  open.filter = "Limnova Files (*.lvc)|*.lvc|";
  EXPECT_EQ(prompts.OpenFile(open), "/cases/erie.lvc");
  ui::FileDialog save;
  save.title = "Save Text";
  save.folder = "/tmp";
  save.helpTopic = 196;
  EXPECT_EQ(prompts.SaveFile(save), std::nullopt);
  EXPECT_EQ(prompts.Message("You Must Run the Model First", Buttons::Ok, Icon::Exclamation, "Limnova"), Answer::Ok);
  // All six prompts were consumed, so this Verify reports nothing.
  prompts.Verify();

  EXPECT_EQ(prompts.Transcript(),
            (std::vector<std::string>{
                "message [yes-no, no icon, \"\"] Clear This Segment? -> yes",
                "input [\"New Case\", \"1\"] Number of Segments? -> \"3\"",
                "input [\"\", \"\"] Title? -> cancel",
                "open file [\"Open Case\", name \"*.lvc\", filter \"Limnova Files (*.lvc)|*.lvc|\", 1] -> "
                "\"/cases/erie.lvc\"",
                "save file [\"Save Text\", name \"\", folder \"/tmp\", filter \"\", 1, help 196] -> cancel",
                "message [ok, exclamation, \"Limnova\"] You Must Run the Model First -> ok",
            }));
}

// Each case queues what the test expected, shows what the code showed, and needs exactly one
// nonfatal failure containing the failure text, plus a single transcript line. In passedBy cases
// the mismatch left the queued prompt in place. Verify must then report it, or the destructor
// would fail this test.
TEST(ScriptedPrompts, AnUnexpectedPromptFailsAndGetsTheSafeAnswer) {
  struct Case {
    const char* name;
    std::function<void(ui::ScriptedPrompts&)> queue;  // what the test expected
    std::function<void(ui::ScriptedPrompts&)> show;   // what the code showed
    const char* failure;
    const char* line;
    bool passedBy = false;  // the queued prompt is still waiting afterwards
  };
  const std::vector<Case> cases = {
      {"question with none queued", [](ui::ScriptedPrompts&) {},
       [](ui::ScriptedPrompts& p) { EXPECT_EQ(p.Message("Proceed?", Buttons::YesNo, Icon::None, ""), Answer::No); },
       "none queued", "message [yes-no, no icon, \"\"] Proceed? -> no (unexpected)"},
      {"other text", [](ui::ScriptedPrompts& p) { p.ExpectMessage("Proceed?", Answer::Yes); },
       [](ui::ScriptedPrompts& p) { EXPECT_EQ(p.Message("Proceed!", Buttons::YesNo, Icon::None, ""), Answer::No); },
       "expected message \"Proceed?\"", "message [yes-no, no icon, \"\"] Proceed! -> no (unexpected)", true},
      {"other kind", [](ui::ScriptedPrompts& p) { p.ExpectMessage("Title?", Answer::Ok); },
       [](ui::ScriptedPrompts& p) { EXPECT_EQ(p.Input("Title?", "", "x"), std::nullopt); },
       "expected message \"Title?\"", "input [\"\", \"x\"] Title? -> cancel (unexpected)", true},
      {"answer that is no button", [](ui::ScriptedPrompts& p) { p.ExpectMessage("File Not Read: a", Answer::Yes); },
       [](ui::ScriptedPrompts& p) {
         // The prompt matches and is consumed, so this case is not passedBy. The queued Yes is
         // refused and the safe Ok is given.
         EXPECT_EQ(p.Message("File Not Read: a", Buttons::Ok, Icon::None, ""), Answer::Ok);
       },
       "is no button", "message [ok, no icon, \"\"] File Not Read: a -> ok"},
      {"file dialog", [](ui::ScriptedPrompts&) {},
       [](ui::ScriptedPrompts& p) { EXPECT_EQ(p.SaveFile(ui::FileDialog{}), std::nullopt); }, "none queued",
       "save file [\"\", name \"\", filter \"\", 1] -> cancel (unexpected)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::ScriptedPrompts prompts;
    c.queue(prompts);
    // Passes only when the call produces exactly one nonfatal failure whose message contains
    // c.failure.
    EXPECT_NONFATAL_FAILURE(c.show(prompts), c.failure);
    ASSERT_EQ(prompts.Transcript().size(), 1u);
    EXPECT_EQ(prompts.Transcript().front(), c.line);
    if (c.passedBy) EXPECT_NONFATAL_FAILURE(prompts.Verify(), "never shown");
  }
}

TEST(ScriptedPrompts, AMismatchLeavesTheQueuedPromptForTheNextCall) {
  ui::ScriptedPrompts prompts;
  prompts.ExpectMessage("Ready?", Answer::Yes);
  EXPECT_NONFATAL_FAILURE(prompts.Message("Extra", Buttons::Ok, Icon::None, ""), "expected message \"Ready?\"");
  // The same queued prompt, still waiting after the mismatch, now matches and gives its answer.
  EXPECT_EQ(prompts.Message("Ready?", Buttons::YesNo, Icon::None, ""), Answer::Yes);
}

TEST(ScriptedPrompts, APromptNeverShownFailsVerifyOrTheDestructor) {
  {
    ui::ScriptedPrompts prompts;
    prompts.ExpectMessage("Saved").ExpectInput("Title?", "t");
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter capture(&failures);
      prompts.Verify();
      prompts.Verify();  // each is reported once only
    }
    // Two queued prompts give two failures. The second Verify adds none because the first one
    // cleared the queue.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr("queued prompt never shown: message \"Saved\""));
    EXPECT_THAT(failures.GetTestPartResult(1).message(), HasSubstr("queued prompt never shown: input \"Title?\""));
  }
  // The block ends with the save prompt still queued, so the destructor's Verify must report it.
  EXPECT_NONFATAL_FAILURE(
      {
        ui::ScriptedPrompts prompts;
        prompts.ExpectSaveFile("Save Output", "/x.xlsx");
      },
      "queued prompt never shown: save file \"Save Output\"");
}

// A modal window with an OK button, as the editors are.
class SmallDialog : public QDialog {
 public:
  // The object name "ok" lets a handler find the button with findChild. Clicking it calls accept,
  // which hides the dialog and sets its result.
  SmallDialog() {
    setWindowTitle("Edit Segment Data");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Segment 01"));
    ok = new QPushButton("OK");
    ok->setObjectName("ok");
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
  QPushButton* ok;
};

TEST(ScriptedPrompts, AModalHandlerWorksTheShownWindowAndGivesTheResult) {
  ui::ScriptedPrompts prompts;
  SmallDialog dialog;
  bool wasVisible = false;
  prompts.ExpectModal("Edit Segment Data", [&](QDialog& shown) {
    wasVisible = shown.isVisible();
    ui::test::Grab(shown, "scripted_modal");
    shown.findChild<QPushButton*>("ok")->click();
    return shown.result();
  });
  // The click accepted the dialog, so the handler returns Accepted (1), which RunModal passes on.
  // The transcript line therefore ends in "-> 1".
  EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(prompts.Transcript(), std::vector<std::string>{"modal \"Edit Segment Data\" -> 1"});

  // A handler that leaves the window open: it is hidden, as after exec().
  prompts.ExpectModal("Edit Segment Data", [](QDialog&) { return 5; });
  EXPECT_EQ(prompts.RunModal(dialog), 5);
  EXPECT_FALSE(dialog.isVisible());

  // A window that deletes itself while it is handled.
  auto* selfDeleting = new SmallDialog;
  // With this attribute, close() schedules deletion of the dialog. RunModal's QPointer must then
  // see that before hiding it.
  selfDeleting->setAttribute(Qt::WA_DeleteOnClose);
  prompts.ExpectModal("Edit Segment Data", [](QDialog& shown) {
    shown.close();
    return 0;
  });
  QPointer<SmallDialog> gone(selfDeleting);
  EXPECT_EQ(prompts.RunModal(*selfDeleting), 0);
  // Runs the deferred deletion now, so the check below can see that the dialog is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());

  SmallDialog unexpected;
  // Nothing is queued, so RunModal fails the test, returns Rejected and never shows the window.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(prompts.RunModal(unexpected), QDialog::Rejected), "none queued");
  EXPECT_FALSE(unexpected.isVisible());
}

}  // namespace
