#include "case/helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace casemodel;

TEST(Helpers, MaxMinSafeDivide) {
  EXPECT_EQ(Max(1, 2), 2);
  EXPECT_EQ(Max(2, 1), 2);
  EXPECT_EQ(Min(1, 2), 1);
  EXPECT_EQ(Min(2, 1), 1);
  // Equal values give the first argument: visible with signed zeros.
  EXPECT_TRUE(std::signbit(Max(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(Min(0.0, -0.0)));  // and Min gives the second
  EXPECT_EQ(SafeDivide(3, 0), 0);
  EXPECT_EQ(SafeDivide(3, 2), 1.5);
}

TEST(Helpers, PathParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* file;
    const char* base;
  };
  const std::vector<Case> cases = {
      {"/home/user/lakes/erie.lvc", "/home/user/lakes", "erie.lvc", "erie"},
      {"/data/case.v2.lvc", "/data", "case.v2.lvc", "case"},
      {"plain.lvc", "", "", "plain"},
      {"/data/noext", "/data", "noext", "noext"},
      {"/data/", "/data", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFolder(c.path), c.folder);
    EXPECT_EQ(GetFileName(c.path), c.file);
    EXPECT_EQ(GetBaseName(c.path), c.base);
  }
}

TEST(Helpers, FileExists) {
  const auto dir = std::filesystem::temp_directory_path() / "limnova_helpers_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "present.lvc";
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileExists(file.string()));
  EXPECT_FALSE(FileExists((dir / "absent.lvc").string()));
  EXPECT_FALSE(FileExists(dir.string()));  // a folder is not a file
  EXPECT_FALSE(FileExists(""));
  std::filesystem::remove_all(dir);
}

TEST(Helpers, FormatRight) {
  struct Case {
    double value;
    const char* format;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {1.5, "######.0000", "     1.5000"},
      {12.0, "####", "  12"},
      {123456.0, "####", "123456"},  // wider than the format: unpadded
      {3.14159, " ####.00", "    3.14"},
      {2.375, " ####.00", "    2.38"},  // half away from zero
      {-2.5, "####", "  -3"},
      {0.25, " ####.00", "     .25"},  // "#" shows no insignificant zero
      {1234567.25, "######.0000", "1234567.2500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRight(c.value, c.format), c.expected) << c.value << " " << c.format;
  }
}

TEST(Helpers, IsValidCaseFileName) {
  EXPECT_TRUE(IsValidCaseFileName("/cases/lake.lvc"));
  EXPECT_TRUE(IsValidCaseFileName("/cases/Lake.LvC.bak"));
  EXPECT_FALSE(IsValidCaseFileName(""));
  EXPECT_FALSE(IsValidCaseFileName("/cases/*.lvc"));
  EXPECT_FALSE(IsValidCaseFileName("/cases/lake.txt"));
}

TEST(Helpers, FindFileNoCase) {
  // A folder of its own: other test programs may run at the same time.
  const auto dir =
      std::filesystem::temp_directory_path() / ("limnova_find_no_case_" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir / "Sub.lvc");
  for (const char* name : {"Default.lvc", "LIMN.xlsx", "limn.XLSX", "convert.EXE"}) std::ofstream(dir / name) << "x";
  std::filesystem::create_symlink(dir / "missing", dir / "Broken.lvc");
  const std::string folder = dir.string() + "/";

  struct Case {
    std::string name;
    std::string found;  // the real name on disk, "" for none
  };
  const std::vector<Case> cases = {
      {"Default.lvc", "Default.lvc"},  // exact
      {"DEFAULT.LVC", "Default.lvc"},
      {"default.lvc", "Default.lvc"},
      {"convert.exe", "convert.EXE"},
      {"limn.XLSX", "limn.XLSX"},  // exact wins over the other spelling
      {"LIMN.xlsx", "LIMN.xlsx"},
      {"Limn.xlsx", "LIMN.xlsx"},  // two candidates: the first in byte order
      {"sub.lvc", ""},             // a folder is no file
      {"broken.lvc", ""},          // nor a link to nothing
      {"Default", ""},
      {"", ""},
      {"../" + dir.filename().string() + "/Default.lvc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindFileNoCase(folder, c.name), c.found.empty() ? std::string() : folder + c.found);
  }
  EXPECT_EQ(FindFileNoCase(folder + "absent/", "Default.lvc"), "");
  std::filesystem::remove_all(dir);
}

// The dialogs propose the user's home in place of the program folder, however the two
// are spelled, and any other case folder as it is.
TEST(Helpers, DialogFolderProposesTheHomeForTheProgramFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "limnova_dialog_folder_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "program");
  std::filesystem::create_directories(dir / "cases");
  const std::string program = (dir / "program").string();
  const std::string cases = (dir / "cases").string();
  const char* saved = std::getenv("HOME");
  const std::string oldHome = saved ? saved : "";
  setenv("HOME", "/home/someone", 1);

  struct Case {
    std::string caseFolder;
    std::string root;
    std::string proposed;
  };
  const std::vector<Case> cases_ = {
      {program, program + "/", "/home/someone"},
      {program + "/", program + "/", "/home/someone"},
      {cases + "/../program", program + "/", "/home/someone"},
      {cases, program + "/", cases},
      {"", program + "/", ""},  // no case folder: the dialog's own choice
      {cases, "", cases},
  };
  for (const Case& c : cases_) {
    SCOPED_TRACE(c.caseFolder + " in " + c.root);
    EXPECT_EQ(DialogFolder(c.caseFolder, c.root), c.proposed);
  }
  unsetenv("HOME");
  EXPECT_EQ(DialogFolder(program, program + "/"), program);  // no home to propose

  if (saved) setenv("HOME", oldHome.c_str(), 1);
  std::filesystem::remove_all(dir);
}
