/*
 * Tests files::ReplaceFileWith and files::ReplaceFile, which write new contents through a
 * temporary file and report the step that failed. Each table case runs in a fresh folder: set the
 * folder up, then replace the given path with the bytes "new" or through a writer that receives
 * the temporary path. The test then compares the failing step, the sorted folder listing and any
 * extra check. A listing holding only the expected names is what proves that no temporary file is
 * left behind, whether the replace succeeds, fails or throws.
 */
#include "files/replace_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using files::ReplaceStep;
using testsupport::ReadBytes;
using testsupport::TemporaryFolder;
using testsupport::WriteBytes;

// Lists only the folder's own entries, not what they contain, so the folder case's target/inside
// shows as just target. Sorting makes the comparison independent of the order the directory is
// read in.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each case sets up the folder, replaces "target" (or what it says) and checks what the
// folder holds afterwards: never a temporary file.
TEST(ReplaceFile, TheRulesOfAReplace) {
  struct Case {
    const char* what;
    std::function<void(const TemporaryFolder&)> setUp;
    const char* path;                               // in the folder
    std::function<bool(const std::string&)> write;  // empty: the bytes "new"
    ReplaceStep failed;
    // entries holds the sorted names expected in the folder afterwards; check holds further tests
    // and is skipped when empty.
    std::vector<std::string> entries;
    std::function<void(const TemporaryFolder&)> check;
  };
  // This set-up writes "old" to target, and the writer cases use it directly as their set-up.
  const auto old = [](const TemporaryFolder& folder) { WriteBytes(folder.File("target"), "old"); };
  const std::vector<Case> cases = {
      {"a new file",
       [](const TemporaryFolder&) {},
       "target",
       {},
       ReplaceStep::None,
       {"target"},
       [](const TemporaryFolder& folder) { EXPECT_EQ(ReadBytes(folder.File("target")), "new"); }},
      {"an old file replaced, its permissions kept",
       [&](const TemporaryFolder& folder) {
         old(folder);
         // Owner read-write plus group read: the replaced file must end with exactly these
         // permissions.
         fs::permissions(folder.File("target"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       },
       "target",
       {},
       ReplaceStep::None,
       {"target"},
       [](const TemporaryFolder& folder) {
         EXPECT_EQ(ReadBytes(folder.File("target")), "new");
         EXPECT_EQ(fs::status(folder.File("target")).permissions(),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       }},
      {"a read-only target refused, the old file intact",
       [&](const TemporaryFolder& folder) {
         old(folder);
         // Without owner write, the replace fails at its Target step, and the listing shows that
         // no temporary file remains.
         fs::permissions(folder.File("target"), fs::perms::owner_read | fs::perms::group_read);
       },
       "target",
       {},
       ReplaceStep::Target,
       {"target"},
       [](const TemporaryFolder& folder) { EXPECT_EQ(ReadBytes(folder.File("target")), "old"); }},
      {"a link followed: the file it names replaced, the link kept",
       [&](const TemporaryFolder& folder) {
         old(folder);
         // A relative link resolves in the link's own folder. The listing proves the link itself
         // was not overwritten by a regular file.
         fs::create_symlink("target", folder.File("link"));
       },
       "link",
       {},
       ReplaceStep::None,
       {"link", "target"},
       [](const TemporaryFolder& folder) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.File("link"))));
         EXPECT_EQ(ReadBytes(folder.File("target")), "new");
       }},
      {"a link that leads nowhere refused",
       [](const TemporaryFolder& folder) { fs::create_symlink("missing/target", folder.File("link")); },
       "link",
       {},
       ReplaceStep::Target,
       {"link"},
       {}},
      {"a writer that fails leaves the old file",
       old,
       "target",
       [](const std::string& temporary) {
         // A writer that wrote part of its bytes and returned false fails the Temporary step. Its
         // half-written file must neither remain nor reach target.
         WriteBytes(temporary, "half");
         return false;
       },
       ReplaceStep::Temporary,
       {"target"},
       [](const TemporaryFolder& folder) { EXPECT_EQ(ReadBytes(folder.File("target")), "old"); }},
      {"a writer that makes the file itself",
       old,
       "target",
       [](const std::string& temporary) {
         WriteBytes(temporary, "made");
         return true;
       },
       ReplaceStep::None,
       {"target"},
       [](const TemporaryFolder& folder) { EXPECT_EQ(ReadBytes(folder.File("target")), "made"); }},
      {"a folder in the target's place: the rename fails",
       [](const TemporaryFolder& folder) {
         // A non-empty folder cannot be replaced by a file, so only the rename fails and the
         // folder's contents survive.
         fs::create_directory(folder.File("target"));
         WriteBytes(folder.File("target/inside"), "kept");
       },
       "target",
       {},
       ReplaceStep::Rename,
       {"target"},
       [](const TemporaryFolder& folder) { EXPECT_EQ(ReadBytes(folder.File("target/inside")), "kept"); }},
      {"no folder: nothing is made",
       [](const TemporaryFolder&) {},
       "missing/target",
       {},
       ReplaceStep::Temporary,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder;
    c.setUp(folder);
    const std::string path = folder.File(c.path);
    const files::ReplaceResult result =
        c.write ? files::ReplaceFileWith(path, c.write) : files::ReplaceFileWith(path, "new");
    EXPECT_EQ(result.failed, c.failed);
    EXPECT_EQ(static_cast<bool>(result), c.failed == ReplaceStep::None);
    EXPECT_EQ(FolderEntries(folder.path()), c.entries);
    if (c.check) c.check(folder);
  }
}

// An exception from the writer passes on, and the temporary file goes with it.
TEST(ReplaceFile, AWriterThatThrowsLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  WriteBytes(folder.File("target"), "old");
  // The explicit bool return type is needed: a lambda whose body only throws would otherwise
  // deduce void and not match a writer.
  EXPECT_THROW(files::ReplaceFileWith(folder.File("target"),
                                      [](const std::string& temporary) -> bool {
                                        WriteBytes(temporary, "half");
                                        throw std::runtime_error("disk full");
                                      }),
               std::runtime_error);
  EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"target"});
  EXPECT_EQ(ReadBytes(folder.File("target")), "old");
  // ReplaceFile, given bytes, reports failure as false when the target's folder is missing.
  EXPECT_FALSE(files::ReplaceFile(folder.File("missing/target"), "x"));
}

}  // namespace
