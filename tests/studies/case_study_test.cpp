// The case_study tool as the golden and reference checks run it: its exit status and
// the parts of what it prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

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

}  // namespace
