// The case_study tool as the golden and reference checks run it: its exit status and
// the parts of what it prints.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Output {
  int status = -1;
  std::string text;
};

Output RunTool(const std::string& arguments) {
  Output out;
  const std::string command = std::string(LIMNOVA_CASE_STUDY) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int raw = pclose(pipe);
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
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

}  // namespace
