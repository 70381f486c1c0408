// The default case that start-up reads from the program folder and runs at once.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "case/case_file.h"
#include "case/program.h"
#include "engine/run_driver.h"
#include "test_program.h"

using casemodel::Program;
using testsupport::TestProgram;

namespace {

const std::string DefaultCasePath = std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc";

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the default case the way start-up does; fails the test when it cannot.
void ReadDefaultCase(TestProgram& tp) {
  casemodel::readlvc(*tp, DefaultCasePath);
  ASSERT_EQ(tp->log.errorFlag, 0) << "cannot read " << DefaultCasePath;
  tp.host.Clear();
}

}  // namespace

TEST(DefaultCase, RunsWithoutAnyMessage) {
  TestProgram tp;
  ReadDefaultCase(tp);
  engine::RunModel(*tp);

  EXPECT_EQ(tp->log.errorFlag, 0);
  EXPECT_EQ(tp->resultsValid, 1);
  EXPECT_EQ(tp->log.messageCount, 0);
  EXPECT_EQ(tp->log.messageText, "");
  EXPECT_TRUE(tp.host.boxes.empty());
}

// Start-up shows every response of the default case, so none may be missing.
TEST(DefaultCase, EveryPredictionOfEverySegmentIsPositive) {
  TestProgram tp;
  ReadDefaultCase(tp);
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1);

  const Program& program = *tp;
  const int nseg = program.caseData.Nseg;
  ASSERT_GT(nseg, 1);
  ASSERT_GT(program.dictionary.Nvars, 0);
  for (int s = 1; s <= nseg + 1; ++s) {
    for (int v = 1; v <= program.dictionary.Nvars; ++v) {
      SCOPED_TRACE("segment " + std::to_string(s) + ", variable " + std::to_string(v));
      const double value = program.results.predicted[s][v];
      const double variance = program.results.predictedVariance[s][v];
      EXPECT_TRUE(std::isfinite(value));
      EXPECT_GT(value, 0.0);
      EXPECT_TRUE(std::isfinite(variance));
      EXPECT_GE(variance, 0.0);
    }
  }
}

// The default case is the showcase of the program: every balance and response is on,
// and listings go to the text window, which needs no other program.
TEST(DefaultCase, TurnsOnEveryBalanceAndResponse) {
  TestProgram tp;
  ReadDefaultCase(tp);
  const auto& options = tp->caseData.modelOptions;
  struct Expected {
    int option;
    bool on;
  };
  const Expected table[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {12, false}};
  for (const Expected& row : table) {
    SCOPED_TRACE("option " + std::to_string(row.option));
    EXPECT_EQ(options[row.option] > 0, row.on);
  }
  EXPECT_GT(tp->caseData.Ntrib, 0);
  EXPECT_GT(tp->caseData.Npipe, 0);
}

TEST(DefaultCase, WritesBackTheSameBytes) {
  TestProgram tp;
  ReadDefaultCase(tp);
  const std::string original = ReadFileBytes(DefaultCasePath);
  ASSERT_FALSE(original.empty());

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("limnova_default_case_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string copy = (folder / "Default.lvc").string();
  ASSERT_TRUE(casemodel::WriteCaseFile(*tp, copy));
  const std::string written = ReadFileBytes(copy);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(written, original);
}
