#pragma once
// Files the tests write go to a folder of their own process, removed at exit, so test
// runs of several build trees at once do not share them; file names stay as given.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace sheets {

struct TempFolder {
  std::string path;
  TempFolder() : path(testing::TempDir() + "limnova_sheets_" + std::to_string(getpid()) + "/") {
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline std::string TempPath(const std::string& name) {
  static TempFolder folder;
  return folder.path + name;
}

}  // namespace sheets
