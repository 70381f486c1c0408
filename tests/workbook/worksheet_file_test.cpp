// Files named as an input worksheet that are no workbook file the program can read at
// once: each is refused with its cause, by Read > Spreadsheet's reader and by
// case_results (exit status 2), after reading no more than the workbook file cap. Each
// row runs in a child process that a timer ends, so a read that follows a file without
// end, or waits, fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/types.h>
#include <unistd.h>

#include "child_process.h"
#include "run_command.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/xlsx.h"
#include "temporary_folder.h"

using testsupport::TemporaryFolder;

TEST(InputWorksheetFiles, AreReadWithinTheCapAndAPipeIsNeverOpened) {
  TemporaryFolder folder;
  const std::string sparse = folder.File("sparse.xlsx");
  testsupport::WriteBytes(sparse, "");
  ASSERT_EQ(::truncate(sparse.c_str(), static_cast<off_t>(sheets::kMaxWorkbookFileBytes + (1u << 20))), 0);
  const std::string pagemap = folder.File("pagemap.xlsx");
  std::filesystem::create_symlink("/proc/self/pagemap", pagemap);
  const std::string fifo = folder.File("pipe.xlsx");
  ASSERT_TRUE(testsupport::MakeFifo(fifo));

  struct Row {
    const char* what;
    std::string path;
    bool writerWaits;  // a writer waits in its open of the pipe, and gets its reader after the refusals
    std::string cause;
  };
  const Row rows[] = {
      {"a sparse file beyond the cap", sparse, false, "File larger than 64 MB"},
      {"a link to a system file of size 0 without end", pagemap, false, "File grew while it was read"},
      {"a pipe whose writer waits in its open", fifo, true, "Not a regular file (a folder, a pipe or a device)"},
  };
  const std::string writerBytes = "TITLE\r\n";
  const std::string unseen = testsupport::WhyWaitingIsUnseen();
  for (const Row& row : rows) {
    if (row.writerWaits && !unseen.empty()) continue;  // skipped below, after every other row
    const testsupport::ChildEnd end = testsupport::RunInChild(
        [&] {
          std::unique_ptr<testsupport::BlockedPipeWriter> writer;
          if (row.writerWaits) {
            writer = std::make_unique<testsupport::BlockedPipeWriter>(row.path, writerBytes);
            if (!writer->Waiting()) return 10;
          }
          const std::int64_t before = testsupport::BytesReadSoFar();
          if (before < 0) return 11;
          sheets::Application app;
          try {
            app.Open(row.path);
            return 1;
          } catch (const sheets::FileError& e) {
            if (e.what() != row.cause) return 2;
          }
          if (app.WorkbookCount() != 0) return 3;
          if (testsupport::BytesReadSoFar() - before > static_cast<std::int64_t>(sheets::kMaxWorkbookFileBytes)) {
            return 4;
          }
          const testsupport::CommandOutput tool =
              testsupport::RunCommand(std::string(LIMNOVA_CASE_RESULTS) + " '" + row.path + "' 2>&1");
          if (tool.status != 2 || tool.text != "case_results: cannot read " + row.path + "\n" + row.cause + "\n") {
            return 5;
          }
          if (writer && !writer->Waiting()) return 6;  // released by an open
          if (writer && writer->Receive() != writerBytes) return 7;
          return 0;
        },
        10);
    EXPECT_TRUE(end.exited && end.status == 0) << row.what << ": " << end.Describe();
  }
  if (!unseen.empty()) GTEST_SKIP() << "a pipe whose writer waits in its open: " << unseen;
}
