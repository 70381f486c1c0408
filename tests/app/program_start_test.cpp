// The real program, started as a user starts it: main catches SIGXFSZ before anything
// else, so that a save past a file-size limit fails with its message (the forked-child
// tests show what the catch does to every save) instead of ending the program.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The "SigCgt:" mask of /proc/PID/status, the signals the process catches; 0 when it
// cannot be read.
unsigned long long CaughtSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

bool HoldsARunFolder(const std::string& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().rfind("limnova-", 0) == 0) return true;
  }
  return false;
}

}  // namespace

TEST(ProgramStart, MainCatchesTheFileSizeSignal) {
#ifndef LIMNOVA_PROGRAM
  GTEST_SKIP() << "built without its windows";
#else
  testsupport::TemporaryFolder folder;
  const std::string temp = folder.File("tmp");
  fs::create_directory(temp);
  fs::create_directory(folder.File("runtime"));
  fs::permissions(folder.File("runtime"), fs::perms::owner_all);
  // Offscreen, with its run, state and runtime folders here, and a case named on the
  // command line, so that no about box waits for a person.
  std::vector<std::string> settings = {"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + temp,
                                       "XDG_STATE_HOME=" + folder.File("state"),
                                       "XDG_RUNTIME_DIR=" + folder.File("runtime")};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string setting = *variable;
    const std::string name = setting.substr(0, setting.find('='));
    if (name != "QT_QPA_PLATFORM" && name != "TMPDIR" && name != "XDG_STATE_HOME" && name != "XDG_RUNTIME_DIR") {
      settings.push_back(setting);
    }
  }
  const std::string program = LIMNOVA_PROGRAM;
  const std::string caseFile = std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc";

  const testsupport::ChildEnd end = testsupport::RunInChild(
      [&] {
        std::vector<char*> environment;
        for (const std::string& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
        environment.push_back(nullptr);
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(caseFile.c_str()), nullptr};
        // Ended with this child, when its timer ends it.
        const pid_t started = testsupport::ForkTied();
        if (started < 0) return 10;
        if (started == 0) {
          std::signal(SIGALRM, SIG_DFL);
          ::alarm(0);
          ::execve(program.c_str(), arguments, environment.data());
          ::_exit(127);
        }
        // Its run folder is made after the catch, once the window system is up.
        int raw = 0;
        while (!HoldsARunFolder(temp)) {
          if (::waitpid(started, &raw, WNOHANG) != 0) return 11;  // it ended before
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const bool caught = (CaughtSignals(started) >> (SIGXFSZ - 1) & 1) != 0;
        ::kill(started, SIGTERM);
        if (::waitpid(started, &raw, 0) != started || !WIFSIGNALED(raw) || WTERMSIG(raw) != SIGTERM) return 12;
        return caught ? 0 : 1;
      },
      20);
  EXPECT_TRUE(end.exited && end.status == 0) << end.Describe() << " (1: SIGXFSZ not caught)";
#endif
}
