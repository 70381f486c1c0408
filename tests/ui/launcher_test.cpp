#include "ui/launcher.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include "files/file_size_signal.h"

namespace {

std::string Tool(const char* name) {
  const std::string path = QStandardPaths::findExecutable(name).toStdString();
  EXPECT_FALSE(path.empty()) << name << " not found";
  return path;
}

// Each test gets a folder of its own: ctest runs them side by side.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
  QTemporaryDir temp_;
  std::filesystem::path dir_ = temp_.path().toStdString();
};

TEST_F(Launcher, RunWaitsAndGivesTheExitCode) {
  struct Case {
    const char* tool;
    int exitCode;
  };
  for (const Case c : {Case{"true", 0}, Case{"false", 1}}) {
    const ui::RunResult result = ui::RunProgram(Tool(c.tool), {}, "", 30000);
    EXPECT_TRUE(result.started) << c.tool;
    EXPECT_TRUE(result.finished) << c.tool;
    EXPECT_FALSE(result.timedOut) << c.tool;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.tool;
  }
}

TEST_F(Launcher, ArgumentsReachTheProgramWholeInTheWorkingFolder) {
  // No shell: the blank and the "*" stay inside their arguments.
  const ui::RunResult result = ui::RunProgram(Tool("touch"), {"bin lvc.lvc", "*"}, dir_.string(), 30000);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "bin lvc.lvc"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "*"));
}

TEST_F(Launcher, AProgramStillRunningAtTheBoundIsKilled) {
  const ui::RunResult result = ui::RunProgram(Tool("sleep"), {"600"}, "", 100);
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.timedOut);
  EXPECT_FALSE(result.finished);
}

TEST_F(Launcher, OnlyAnAbsolutePathToAProgramStarts) {
  for (const std::string& path : {std::string("true"), std::string("./true"), (dir_ / "convert.exe").string()}) {
    EXPECT_FALSE(ui::StartProgram(path, {}, dir_.string())) << path;
    EXPECT_FALSE(ui::RunProgram(path, {}, dir_.string(), 30000).started) << path;
  }
}

TEST_F(Launcher, StartReturnsAtOnceAndTheProgramRunsInTheWorkingFolder) {
  ASSERT_TRUE(ui::StartProgram(Tool("touch"), {"bin_lvc.lvc"}, dir_.string()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir_ / "bin_lvc.lvc"); }, 30000));
}

// main catches SIGXFSZ (files::CatchFileSizeSignal) so that a save past a file-size limit
// fails instead of ending the program. exec resets a caught signal, so the converter and
// the editor it starts keep the default; had main ignored it, they would inherit that.
TEST_F(Launcher, AStartedProgramHasTheFileSizeSignalAtItsDefault) {
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &before), 0);
  struct Case {
    const char* what;
    std::function<bool()> set;
    bool killed;
  };
  const Case cases[] = {
      {"caught, as main has it", [] { return files::CatchFileSizeSignal(); }, true},
      {"ignored", [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.set()) << c.what;
    const ui::RunResult result = ui::RunProgram(Tool("sh"), {"-c", "kill -XFSZ $$; exit 3"}, "", 30000);
    EXPECT_TRUE(result.started) << c.what;
    EXPECT_EQ(result.finished, !c.killed) << c.what;  // a crash is not a finish
    if (!c.killed) {
      EXPECT_EQ(result.exitCode, 3) << c.what;
    }
  }
  ::sigaction(SIGXFSZ, &before, nullptr);
}

}  // namespace
