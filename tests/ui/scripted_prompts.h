#pragma once
// Prompts for tests: each prompt the code shows must be the next one queued, of the
// same kind and with exactly the same text, and gets the queued answer. Every prompt
// is written to the transcript. An unexpected prompt fails the running test and gets
// a safe answer (No, nothing, rejected); a queued prompt never shown fails Verify()
// and, failing that, the destructor.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/prompts.h"

namespace ui {

class ScriptedPrompts final : public Prompts {
 public:
  // Receives the modal window, shown but not run, to inspect or click; returns the
  // window's result code.
  using ModalHandler = std::function<int(QDialog& dialog)>;

  ScriptedPrompts() = default;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;
  ~ScriptedPrompts() override;

  // A message box whose text is text.
  ScriptedPrompts& ExpectMessage(const std::string& text, Answer answer = Answer::Ok);
  // An input box whose prompt is prompt; reply nothing is Cancel.
  ScriptedPrompts& ExpectInput(const std::string& prompt, std::optional<std::string> reply);
  // File dialogs by their title; path nothing is Cancel.
  ScriptedPrompts& ExpectOpenFile(const std::string& title, std::optional<std::string> path);
  ScriptedPrompts& ExpectSaveFile(const std::string& title, std::optional<std::string> path);
  // A modal window by its window title.
  ScriptedPrompts& ExpectModal(const std::string& windowTitle, ModalHandler handler);

  Answer Message(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  std::optional<std::string> OpenFile(const FileDialog& dialog) override;
  std::optional<std::string> SaveFile(const FileDialog& dialog) override;
  int RunModal(QDialog& dialog) override;

  // One line per prompt shown, in order, with what it was answered:
  //   message [yes-no, no icon, "Title"] Text -> yes
  //   input ["Title", "initial"] Prompt -> "reply"         (or -> cancel)
  //   open file ["Title", name "*.lvc", filter "...", 1] -> "/path"   (save file alike)
  //   modal "Window Title" -> 1
  // An unexpected prompt's line ends with " (unexpected)".
  const std::vector<std::string>& Transcript() const { return transcript_; }

  // Fails the running test once for every queued prompt not yet shown, and drops them.
  void Verify();

 private:
  enum class Kind { Message, Input, OpenFile, SaveFile, Modal };
  struct Expected {
    Kind kind;
    std::string text;
    Answer answer = Answer::Ok;
    std::optional<std::string> reply;
    ModalHandler handler;
  };

  // The queued prompt when it is the one shown, else nothing after failing the test.
  std::optional<Expected> Take(Kind kind, const std::string& text, const std::string& line);
  std::optional<std::string> FilePrompt(Kind kind, const FileDialog& dialog);

  std::deque<Expected> queue_;
  std::vector<std::string> transcript_;
};

}  // namespace ui
