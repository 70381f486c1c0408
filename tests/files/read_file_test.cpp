#include "files/read_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_folder.h"

namespace {

using files::ReadRegularFile;
using files::ReadStep;
using testsupport::TemporaryFolder;
using testsupport::WriteBytes;

TEST(ReadRegularFile, ReadsRegularFilesAndRefusesEverythingElse) {
  TemporaryFolder folder;
  WriteBytes(folder.File("case.lvc"), std::string("a\0b\r\n", 5));
  WriteBytes(folder.File("empty.lvc"), "");
  WriteBytes(folder.File("large.lvc"), std::string(100, 'x'));
  std::filesystem::create_directory(folder.File("folder.lvc"));
  std::filesystem::create_symlink(folder.File("case.lvc"), folder.File("link.lvc"));
  // Sizes that say nothing of what a read yields: a sparse file holds no data blocks, and
  // the system's files of size 0 give bytes, pagemap without end.
  WriteBytes(folder.File("sparse.lvc"), "");
  ASSERT_EQ(::truncate(folder.File("sparse.lvc").c_str(), off_t{1} << 30), 0);
  std::filesystem::create_symlink("/proc/self/pagemap", folder.File("pagemap.lvc"));
  struct Case {
    const char* what;
    std::string path;
    std::size_t maxBytes;
    ReadStep failed;
    std::string bytes;  // what the read leaves: the file, or the "untouched" it was given
    std::string cause;  // what the user is told
  };
  const std::size_t any = std::numeric_limits<std::size_t>::max();
  const Case cases[] = {
      {"a regular file, every byte", folder.File("case.lvc"), any, ReadStep::None, std::string("a\0b\r\n", 5), ""},
      {"an empty file", folder.File("empty.lvc"), any, ReadStep::None, "", ""},
      {"a link to a regular file", folder.File("link.lvc"), any, ReadStep::None, std::string("a\0b\r\n", 5), ""},
      {"exactly at the limit", folder.File("large.lvc"), 100, ReadStep::None, std::string(100, 'x'), ""},
      {"one byte over the limit", folder.File("large.lvc"), 99, ReadStep::TooLarge, "untouched",
       "File larger than 99 bytes"},
      {"a missing file", folder.File("missing.lvc"), any, ReadStep::Open, "untouched", "No such file"},
      {"a missing folder", folder.File("gone/case.lvc"), any, ReadStep::Open, "untouched", "No such file"},
      {"a file taken for a folder", folder.File("case.lvc/case.lvc"), any, ReadStep::Open, "untouched", "No such file"},
      {"a folder", folder.File("folder.lvc"), any, ReadStep::NotRegular, "untouched",
       "Not a regular file (a folder, a pipe or a device)"},
      {"a device", "/dev/zero", any, ReadStep::NotRegular, "untouched",
       "Not a regular file (a folder, a pipe or a device)"},
      {"a sparse file far beyond the limit", folder.File("sparse.lvc"), 64u << 20, ReadStep::TooLarge, "untouched",
       "File larger than 64 MB"},
      {"a system file of size 0", "/proc/self/status", any, ReadStep::Grew, "untouched", "File grew while it was read"},
      {"a link to a system file without end", folder.File("pagemap.lvc"), any, ReadStep::Grew, "untouched",
       "File grew while it was read"},
  };
  for (const Case& c : cases) {
    std::string bytes = "untouched";
    const std::int64_t before = testsupport::BytesReadSoFar();
    const files::ReadResult read = ReadRegularFile(c.path, bytes, c.maxBytes);
    const std::int64_t readBytes = testsupport::BytesReadSoFar() - before;
    EXPECT_EQ(read.failed, c.failed) << c.what;
    EXPECT_EQ(static_cast<bool>(read), c.failed == ReadStep::None) << c.what;
    EXPECT_EQ(bytes, c.bytes) << c.what;
    EXPECT_EQ(files::FailureText(read, c.maxBytes), c.cause) << c.what;
    ASSERT_GE(before, 0) << "the system tells no bytes read";
    // No further than the size the open found (and this count's own read of /proc).
    EXPECT_LT(readBytes, 4096) << c.what;
  }
}

// A pipe is refused at once, whether nobody writes to it (an open that waits would never
// return) or a writer has put bytes in it, as a process substitution "<(...)" does; a
// writer waiting in its own open is not released by the refusal, and writes to the next
// reader.
TEST(ReadRegularFile, APipeIsRefusedWithoutWaiting) {
  TemporaryFolder folder;
  const std::string fifo = folder.File("pipe.lvc");
  ASSERT_TRUE(testsupport::MakeFifo(fifo));

  const testsupport::ChildEnd noWriter = testsupport::RunInChild(
      [&] {
        std::string bytes = "untouched";
        const files::ReadResult read = ReadRegularFile(fifo, bytes);
        return read.failed == ReadStep::NotRegular && bytes == "untouched" ? 0 : 1;
      },
      5);
  EXPECT_TRUE(noWriter.exited && noWriter.status == 0) << noWriter.Describe();

  const testsupport::ChildEnd withWriter = testsupport::RunInChild(
      [&] {
        // Read and write ends at once: an open that never waits for a reader.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        if (writer < 0 || ::write(writer, "TITLE\r\n", 7) != 7) return 2;
        std::string bytes = "untouched";
        const files::ReadResult read = ReadRegularFile(fifo, bytes);
        return read.failed == ReadStep::NotRegular && bytes == "untouched" ? 0 : 1;
      },
      5);
  EXPECT_TRUE(withWriter.exited && withWriter.status == 0) << withWriter.Describe();

  if (const std::string unseen = testsupport::WhyWaitingIsUnseen(); !unseen.empty()) {
    GTEST_SKIP() << "a writer waiting in its open: " << unseen;
  }
  const testsupport::ChildEnd waitingWriter = testsupport::RunInChild(
      [&] {
        testsupport::BlockedPipeWriter writer(fifo, "TITLE\r\n");
        if (!writer.Waiting()) return 2;
        std::string bytes = "untouched";
        const files::ReadResult read = ReadRegularFile(fifo, bytes);
        if (read.failed != ReadStep::NotRegular || bytes != "untouched") return 1;
        if (!writer.Waiting()) return 4;  // released by an open
        return writer.Receive() == "TITLE\r\n" ? 0 : 3;
      },
      5);
  EXPECT_TRUE(waitingWriter.exited && waitingWriter.status == 0) << waitingWriter.Describe();
}

}  // namespace
