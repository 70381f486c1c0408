/*
 * Implements ScriptedPrompts. Each prompt method first builds its transcript line from all its
 * arguments. It then asks Take whether the front of the queue is a prompt of the same kind and
 * text. It answers with the queued reply, or with the safe answer when Take gives nothing, and
 * appends the line with that answer to the transcript. The Expect methods only append to the
 * queue. Verify, which the destructor also calls, reports and drops whatever is left.
 */
#include "scripted_prompts.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

namespace ui {
namespace {

// The index is a Kind value, so the names must stay in the order of enum Kind: Message, Input,
// OpenFile, SaveFile, Modal.
const char* KindName(int kind) {
  static const char* const names[] = {"message", "input", "open file", "save file", "modal"};
  return names[kind];
}

const char* ButtonsName(Buttons buttons) { return buttons == Buttons::Ok ? "ok" : "yes-no"; }

const char* IconName(Icon icon) {
  switch (icon) {
    case Icon::Information: return "information";
    case Icon::Question: return "question";
    case Icon::Exclamation: return "exclamation";
    case Icon::Critical: return "critical";
    case Icon::None: break;
  }
  return "no icon";
}

const char* AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Yes: return "yes";
    case Answer::No: return "no";
    case Answer::Ok: break;
  }
  return "ok";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Reply(const std::optional<std::string>& reply) { return reply ? Quoted(*reply) : "cancel"; }

}  // namespace

// When the test has already called Verify, the queue is empty here and nothing is reported twice.
ScriptedPrompts::~ScriptedPrompts() { Verify(); }

ScriptedPrompts& ScriptedPrompts::ExpectMessage(const std::string& text, Answer answer) {
  // Only Message prompts use answer. The other kinds store Ok as a placeholder and answer with
  // reply or handler.
  queue_.push_back({Kind::Message, text, answer, std::nullopt, nullptr});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectInput(const std::string& prompt, std::optional<std::string> reply) {
  queue_.push_back({Kind::Input, prompt, Answer::Ok, std::move(reply), nullptr});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectOpenFile(const std::string& title, std::optional<std::string> path) {
  queue_.push_back({Kind::OpenFile, title, Answer::Ok, std::move(path), nullptr});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectSaveFile(const std::string& title, std::optional<std::string> path) {
  queue_.push_back({Kind::SaveFile, title, Answer::Ok, std::move(path), nullptr});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectModal(const std::string& windowTitle, ModalHandler handler) {
  queue_.push_back({Kind::Modal, windowTitle, Answer::Ok, std::nullopt, std::move(handler)});
  return *this;
}

std::optional<ScriptedPrompts::Expected> ScriptedPrompts::Take(Kind kind, const std::string& text,
                                                               const std::string& line) {
  if (queue_.empty()) {
    ADD_FAILURE() << "unexpected prompt, none queued: " << line;
    return std::nullopt;
  }
  const Expected& next = queue_.front();
  // A prompt matches only by kind and exact text. For file dialogs the text is the title.
  if (next.kind != kind || next.text != text) {
    // The queued prompt stays: the code may have shown one too many before it.
    ADD_FAILURE() << "unexpected prompt: " << line << "\n  expected " << KindName(static_cast<int>(next.kind)) << " "
                  << Quoted(next.text);
    return std::nullopt;
  }
  // The entry is moved out before pop_front, so its reply and handler outlive the queue entry.
  Expected taken = std::move(queue_.front());
  queue_.pop_front();
  return taken;
}

Answer ScriptedPrompts::Message(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
  const std::string line =
      std::string("message [") + ButtonsName(buttons) + ", " + IconName(icon) + ", " + Quoted(title) + "] " + text;
  // The safe answer is the one that agrees to nothing: Ok for an Ok box, No for a yes-no box.
  const Answer safe = buttons == Buttons::Ok ? Answer::Ok : Answer::No;
  const std::optional<Expected> expected = Take(Kind::Message, text, line);
  Answer answer = safe;
  if (expected) {
    answer = expected->answer;
    // An Ok box only takes Ok, and a yes-no box only takes Yes or No. A queued Yes for an Ok box
    // therefore fails and returns Ok. The prompt was still matched, so its line gets no
    // "(unexpected)".
    if ((buttons == Buttons::Ok) != (answer == Answer::Ok)) {
      ADD_FAILURE() << "answer " << AnswerName(answer) << " is no button of: " << line;
      answer = safe;
    }
  }
  transcript_.push_back(line + " -> " + AnswerName(answer) + (expected ? "" : " (unexpected)"));
  return answer;
}

std::optional<std::string> ScriptedPrompts::Input(const std::string& prompt, const std::string& title,
                                                  const std::string& initial) {
  const std::string line = "input [" + Quoted(title) + ", " + Quoted(initial) + "] " + prompt;
  const std::optional<Expected> expected = Take(Kind::Input, prompt, line);
  // An unmatched input box answers nothing, which counts as Cancel.
  const std::optional<std::string> reply = expected ? expected->reply : std::nullopt;
  transcript_.push_back(line + " -> " + Reply(reply) + (expected ? "" : " (unexpected)"));
  return reply;
}

std::optional<std::string> ScriptedPrompts::FilePrompt(Kind kind, const FileDialog& dialog) {
  // The folder and help topic appear only when set. An empty folder or help topic 0 leaves them
  // out, while the filter and index are always written.
  std::string line =
      std::string(KindName(static_cast<int>(kind))) + " [" + Quoted(dialog.title) + ", name " + Quoted(dialog.fileName);
  if (!dialog.folder.empty()) line += ", folder " + Quoted(dialog.folder);
  line += ", filter " + Quoted(dialog.filter) + ", " + std::to_string(dialog.filterIndex);
  if (dialog.helpTopic != 0) line += ", help " + std::to_string(dialog.helpTopic);
  line += "]";
  const std::optional<Expected> expected = Take(kind, dialog.title, line);
  const std::optional<std::string> path = expected ? expected->reply : std::nullopt;
  transcript_.push_back(line + " -> " + Reply(path) + (expected ? "" : " (unexpected)"));
  return path;
}

std::optional<std::string> ScriptedPrompts::OpenFile(const FileDialog& dialog) {
  return FilePrompt(Kind::OpenFile, dialog);
}

std::optional<std::string> ScriptedPrompts::SaveFile(const FileDialog& dialog) {
  return FilePrompt(Kind::SaveFile, dialog);
}

// The window is shown but never exec'd. The queued handler works it and returns the code. When the
// prompt is unmatched or has no handler, the result is Rejected and the window is never shown.
int ScriptedPrompts::RunModal(QDialog& dialog) {
  const std::string title = dialog.windowTitle().toStdString();
  const std::string line = "modal " + Quoted(title);
  std::optional<Expected> expected = Take(Kind::Modal, title, line);
  int result = QDialog::Rejected;
  if (expected && expected->handler) {
    // The window may close, and even delete, itself inside the handler.
    QPointer<QDialog> guard(&dialog);
    dialog.show();
    result = expected->handler(dialog);
    // A handler may leave the window open. Hiding it leaves the window as exec() would on return.
    if (guard && guard->isVisible()) guard->hide();
  }
  transcript_.push_back(line + " -> " + std::to_string(result) + (expected ? "" : " (unexpected)"));
  return result;
}

void ScriptedPrompts::Verify() {
  for (const Expected& left : queue_) {
    ADD_FAILURE() << "queued prompt never shown: " << KindName(static_cast<int>(left.kind)) << " " << Quoted(left.text);
  }
  // Clearing means a second Verify, or the destructor, reports nothing more.
  queue_.clear();
}

}  // namespace ui
