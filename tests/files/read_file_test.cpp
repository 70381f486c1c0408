#include "files/read_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include <fcntl.h>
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
  struct Case {
    const char* what;
    std::string path;
    std::size_t maxBytes;
    ReadStep failed;
    std::string bytes;  // what the read leaves: the file, or the "untouched" it was given
  };
  const std::size_t any = std::numeric_limits<std::size_t>::max();
  const Case cases[] = {
      {"a regular file, every byte", folder.File("case.lvc"), any, ReadStep::None, std::string("a\0b\r\n", 5)},
      {"an empty file", folder.File("empty.lvc"), any, ReadStep::None, ""},
      {"a link to a regular file", folder.File("link.lvc"), any, ReadStep::None, std::string("a\0b\r\n", 5)},
      {"exactly at the limit", folder.File("large.lvc"), 100, ReadStep::None, std::string(100, 'x')},
      {"one byte over the limit", folder.File("large.lvc"), 99, ReadStep::TooLarge, "untouched"},
      {"a missing file", folder.File("missing.lvc"), any, ReadStep::Open, "untouched"},
      {"a folder", folder.File("folder.lvc"), any, ReadStep::NotRegular, "untouched"},
      {"a device", "/dev/zero", any, ReadStep::NotRegular, "untouched"},
  };
  for (const Case& c : cases) {
    std::string bytes = "untouched";
    const files::ReadResult read = ReadRegularFile(c.path, bytes, c.maxBytes);
    EXPECT_EQ(read.failed, c.failed) << c.what;
    EXPECT_EQ(static_cast<bool>(read), c.failed == ReadStep::None) << c.what;
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
}

// A pipe is refused at once, whether nobody writes to it (an open that waits would never
// return) or a writer has put bytes in it, as a process substitution "<(...)" does.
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
}

}  // namespace
