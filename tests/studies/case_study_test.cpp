// The case_study tool as the golden and reference checks run it: its exit status and
// the parts of what it prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_command.h"
#include "temporary_folder.h"

namespace {

struct Output {
  int status = -1;
  std::string text;
};

Output RunTool(const std::string& arguments, const std::string& errors = "/dev/null") {
  Output out;
  const std::string command = std::string(LIMNOVA_CASE_STUDY) + " " + arguments + " 2>'" + errors + "'";
  const testsupport::CommandOutput result = testsupport::RunCommand(command);
  out.text = result.text;
  out.status = result.status;
  return out;
}

std::string Data(const std::string& name) { return "'" + std::string(LIMNOVA_TEST_DATA) + "/" + name + "'"; }

TEST(CaseStudyTool, ExitStatusAndOutput) {
  const Output calibration = RunTool(Data("listings/chain.lvc") + " calibrate 1,2 segments 1,2,3");
  EXPECT_EQ(calibration.status, 0);
  EXPECT_NE(calibration.text.find("Calibrated Variable:CONSERVATIVE SUBST\nIter    Resid SS Coefficients...\n   1"),
            std::string::npos);
  EXPECT_NE(calibration.text.find("\nfactor,3,2,"), std::string::npos);
  EXPECT_NE(calibration.text.find("Global Calib. Coefficient:"), std::string::npos);

  const Output sensitivity = RunTool(Data("listings/chain.lvc") + " sensitivity");
  EXPECT_EQ(sensitivity.status, 0);
  EXPECT_NE(sensitivity.text.find("Predicted Concentrations (mg/m3) for:   CONSERVATIVE SUBST."), std::string::npos);
  EXPECT_NE(sensitivity.text.find("Observed:"), std::string::npos);

  EXPECT_EQ(RunTool(Data("engine/no_period.lvc") + " sensitivity").status, 1);
  EXPECT_EQ(RunTool(Data("listings/missing.lvc") + " sensitivity").status, 2);
  EXPECT_EQ(RunTool(Data("listings/chain.lvc") + " calibrate 7 global").status, 2);
  EXPECT_EQ(RunTool(Data("listings/chain.lvc") + " calibrate 2 global 1").status, 2);
}

// A single basin whose conservative substance comes in at 1e-24 with a CV of 2e38 and is
// observed with a CV of 3e38: every result of the run is finite, and the calibration
// listing's combined CV, the root of the two squared, is beyond a 32-bit real. The
// listing still completes, with that CV too wide for its column.
TEST(CaseStudyTool, ACombinedCvBeyondThe32BitRangeIsListed) {
  std::string bytes = testsupport::ReadBytes(std::string(LIMNOVA_TEST_DATA) + "/engine/one_segment.lvc");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"1,\"CONSERVATIVE SUBST.\",50,0.2",
                                                                     "1,\"CONSERVATIVE SUBST.\",1e-24,2e+38"},
                                 {"1,\"CONSERVATIVE SUBST\",0,0,1,0", "1,\"CONSERVATIVE SUBST\",1e-24,3e+38,1,0"}}) {
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
  }
  testsupport::TemporaryFolder folder;
  testsupport::WriteBytes(folder.File("overflow.lvc"), bytes);
  const std::string errors = folder.File("errors.txt");

  const Output calibration = RunTool("'" + folder.File("overflow.lvc") + "' calibrate 2 global", errors);
  EXPECT_EQ(calibration.status, 0);
  EXPECT_NE(calibration.text.find("\ncoefficient,2,"), std::string::npos) << calibration.text;
  // Predicted CV, observed CV and combined CV; the t ratio is 0.
  EXPECT_NE(calibration.text.find("  Lake                      1.00      0.00       0.0##########       0.0##########"
                                  "      0.00##########      0.00\n"),
            std::string::npos)
      << calibration.text;
  EXPECT_EQ(testsupport::ReadBytes(errors), "");
}

// A case that is a pipe, as from a process substitution "<(...)", is refused rather than
// waited on.
TEST(CaseStudyTool, APipeIsRefusedAtOnce) {
  const testsupport::PipeRun run = testsupport::RunToolOnPipe(LIMNOVA_CASE_STUDY, "case.lvc", "sensitivity");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "case_study: cannot read " + run.pipe + "\n");
}

// A study that ends on a failed run prints its box and the rows written before the run
// and exits with 1: on the default case the second scaled run, at 1e30 / 9, fails.
TEST(CaseStudyTool, AFailedRunPrintsItsBoxAndTheRowsBeforeIt) {
  const Output response = RunTool("'" + std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc' response 0 1 2 0 1e-30 1e30");
  EXPECT_EQ(response.status, 1);
  const std::string box = "message box: Load Response Not Completed: Run at Scale 1.1111112e+29 Failed\n";
  ASSERT_EQ(response.text.rfind(box, 0), 0u) << response.text;
  EXPECT_NE(response.text.find("Response to Scaled Tributary P Loads\n"), std::string::npos);
  const auto base = response.text.find("\n       Base:       180.5     20950.0");
  ASSERT_NE(base, std::string::npos) << response.text;
  std::istringstream rows(response.text.substr(base + 1));
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 2u) << response.text;
  EXPECT_EQ(lines[1].rfind("        0.00       180.5         0.0", 0), 0u) << lines[1];
}

// The batch on a one-segment case whose internal load sinks more P than a fifth of the
// inflow brings: every study fails on its first scaled run, and one box names all 24,
// the same at one thread and at four; nothing is collected.
TEST(CaseStudyTool, TheBatchNamesItsFailedStudiesInOneBox) {
  std::string bytes = testsupport::ReadBytes(std::string(LIMNOVA_TEST_DATA) + "/engine/one_segment.lvc");
  const std::string internal = "\n1,\"TOTAL P\",0,0\r";
  const auto at = bytes.find(internal);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, internal.size(), "\n1,\"TOTAL P\",-1,0\r");
  testsupport::TemporaryFolder folder;
  testsupport::WriteBytes(folder.File("sink.lvc"), bytes);

  std::string text[2];
  for (int i = 0; i < 2; ++i) {
    const testsupport::CommandOutput result =
        testsupport::RunCommand("LIMNOVA_THREADS=" + std::string(i == 0 ? "1 " : "4 ") + LIMNOVA_CASE_STUDY + " '" +
                                folder.File("sink.lvc") + "' metamodels 2>/dev/null");
    EXPECT_EQ(result.status, 1);
    text[i] = result.text;
  }
  EXPECT_EQ(text[1], text[0]);
  std::istringstream lines(text[0]);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "message box: Load Response Not Completed in 24 of 24 Studies:");
  int named = 0;
  while (std::getline(lines, line)) {
    EXPECT_NE(line.find(named % 2 == 0 ? ", Vary Inflow Concs: Run at Scale 0.2 Failed"
                                       : ", Vary Flows: Run at Scale 0.2 Failed"),
              std::string::npos)
        << line;
    ++named;
  }
  EXPECT_EQ(named, 24);
  EXPECT_EQ(text[0].find("TOTAL P MG/M3, Vary Inflow Concs"), text[0].find('\n') + 1);
}

}  // namespace
