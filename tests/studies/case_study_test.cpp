// The case_study tool as the golden and reference checks run it: its exit status and
// the parts of what it prints.

#include <gtest/gtest.h>

#include <algorithm>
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

// Every failed study and every run whose error analysis failed says why, in the tools'
// output, with exit status 1 and the same at every thread count. Each case is a small
// edit of a test case: the sensitivity analysis's grid point whose solution fails; a
// response study whose listed load, summed over a tributary on segment 0 that the
// model ignores, is beyond a 32-bit real in its base run or at its ninth scale; the
// batch whose every study ends so, said once at its end and in no box before; and runs
// whose error analysis raises an input past the 32-bit range by its 3 %.
TEST(CaseStudyTool, EveryFailedStudyAndRunSaysWhy) {
  using Edits = std::vector<std::pair<std::string, std::string>>;
  const Edits pSensitiveToFactors = {{"\n2,\"PHOSPHORUS BALANCE\",1\r", "\n2,\"PHOSPHORUS BALANCE\",3\r"},
                                     {"\n7,\"PHOSPHORUS CALIBRATION\",0\r", "\n7,\"PHOSPHORUS CALIBRATION\",1\r"},
                                     {"\n2,\"TOTAL P MG/M3\",0,0,1,0\r", "\n2,\"TOTAL P MG/M3\",0,0,1e38,0\r"}};
  const auto unlistedTributary = [](const std::string& flow) {
    return Edits{
        {"\n6,\"Water Supply Intake\",4,4,0,12,0.05,0\r", "\n6,\"Water Supply Intake\",0,1,0," + flow + ",0.05,0\r"},
        {"\n6,\"TOTAL P\",0,0\r", "\n6,\"TOTAL P\",100,0.2\r"}};
  };
  const auto observed = [](const std::string& variable) {
    return Edits{{"\n2,\"" + variable + "\",0,0,1,0\r", "\n2,\"" + variable + "\",3.4e38,0.1,1,0\r"}};
  };
  const std::string chainWarnings =
      "message,Warning: No Flow for Trib 3\nmessage,Warning: Segment Code = 0 for Trib 5 - Data Ignored\n";
  const std::string batchNames[] = {
      "TOTAL P MG/M3",    "CHL-A MG/M3",      "SECCHI M",         "FREQ(CHL-a>10) %", "FREQ(CHL-a>20) %",
      "FREQ(CHL-a>30) %", "FREQ(CHL-a>40) %", "FREQ(CHL-a>50) %", "FREQ(CHL-a>60) %", "TSI-P",
      "TSI-CHLA",         "TSI-SEC"};
  std::string batchBox = "message box: Load Response Not Completed in 24 of 24 Studies:\n";
  for (const std::string& name : batchNames) {
    for (const char* method : {"Vary Inflow Concs", "Vary Flows"}) {
      batchBox += name + ", " + method + ": P Load Beyond Listing Range in Base Run\n";
    }
  }
  enum class Tool { Study, Results };
  const struct {
    const char* name;
    Tool tool;
    const char* file;  // under the test data, or "" for the default case
    Edits edits;
    const char* arguments;
    std::string expected;  // case_study: what it prints before any listing; case_results: its messages
    bool listed;           // a listing follows
  } cases[] = {
      {"sensitivity", Tool::Study, "listings/chain.lvc", pSensitiveToFactors, "sensitivity",
       "message box: Sensitivity Analysis Not Completed: Run for TOTAL P at Subst. Coef Multiplier 2, Disp. Coef "
       "Multiplier 0.25 Failed\n",
       false},
      {"response, base run", Tool::Study, "", unlistedTributary("1e37"), "response 0 1 2 0 0.2 2",
       "message box: Load Response Not Completed: P Load Beyond Listing Range in Base Run\n", true},
      {"response, scaled run", Tool::Study, "", unlistedTributary("2e36"), "response 0 1 2 0 0.2 2",
       "message box: Load Response Not Completed: P Load Beyond Listing Range in Run at Scale 1.8000001\n", true},
      {"batch", Tool::Study, "", unlistedTributary("1e37"), "metamodels", batchBox, false},
      {"observed chl-a", Tool::Results, "engine/two_segments.lvc", observed("CHL-A MG/M3"), "",
       "message,Invalid Error Analysis: Rerun Failed with Observed Chl-a Raised 3% in Segment 2 (Invalid Response: "
       "Observed Value Not a Finite Number for CHL-A MG/M3, Segment 2)\nmessage,Fatal Errors Occurred...\n",
       false},
      {"observed conservative substance", Tool::Results, "engine/two_segments.lvc", observed("CONSERVATIVE SUBST"), "",
       "message,Invalid Error Analysis: Rerun Failed with Observed Conserv. Raised 3% in Segment 2 (Invalid "
       "Response: Observed Value Not a Finite Number for CONSERVATIVE SUBST, Segment 2)\nmessage,Fatal Errors "
       "Occurred...\n",
       false},
      {"hypolimnetic thickness",
       Tool::Results,
       "listings/chain.lvc",
       {{"\n2,\"Mid Basin\",3,1,3.5,7,4,6,0.12,3,", "\n2,\"Mid Basin\",3,1,3.5,7,4,6,0.12,3.4e38,"}},
       "",
       chainWarnings +
           "message,Invalid Error Analysis: Rerun Failed with Hypol. Depth Raised 3% in Segment 2 (Invalid Response: "
           "Value Not a Finite Number in Segment 2)\nmessage,Fatal Errors Occurred...\n",
       false},
      {"a model coefficient",
       Tool::Results,
       "listings/chain.lvc",
       {{"\n7,\"PHOSPHORUS CALIBRATION\",0\r", "\n7,\"PHOSPHORUS CALIBRATION\",2\r"},
        {"\n2,\"TOTAL P MG/M3\",0,0,1,0\r", "\n2,\"TOTAL P MG/M3\",0,0,1e30,0\r"}},
       "",
       chainWarnings +
           "message,Invalid Error Analysis: Rerun Failed with Model Coefficient Dispersion Rate Raised 3% (Maximum "
           "Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL P)\nmessage,Fatal Errors Occurred...\n",
       false},
      // Twelve segments: enough for the analysis to time its first reruns for the pipeline.
      // In a release build they are too quick to gain from threads and go on serially; a
      // slower build may pipeline them on idle CPUs. The one that fails comes after the
      // timed ones.
      {"hypolimnetic thickness, twelve segments",
       Tool::Results,
       "studies/mid.lvc",
       {{"\n11,\"Segment 11\",5,3,3,8,3.5,3.5,0.1,2,", "\n11,\"Segment 11\",5,3,3,8,3.5,3.5,0.1,3.4e38,"}},
       "",
       "message,Invalid Error Analysis: Rerun Failed with Hypol. Depth Raised 3% in Segment 11 (Invalid Response: "
       "Value Not a Finite Number in Segment 11)\nmessage,Fatal Errors Occurred...\n",
       false},
  };
  testsupport::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source =
        *c.file ? std::string(LIMNOVA_TEST_DATA) + "/" + c.file : std::string(LIMNOVA_PROGRAM_DIR) + "/Default.lvc";
    std::string bytes = testsupport::ReadBytes(source);
    for (const auto& [from, to] : c.edits) {
      const auto at = bytes.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from;
      bytes.replace(at, from.size(), to);
    }
    const std::string path = folder.File("failing.lvc");
    testsupport::WriteBytes(path, bytes);
    const std::string tool = c.tool == Tool::Study ? LIMNOVA_CASE_STUDY : LIMNOVA_CASE_RESULTS;
    std::string first;
    for (const char* threads : {"", "1", "2", "3", "4"}) {
      SCOPED_TRACE(*threads ? threads : "default threads");
      const std::string environment = *threads ? std::string("LIMNOVA_THREADS=") + threads : "-u LIMNOVA_THREADS";
      const testsupport::CommandOutput out = testsupport::RunCommand("env " + environment + " " + tool + " '" + path +
                                                                     "' " + c.arguments + " 2>/dev/null");
      EXPECT_EQ(out.status, 1) << out.text;
      if (!*threads) first = out.text;
      EXPECT_EQ(out.text, first);
    }
    if (c.tool == Tool::Results) {
      std::istringstream lines(first);
      std::string messages;
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("message,", 0) == 0) messages += line + "\n";
      }
      EXPECT_EQ(messages, c.expected);
      continue;
    }
    if (c.listed) {
      EXPECT_EQ(first.substr(0, c.expected.size()), c.expected);
      // The listing follows at once, under the case's title.
      EXPECT_EQ(first.substr(std::min(first.size(), c.expected.size()), 16), "Kestrel Valley R") << first;
    } else {
      EXPECT_EQ(first, c.expected);
    }
    // One box, the first thing printed: in the batch none comes before its end box.
    EXPECT_EQ(first.find("message box:", 1), std::string::npos) << first;
  }
}

}  // namespace
