/*
 * Stands in for a real launcher. Each call appends one Call to calls, in order, and then returns
 * the answer field that the test preset. Calls that have no working folder, arguments or timeout
 * record empty values and 0.
 */
#include "recording_launcher.h"

namespace ui::test {

bool RecordingLauncher::StartProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                                     const std::string& workingFolder) {
  calls.push_back({Kind::Start, absolutePath, arguments, workingFolder, 0});
  return starts;
}

RunResult RecordingLauncher::RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments,
                                        const std::string& workingFolder, int timeoutMs) {
  calls.push_back({Kind::Run, absolutePath, arguments, workingFolder, timeoutMs});
  return runResult;
}

bool RecordingLauncher::OpenInDesktopEditor(const std::string& path) {
  calls.push_back({Kind::OpenEditor, path, {}, {}, 0});
  return opens;
}

}  // namespace ui::test
