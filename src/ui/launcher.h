#pragma once
// Starting other programs and the desktop's text editor. Programs are started by
// absolute path with an argument list, never through a shell. Windows take a Launcher
// so that tests can record what would have been started.

#include <string>
#include <vector>

namespace ui {

struct RunResult {
  bool started = false;   // the program could be started
  bool finished = false;  // it ended by itself (not killed, not crashed)
  int exitCode = -1;      // its exit code when finished
  bool timedOut = false;  // it was still running at the bound and was killed
};

// Starts the program without waiting for it, its output discarded, in workingFolder
// (the current folder when empty). False when the path is not absolute or the program
// could not be started.
bool StartProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);
// Runs the program and waits for it at most timeoutMs milliseconds; kills it then.
RunResult RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                     const std::string& workingFolder, int timeoutMs);
// Opens a text file in the desktop's editor for its type without waiting; false when
// the desktop could not open it.
bool OpenInDesktopEditor(const std::string& path);

class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual bool StartProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                            const std::string& workingFolder) = 0;
  virtual RunResult RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                               const std::string& workingFolder, int timeoutMs) = 0;
  virtual bool OpenInDesktopEditor(const std::string& path) = 0;
};

// The launcher that really starts programs: the functions above.
class SystemLauncher final : public Launcher {
 public:
  bool StartProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) override {
    return ui::StartProgram(absolutePath, arguments, workingFolder);
  }
  RunResult RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, int timeoutMs) override {
    return ui::RunProgram(absolutePath, arguments, workingFolder, timeoutMs);
  }
  bool OpenInDesktopEditor(const std::string& path) override { return ui::OpenInDesktopEditor(path); }
};

}  // namespace ui
