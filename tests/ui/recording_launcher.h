#pragma once
// A launcher that starts nothing: it records each call and gives the answers set.

#include <string>
#include <vector>

#include "ui/launcher.h"

namespace ui::test {

class RecordingLauncher final : public Launcher {
 public:
  enum class Kind { Start, Run, OpenEditor };
  struct Call {
    Kind kind;
    std::string path;
    std::vector<std::string> arguments;
    std::string workingFolder;
    int timeoutMs = 0;
  };

  std::vector<Call> calls;
  bool starts = true;                         // StartProgram's answer
  RunResult runResult{true, true, 0, false};  // RunProgram's answer
  bool opens = true;                          // OpenInDesktopEditor's answer

  bool StartProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) override;
  RunResult RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, int timeoutMs) override;
  bool OpenInDesktopEditor(const std::string& path) override;
};

}  // namespace ui::test
