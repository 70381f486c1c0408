// End to end through the case_results program: a fixture case file in, CSV out.
// Expected values are worked out in closed form for these small cases.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_command.h"

namespace {

struct Row {
  double predicted = 0, predictedCv = 0, observed = 0, observedCv = 0;
};

struct Output {
  int status = -1;
  std::string header;
  std::map<std::pair<int, int>, Row> rows;  // (segment, variable)
  std::map<int, double> outflow;
  std::vector<std::string> messages;
};

Output RunCaseResults(const std::string& caseFile) {
  Output out;
  const std::string command = std::string(LIMNOVA_CASE_RESULTS) + " '" + caseFile + "' 2>/dev/null";
  const testsupport::CommandOutput result = testsupport::RunCommand(command);
  const std::string& text = result.text;
  out.status = result.status;

  std::istringstream lines(text);
  std::getline(lines, out.header);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("message,", 0) == 0) {
      out.messages.push_back(line.substr(8));
    } else if (line.rfind("outflow,", 0) == 0) {
      int s = 0;
      double q = 0;
      std::sscanf(line.c_str(), "outflow,%d,%lf", &s, &q);
      out.outflow[s] = q;
    } else {
      int s = 0, v = 0;
      Row r;
      if (std::sscanf(line.c_str(), "%d,%d,%lf,%lf,%lf,%lf", &s, &v, &r.predicted, &r.predictedCv, &r.observed,
                      &r.observedCv) == 6) {
        out.rows[{s, v}] = r;
      }
    }
  }
  return out;
}

std::string Fixture(const char* name) { return std::string(LIMNOVA_TEST_DATA) + "/engine/" + name; }

// Total P of one fully mixed segment with second-order settling k V C^2 and
// outflow Q: W = Q C + k V C^2, so C = (sqrt(Q^2 + 4 k V W) - Q) / (2 k V).
double SecondOrderConc(double q, double w, double kv) { return (std::sqrt(q * q + 4 * kv * w) - q) / (2 * kv); }

}  // namespace

// One segment, 1 km2 x 5 m, inflow 10 hm3/yr (CV 0.1) at conservative 50 (CV
// 0.2) and total P 100 (CV 0.2); P settles at 0.1 x the P coefficient (1, CV
// 0.45) x V x C^2. Observed total P 60 (CV 0.1).
TEST(CaseResults, OneSegmentPredictionsAndCvs) {
  const Output out = RunCaseResults(Fixture("one_segment.lvc"));
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.header, "segment,variable,predicted,predicted_cv,observed,observed_cv");
  EXPECT_EQ(out.rows.size(), 2u * 28u);
  EXPECT_EQ(out.outflow.size(), 1u);
  EXPECT_DOUBLE_EQ(out.outflow.at(1), 10);
  EXPECT_TRUE(out.messages.empty());

  // Conservative: c = C Q / Q, its CV that of the inflow concentration.
  for (int s : {1, 2}) {
    EXPECT_NEAR(out.rows.at({s, 1}).predicted, 50, 1e-4);
    EXPECT_NEAR(out.rows.at({s, 1}).predictedCv, 0.2, 1e-5);
  }

  // Total P and its CV by forward differences over the three uncertain inputs
  // it depends on, each raised by the 32-bit factor 1.03.
  const double up = 1.03f;
  const double c0 = SecondOrderConc(10, 1000, 0.5);
  const double byK = (SecondOrderConc(10, 1000, 0.5 * up) - c0) / (up - 1) * 0.45;
  const double byConc = (SecondOrderConc(10, 1000 * up, 0.5) - c0) / (100 * up - 100) * 0.2 * 100;
  const double q1 = static_cast<float>(10 * up);
  const double byFlow = (SecondOrderConc(q1, 100 * q1, 0.5) - c0) / (q1 - 10) * 0.1 * 10;
  const double cv = std::sqrt(byK * byK + byConc * byConc + byFlow * byFlow) / c0;
  EXPECT_NEAR(out.rows.at({1, 2}).predicted, c0, 1e-4 * c0);
  EXPECT_NEAR(out.rows.at({1, 2}).predictedCv / cv, 1, 1e-3);
  EXPECT_NEAR(out.rows.at({2, 2}).predictedCv / cv, 1, 1e-3);

  // Observed: the input with its CV; the derived trophic index 14.42 ln P +
  // 4.15 with the CV of its forward difference over P.
  EXPECT_DOUBLE_EQ(out.rows.at({1, 2}).observed, 60);
  EXPECT_NEAR(out.rows.at({1, 2}).observedCv, 0.1, 1e-7);
  const double tsi = 14.42 * std::log(60.0) + 4.15;
  const double tsiCv = 14.42 * std::log(static_cast<float>(60 * up) / 60.0) / (60 * up - 60) * 0.1 * 60 / tsi;
  EXPECT_NEAR(out.rows.at({1, 26}).observed, tsi, 1e-4);
  EXPECT_NEAR(out.rows.at({1, 26}).observedCv / tsiCv, 1, 1e-3);
  // No prediction, no CV.
  EXPECT_EQ(out.rows.at({1, 4}).predicted, 0);
  EXPECT_EQ(out.rows.at({1, 4}).predictedCv, 0);
}

// Upper: 10 hm3/yr at 60 -> 60. Lower: that plus 5 hm3/yr of clean water ->
// 40. The whole water body is area-weighted: (60 x 1 + 40 x 2) / 3. Every
// concentration scales with the one uncertain input, so every CV is 0.2.
TEST(CaseResults, TwoSegmentChain) {
  const Output out = RunCaseResults(Fixture("two_segments.lvc"));
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.rows.size(), 3u * 28u);
  EXPECT_DOUBLE_EQ(out.outflow.at(1), 10);
  EXPECT_DOUBLE_EQ(out.outflow.at(2), 15);
  const double expected[] = {0, 60, 40, 140.0 / 3};
  for (int s = 1; s <= 3; ++s) {
    EXPECT_NEAR(out.rows.at({s, 1}).predicted, expected[s], 1e-4) << s;
    EXPECT_NEAR(out.rows.at({s, 1}).predictedCv, 0.2, 1e-5) << s;
  }
}

TEST(CaseResults, FailedRunAndUnreadableFiles) {
  const Output failed = RunCaseResults(Fixture("no_period.lvc"));
  EXPECT_EQ(failed.status, 1);
  ASSERT_FALSE(failed.messages.empty());
  EXPECT_EQ(failed.messages.front(), "Invalid Averaging Period = 0");
  EXPECT_EQ(failed.messages.back(), "Fatal Errors Occurred...");

  EXPECT_EQ(RunCaseResults(Fixture("truncated.lvc")).status, 2);
  EXPECT_EQ(RunCaseResults(Fixture("missing.lvc")).status, 2);

  // A pipe, as from a process substitution "<(...)", is refused rather than waited on.
  for (const char* name : {"pipe.lvc", "pipe.xlsx"}) {
    const testsupport::PipeRun pipe = testsupport::RunToolOnPipe(LIMNOVA_CASE_RESULTS, name);
    EXPECT_EQ(pipe.status, 2) << name;
    EXPECT_EQ(pipe.errors,
              "case_results: cannot read " + pipe.pipe + "\nNot a regular file (a folder, a pipe or a device)\n")
        << name;
  }
}
