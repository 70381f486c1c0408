// A named pipe where a case belongs: every reader refuses it at once with its own
// messages. Each read runs in a child process that a timer ends, so a read that waits on
// the pipe fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "case/edit_backup.h"
#include "case/program.h"
#include "case/version5.h"
#include "child_process.h"
#include "sample_case.h"
#include "test_program.h"

using namespace casemodel;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;

TEST(CaseReaders, APipeIsRefusedWithoutWaitingAndKeepsTheCase) {
  TemporaryFolder folder;
  const std::string pipe = folder.File("edit_backup.lvx");  // also the backup's name
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  struct Case {
    const char* what;
    std::function<void(Program&)> read;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"Case > Read, start-up and the tools",
       [&](Program& p) { readlvc(p, pipe); },
       {"box: Input File Error\nNot a regular file (a folder, a pipe or a device) [critical]"}},
      {"Translate", [&](Program& p) { ReadVersion5Case(p, pipe); }, {"box: Error in Translating File "}},
      {"the edit backup's restore",
       [&](Program& p) {
         p.run.stateDirectory = folder.path() + "/";
         EditBackup(p, RestoreEditBackup);
       },
       {"box: Input File Error\nNot a regular file (a folder, a pipe or a device) [critical]",
        "box: Error Creating or Restoring Edit Backup File"}},
  };
  for (const Case& c : cases) {
    const testsupport::ChildEnd end = testsupport::RunInChild(
        [&] {
          TestProgram tp;
          testsupport::BuildSampleCase(*tp);
          const CaseData before = tp->caseData;
          tp.host.Clear();
          c.read(*tp);
          for (const std::string& event : tp.host.events) std::fprintf(stderr, "%s\n", event.c_str());
          if (tp.host.events != c.events) return 1;
          return tp->log.errorFlag == 1 && tp->caseData == before ? 0 : 2;
        },
        5);
    EXPECT_TRUE(end.exited && end.status == 0) << c.what << ": " << end.Describe();
  }
}
