#include "files/file_size_signal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "child_process.h"
#include "files/replace_file.h"
#include "temporary_folder.h"

namespace {

using testsupport::ChildEnd;
using testsupport::ReadBytes;
using testsupport::RunInChild;
using testsupport::TemporaryFolder;

// In the child: SIGXFSZ at its default, as a fresh process has it, then the catch when
// asked for, then a limit of 64 bytes per file.
bool LimitFileSize(bool catchSignal) {
  std::signal(SIGXFSZ, SIG_DFL);
  if (catchSignal && !files::CatchFileSizeSignal()) return false;
  const rlimit limit{64, RLIM_INFINITY};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST(CatchFileSizeSignal, AWritePastTheLimitFailsAndTheProcessGoesOn) {
  for (const bool caught : {false, true}) {
    TemporaryFolder folder;
    const std::string target = folder.File("case.lvc");
    testsupport::WriteBytes(target, "old contents");
    const ChildEnd end = RunInChild([&] {
      if (!LimitFileSize(caught)) return 2;
      return files::ReplaceFile(target, std::string(4096, 'x')) ? 1 : 0;
    });
    if (caught) {
      EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    } else {
      // Without the catch the signal ends the process in the middle of its write.
      EXPECT_EQ(end.signal, SIGXFSZ) << end.Describe();
      continue;
    }
    EXPECT_EQ(ReadBytes(target), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // no temporary file
  }
}

// exec resets a caught signal to its default (an ignored one would stay ignored), so a
// program started after the catch still dies at its own file-size limit.
TEST(CatchFileSizeSignal, AStartedProgramGetsTheDefaultBack) {
  const ChildEnd end = RunInChild([] {
    if (!LimitFileSize(true)) return 2;
    ::execl("/bin/sh", "sh", "-c", "kill -XFSZ $$; exit 3", static_cast<char*>(nullptr));
    return 4;
  });
  EXPECT_EQ(end.signal, SIGXFSZ) << end.Describe();
}

}  // namespace
