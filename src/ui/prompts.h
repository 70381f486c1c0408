#pragma once
// Every question, message box, input box, file dialog and modal window of the program
// goes through one Prompts object: the Qt one shows real dialogs, the scripted one
// (scripted_prompts.h) answers from a queue in tests.

#include <functional>
#include <optional>
#include <string>

class QDialog;

namespace ui {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Answer { Ok, Yes, No };

struct FileDialog {
  std::string title;
  std::string fileName;  // proposed name (may be a pattern such as "*.txt")
  std::string folder;    // initial folder; empty for the current one
  std::string filter;    // "Text File(*.txt)|*.txt|" style: description|pattern pairs
  int filterIndex = 1;
  int helpTopic = 0;
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A message box; with Buttons::Ok it returns Answer::Ok.
  virtual Answer Message(const std::string& text, Buttons buttons, Icon icon, const std::string& title) = 0;
  // An input box; nothing when cancelled.
  virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                           const std::string& initial) = 0;
  // File dialogs; nothing when cancelled, else the chosen path.
  virtual std::optional<std::string> OpenFile(const FileDialog& dialog) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialog& dialog) = 0;
  // Shows dialog modally and returns its result code.
  virtual int RunModal(QDialog& dialog) = 0;
};

}  // namespace ui
