#include "studies/load_response.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/availability.h"
#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "studies/calibration_state.h"
#include "study_case.h"
#include "test_program.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;
using studies::ResponseChoices;

ResponseChoices Choose(int tributary, int segment, int variable, int method, std::optional<float> low,
                       std::optional<float> high) {
  ResponseChoices choices;
  choices.tributary = tributary;
  choices.segment = segment;
  choices.variable = variable;
  choices.method = method;
  choices.low = low;
  choices.high = high;
  return choices;
}

// The study case run with its error analysis on the installed template, and a picture
// maker that counts its calls.
struct Study {
  testsupport::TestProgram tp;
  int draws = 0;
  std::vector<int> warningsWhileDrawn;
  std::vector<std::string> statuses;

  explicit Study(int phosphorusModel = 1) {
    listingtest::LinkInstalledTemplate(*tp);
    studytest::BuildStudyCase(*tp);
    tp->caseData.modelOptions[ErrorAnalysisOption] = AllInputs;
    tp->caseData.modelOptions[PhosphorusOption] = static_cast<Int>(phosphorusModel);
    tp->caseData.modelOptions[OutputDestinationOption] = ExcelWorkbook;
  }
  void Solve() {
    studytest::RunValid(*tp);
    tp.host.Clear();
  }

  listings::DrawPicture Draw() {
    return [this](const sheets::Chart&) {
      ++draws;
      warningsWhileDrawn.push_back(tp->log.showWarnings);
      listings::ChartPicture picture;
      picture.bytes = {0x89, 'P', 'N', 'G'};
      picture.widthPoints = 300;
      picture.heightPoints = 200;
      return picture;
    };
  }
  studies::StatusText Status() {
    return [this](const std::string& text) { statuses.push_back(text); };
  }
  bool Run(const ResponseChoices& choices) { return studies::RunLoadResponse(*tp, choices, Draw(), Status()); }
  bool Study_(const ResponseChoices& choices, studies::StudyCaller caller) {
    return studies::RunResponseStudy(*tp, choices, Draw(), Status(), caller);
  }

  sheets::Worksheet& Sheet() { return *workbook::TemplateWorkbook(*tp)->Sheet("Load Response"); }
  sheets::Range Cell(const std::string& address) { return Sheet().Range(address); }
  // Column c (0 = A) of the row of run r (sheet row 10 + r).
  double At(int run, int column) { return Sheet().Cells(10 + run, 1 + column).AsReal(); }
  int WholeBody() const { return tp.program->caseData.Nseg + 1; }
};

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The scales of runs 1..10 worked out by hand: low, then nine equal steps of
// (high - low) / 9 up to high (0.5 to 1.5: steps of 1/9; 0 to 3: steps of 1/3).
TEST(ResponseScale, TenEqualStepsFromLowToHigh) {
  const struct {
    float low, high;
    double scales[10];
  } cases[] = {
      {0.2f, 2.0f, {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0}},
      {0.5f, 1.5f, {0.5, 0.6111111, 0.7222222, 0.8333333, 0.9444444, 1.0555556, 1.1666667, 1.2777778, 1.3888889, 1.5}},
      {0.0f, 3.0f, {0.0, 0.3333333, 0.6666667, 1.0, 1.3333333, 1.6666667, 2.0, 2.3333333, 2.6666667, 3.0}},
      {0.7f, 0.7f, {0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7}},
      {1.0f, 10.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
    EXPECT_EQ(studies::ResponseScale(c.low, c.high, 0), 1.0f);
    EXPECT_EQ(studies::ResponseScale(c.low, c.high, 1), c.low);
    for (int r = 1; r <= 10; ++r) {
      EXPECT_NEAR(studies::ResponseScale(c.low, c.high, r), c.scales[r - 1], 1e-6) << r;
    }
  }
}

TEST(ScaleValue, OnlyNumbersThatFit32Bits) {
  EXPECT_EQ(studies::ScaleValue(0.25), 0.25f);
  EXPECT_EQ(studies::ScaleValue(std::nullopt), std::nullopt);
  EXPECT_EQ(studies::ScaleValue(1e39), std::nullopt);
  EXPECT_EQ(studies::ScaleValue(3.4028235e38), std::numeric_limits<float>::max());  // rounds to it
  EXPECT_EQ(studies::ScaleValue(3.4028236e38), std::nullopt);
  EXPECT_EQ(studies::ScaleValue(std::nan("")), std::nullopt);
}

TEST(ListEntries, NumberedTributariesAndSegmentsAndTheWholeBody) {
  Study s;
  s.Solve();
  EXPECT_EQ(studies::TributaryEntry(*s.tp, 0), "All");
  EXPECT_EQ(studies::TributaryEntry(*s.tp, 2), "02 East Creek");
  EXPECT_EQ(studies::SegmentEntry(*s.tp, 1), "01 Upper");
  EXPECT_EQ(studies::SegmentEntry(*s.tp, 4), "Area-Wtd Mean");
}

// The sheet's cells and formats, and the base row holds the restored case's results.
TEST(RunLoadResponse, ListsTheBaseRunAndTenScaledRuns) {
  Study s;
  s.Solve();
  ASSERT_TRUE(s.Run(Choose(0, s.WholeBody(), TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f)));
  EXPECT_EQ(s.tp->log.errorFlag, 0);
  EXPECT_EQ(s.tp->resultsValid, 1);
  EXPECT_EQ(s.statuses, (std::vector<std::string>{"Running...", "Ready"}));

  const std::string& name = s.tp->dictionary.variableNames[TotalPConc];
  EXPECT_EQ(s.Cell("A3").AsText(), "Response to Scaled Tributary P Loads");
  EXPECT_EQ(s.Cell("B4").AsText(), "All");
  EXPECT_EQ(s.Cell("B5").AsText(), "Area-Wtd Mean");
  EXPECT_EQ(s.Cell("B6").AsText(), name);
  EXPECT_EQ(s.Cell("E8").AsText(), " " + name);
  EXPECT_EQ(s.Cell("E8").Alignment(), sheets::HorizontalAlignment::Left);
  EXPECT_EQ(s.Cell("A10").AsText(), "Base:");
  EXPECT_EQ(s.Cell("A10").Alignment(), sheets::HorizontalAlignment::Right);
  EXPECT_TRUE(s.Cell("A21").IsEmpty());

  const char* formats[] = {"0.00", "0.0", "0.0", "0.0", "0.0", "0.00", "0.0", "0.0"};
  for (int r = 0; r <= 10; ++r) {
    for (int c = 0; c < 8; ++c) EXPECT_EQ(s.Sheet().Cells(10 + r, 1 + c).NumberFormat(), formats[c]) << r << "," << c;
  }
  for (int r = 1; r <= 10; ++r) EXPECT_NEAR(s.At(r, 0), 0.2 * r, 1e-6);

  const ModelResults& results = s.tp->results;
  const double P = results.predicted[s.WholeBody()][TotalPConc];
  const double cv = static_cast<float>(std::sqrt(results.predictedVariance[s.WholeBody()][TotalPConc]) / P);
  ASSERT_GT(cv, 0);
  EXPECT_FLOAT_EQ(s.At(0, 1), 65);
  EXPECT_FLOAT_EQ(s.At(0, 2), 40 * 120 + 25 * 80);
  EXPECT_FLOAT_EQ(s.At(0, 3), (40 * 120 + 25 * 80) / 65.0);
  EXPECT_FLOAT_EQ(s.At(0, 4), P);
  EXPECT_FLOAT_EQ(s.At(0, 5), cv);
  EXPECT_FLOAT_EQ(s.At(0, 6), P / (1 + cv));
  EXPECT_FLOAT_EQ(s.At(0, 7), P * (1 + cv));
}

// Only the chosen tributary is scaled, and Q and W sum it alone: every row equals a
// checked run of the case with those fields scaled by hand.
TEST(RunLoadResponse, ScalesTheChosenTributaryOrAll) {
  const struct {
    int tributary, method;
  } cases[] = {
      {0, studies::VaryInflowConcs}, {1, studies::VaryInflowConcs}, {2, studies::VaryFlows}, {0, studies::VaryFlows}};
  for (const auto& c : cases) {
    SCOPED_TRACE("tributary " + std::to_string(c.tributary) + " method " + std::to_string(c.method));
    Study s;
    s.Solve();
    const int segment = 2;
    ASSERT_TRUE(s.Run(Choose(c.tributary, segment, ChlorophyllA, c.method, 0.5f, 1.4f)));
    EXPECT_EQ(s.Cell("B4").AsText(), studies::TributaryEntry(*s.tp, c.tributary));
    EXPECT_EQ(s.Cell("B5").AsText(), "02 Middle");

    // 0.5 to 1.4 in steps of 0.1: runs 1, 4 and 10 scale by 0.5, 0.8 and 1.4.
    const struct {
      int run;
      float scale;
    } runs[] = {{1, 0.5f}, {4, 0.8f}, {10, 1.4f}};
    for (const auto& [r, scale] : runs) {
      Study reference;
      double q = 0;
      double w = 0;
      for (int t = 1; t <= 2; ++t) {
        Tributary& trib = reference.tp->caseData.tributaries[t];
        const bool chosen = c.tributary == 0 || c.tributary == t;
        if (chosen && c.method == studies::VaryInflowConcs) {
          trib.inflowConc[TotalP].mean = static_cast<float>(static_cast<double>(scale) * trib.inflowConc[TotalP].mean);
          trib.inflowConc[OrthoP].mean = static_cast<float>(static_cast<double>(scale) * trib.inflowConc[OrthoP].mean);
        } else if (chosen) {
          trib.flow.mean = static_cast<float>(static_cast<double>(scale) * trib.flow.mean);
        }
        if (chosen) {
          q += trib.flow.mean;
          w += static_cast<double>(trib.flow.mean) * trib.inflowConc[TotalP].mean;
        }
      }
      studytest::RunValid(*reference.tp);
      const double P = reference.tp->results.predicted[segment][ChlorophyllA];
      EXPECT_FLOAT_EQ(s.At(r, 1), q) << r;
      EXPECT_FLOAT_EQ(s.At(r, 2), w) << r;
      EXPECT_NEAR(s.At(r, 4), P, 1e-4 * P) << r;
    }
  }
}

TEST(RunLoadResponse, LowEqualToHighRepeatsOneResult) {
  Study s;
  s.Solve();
  ASSERT_TRUE(s.Run(Choose(0, 3, TotalPConc, studies::VaryInflowConcs, 0.6f, 0.6f)));
  const double tolerance = s.tp->dictionary.tolerance;
  for (int r = 2; r <= 10; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_NEAR(s.At(r, c), s.At(1, c), 10 * tolerance * std::fabs(s.At(1, c))) << r << "," << c;
    }
  }
  EXPECT_FLOAT_EQ(s.At(1, 0), 0.6f);
}

TEST(RunLoadResponse, VaryFlowsKeepsTheInflowConcentration) {
  Study s;
  s.Solve();
  ASSERT_TRUE(s.Run(Choose(0, s.WholeBody(), TotalPConc, studies::VaryFlows, 0.2f, 2.0f)));
  const double conc = s.At(0, 3);
  for (int r = 1; r <= 10; ++r) {
    const double scale = 0.2 * r;  // 0.2 to 2.0 in steps of 0.2
    EXPECT_NEAR(s.At(r, 3), conc, 4 * conc * 1.2e-7) << r;
    EXPECT_NEAR(s.At(r, 1), scale * 65, 1e-6 * 65 * scale) << r;
    EXPECT_NEAR(s.At(r, 2), scale * 6800, 1e-6 * 6800 * scale) << r;
  }
}

// With a first-order sedimentation that does not depend on the load, no atmospheric or
// internal P and every tributary's concentrations scaled, P follows the load.
class LinearPhosphorus : public ::testing::TestWithParam<int> {};

TEST_P(LinearPhosphorus, PredictionIsProportionalToTheScale) {
  Study s(GetParam());
  s.tp->caseData.atmosLoads[TotalP] = {};
  s.tp->caseData.atmosLoads[OrthoP] = {};
  s.Solve();
  for (int segment = 1; segment <= s.WholeBody(); ++segment) {
    SCOPED_TRACE(segment);
    ASSERT_TRUE(s.Run(Choose(0, segment, TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f)));
    const double base = s.At(0, 4);
    ASSERT_GT(base, 0);
    for (int r = 1; r <= 10; ++r) {
      const double scale = 0.2 * r;  // 0.2 to 2.0 in steps of 0.2
      EXPECT_NEAR(s.At(r, 4), scale * base, 1e-5 * scale * base) << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, LinearPhosphorus, ::testing::Values(5, 6, 7));

// The scaled fields, derived ones included, go back bit for bit after a study, and after
// one whose scaled run fails (a scale that overflows the loads).
TEST(RunLoadResponse, TheCaseComesBackBitForBit) {
  const struct {
    int tributary, method;
    float low, high;
    bool completes;
  } cases[] = {
      {0, studies::VaryInflowConcs, 0.3f, 1.7f, true},
      {1, studies::VaryFlows, 0.3f, 1.7f, true},
      {0, studies::VaryInflowConcs, 1e38f, 1e38f, false},
      {2, studies::VaryFlows, 1e38f, 1e38f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("tributary " + std::to_string(c.tributary) + " method " + std::to_string(c.method));
    Study s;
    s.Solve();
    const CaseData before = s.tp->caseData;
    EXPECT_EQ(s.Run(Choose(c.tributary, 1, TotalPConc, c.method, c.low, c.high)), c.completes);
    EXPECT_EQ(s.tp->caseData, before);
    for (int t = 1; t <= 2; ++t) {
      const Tributary& now = s.tp->caseData.tributaries[t];
      const Tributary& was = before.tributaries[t];
      EXPECT_TRUE(SameBits(now.flow.mean, was.flow.mean));
      EXPECT_TRUE(SameBits(now.nonPointFlow.mean, was.nonPointFlow.mean));
      for (int j : {static_cast<int>(TotalP), static_cast<int>(OrthoP), static_cast<int>(EffectiveP)}) {
        EXPECT_TRUE(SameBits(now.inflowConc[j].mean, was.inflowConc[j].mean)) << j;
        EXPECT_TRUE(SameBits(now.nonPointConc[j].mean, was.nonPointConc[j].mean)) << j;
      }
    }
    EXPECT_EQ(s.tp->resultsValid, c.completes ? 1 : 0);
    EXPECT_EQ(s.tp->log.errorFlag, c.completes ? 0 : 1);
    EXPECT_EQ(s.statuses.back(), c.completes ? "Ready" : "Errors");
    if (!c.completes) {
      // The base row stays; the failed run and those after it are missing.
      EXPECT_EQ(s.Cell("A10").AsText(), "Base:");
      EXPECT_TRUE(s.Cell("A11").IsEmpty());
      EXPECT_TRUE(s.Sheet().Pictures().empty());
    }
  }
}

// Run 2 (scale 1e17) solves to finite values, but its load variances overflow: the
// error analysis inside the study fails it, silently. The rows before it stay, every one
// of them finite.
TEST(RunLoadResponse, AScaledRunWhoseVariancesOverflowFailsSilently) {
  Study s;
  s.Solve();
  const std::string log = s.tp->log.messageText;
  EXPECT_FALSE(s.Run(Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 1.0f, 9e17f)));
  EXPECT_TRUE(s.tp.host.boxes.empty());
  EXPECT_EQ(s.tp->log.messageText, log);
  EXPECT_EQ(s.tp->log.errorFlag, 1);
  EXPECT_EQ(s.tp->resultsValid, 0);
  EXPECT_EQ(s.Cell("A10").AsText(), "Base:");
  EXPECT_EQ(s.At(1, 0), 1.0);
  for (int run = 0; run <= 1; ++run) {
    for (int column = 1; column <= 7; ++column) EXPECT_TRUE(std::isfinite(s.At(run, column))) << run << " " << column;
  }
  EXPECT_TRUE(s.Cell("A12").IsEmpty());
  EXPECT_TRUE(s.Sheet().Pictures().empty());
}

// The listing's own sums can overflow where the model does not: a tributary on segment 0,
// which the model ignores, still counts in the listed flow and load. That row ends the
// study as a failed run does, unlisted and without a box of its own: the study's
// caller names it (RunResponseStudy below).
TEST(RunLoadResponse, ARowTheListingCannotShowEndsTheStudyUnlisted) {
  Study s;
  CaseData& data = s.tp->caseData;
  data.Ntrib = 3;
  data.tributaries[3] = data.tributaries[1];
  data.tributaries[3].tribSegment = 0;
  data.tributaries[3].flow = {1e37f, 0};
  data.tributaries[3].inflowConc[TotalP] = {100, 0};
  s.Solve();
  EXPECT_FALSE(s.Run(Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 0.5f, 1.5f)));
  EXPECT_TRUE(s.tp.host.boxes.empty());
  EXPECT_EQ(s.tp->log.errorFlag, 1);
  EXPECT_EQ(s.tp->resultsValid, 0);
  for (int column = 1; column <= 8; ++column) EXPECT_TRUE(s.Sheet().Cells(10, column).IsEmpty()) << column;
  EXPECT_EQ(s.statuses.back(), "Errors");
}

TEST(RunLoadResponse, AnIllegalRangeRunsNothing) {
  const struct {
    std::optional<float> low, high;
  } cases[] = {{2.0f, 0.2f}, {std::nullopt, 2.0f}, {0.2f, std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    Study s;
    s.Solve();
    s.Cell("A1").SetValue("earlier listing");
    auto& save = studies::Calibration(*s.tp);
    save.lnFactors[1] = 7.5f;
    const CaseData before = s.tp->caseData;
    EXPECT_FALSE(s.Run(Choose(0, 1, TotalPConc, studies::VaryFlows, c.low, c.high)));
    EXPECT_EQ(s.tp.host.boxes, (std::vector<std::string>{"Illegal Range for Load Scale"}));
    EXPECT_EQ(s.tp->log.errorFlag, 1);
    EXPECT_EQ(s.tp->resultsValid, 1);
    EXPECT_EQ(s.tp->caseData, before);
    EXPECT_EQ(save.lnFactors[1], 7.5f);
    EXPECT_EQ(s.Cell("A1").AsText(), "earlier listing");
    EXPECT_TRUE(s.statuses.empty());
    EXPECT_EQ(s.draws, 0);
  }
  // Equal bounds are legal.
  EXPECT_TRUE(studies::LegalScaleRange(Choose(0, 1, 2, 0, 1.0f, 1.0f)));
}

// Without its template sheet the study says so and runs nothing.
TEST(RunLoadResponse, WithoutItsSheetNothingRuns) {
  testsupport::TestProgram tp;
  listingtest::LinkTestTemplate(*tp, {"Plot"}, {});
  studytest::BuildStudyCase(*tp);
  studytest::RunValid(*tp);
  tp.host.Clear();
  const CaseData before = tp->caseData;
  EXPECT_FALSE(studies::RunLoadResponse(*tp, Choose(0, 1, TotalPConc, studies::VaryFlows, 0.2f, 2.0f), {}, {}));
  EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{"PgmErr 22: Load Response Is not in the Template?"}));
  EXPECT_EQ(tp->resultsValid, 1);
  EXPECT_EQ(tp->log.errorFlag, 1);
  EXPECT_EQ(tp->caseData, before);
}

// The study ends with the checked run's validity: a case its checks refuse (which the
// unchecked reruns never see) fails the study with nothing pasted. A flag left set by an
// earlier step does not fail the base run.
TEST(RunLoadResponse, ValidityFollowsTheFinalRun) {
  {
    Study s;
    s.Solve();
    s.tp->log.errorFlag = 1;
    EXPECT_TRUE(s.Run(Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f)));
    EXPECT_EQ(s.tp->resultsValid, 1);
    EXPECT_EQ(s.tp->log.errorFlag, 0);
  }
  Study s;
  s.Solve();
  s.tp->caseData.segments[1].calibrationFactors[ModFactor].mean = -1;
  EXPECT_FALSE(s.Study_(Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f), studies::StudyCaller::Window));
  EXPECT_EQ(s.tp->resultsValid, 0);
  EXPECT_EQ(s.tp->log.errorFlag, 1);
  EXPECT_FALSE(s.Cell("A20").IsEmpty());
  EXPECT_TRUE(s.Sheet().Pictures().empty());
  EXPECT_EQ(s.draws, 0);
  EXPECT_EQ(s.statuses.back(), "Errors");
  // The checked run has said why in its own boxes; no scaled run failed.
  ASSERT_FALSE(s.tp.host.boxes.empty());
  EXPECT_EQ(s.tp.host.boxes.back(), "Fatal Errors Occurred...");
}

// A study that ends on a failed rerun, or on a row the listing cannot show, says so in
// one box naming the run and, on a line of its own, the cause the failed run left, with
// the exclamation icon, and adds the box's text to the log
// after the checked run's messages, so that the Errors window shows it too; the case
// comes back, the results are not valid and the rows before that run stay. A batch's
// study shows no box, logs nothing and hands the text to the batch. The base rerun fails here
// on an internal load that the checked run never saw, with the effective loads built
// from it; the listed load overflows on a tributary on segment 0, which the model
// ignores but the listing sums.
TEST(RunResponseStudy, AStudyEndingOnAFailedRunSaysSoInOneBox) {
  const struct {
    const char* name;
    float low, high;
    bool stale;
    float unlistedFlow;  // > 0: a tributary on segment 0 with this flow and 100 mg/m3 of P
    const char* text;
    const char* cause;  // the failed run's, on the box's second line
    int rows;           // written before the failed run
  } cases[] = {
      {"a later scaled run", 1.0f, 9e17f, false, 0, "Run at Scale 1e+17 Failed",
       "Invalid Error Analysis: Variance Not a Finite Number for TOTAL P, Term 2", 2},
      {"the first scaled run", 1e38f, 1e38f, false, 0, "Run at Scale 1e+38 Failed",
       "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL P", 1},
      {"the base run", 0.2f, 2.0f, true, 0, "Base Run Failed",
       "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = TOTAL P", 0},
      {"the base run's load unlisted", 0.2f, 2.0f, false, 1e37f, "P Load Beyond Listing Range in Base Run", "", 0},
      {"a scaled run's load unlisted", 0.2f, 2.0f, false, 2e36f,
       "P Load Beyond Listing Range in Run at Scale 1.8000001", "", 9},
  };
  for (const auto& c : cases) {
    for (const auto caller : {studies::StudyCaller::Window, studies::StudyCaller::Metamodels}) {
      const bool window = caller == studies::StudyCaller::Window;
      SCOPED_TRACE(std::string(c.name) + (window ? " in the window" : " in the batch"));
      Study s;
      s.Solve();
      if (c.stale) {
        s.tp->caseData.segments[1].internalLoads[TotalP].mean = -5;
        engine::ApplyAvailabilityFactors(*s.tp);
      }
      if (c.unlistedFlow > 0) {
        CaseData& data = s.tp->caseData;
        data.Ntrib = 3;
        data.tributaries[3] = data.tributaries[1];
        data.tributaries[3].tribSegment = 0;
        data.tributaries[3].flow = {c.unlistedFlow, 0};
        data.tributaries[3].inflowConc[TotalP] = {100, 0};
        s.Solve();
      }
      const CaseData before = s.tp->caseData;
      const std::string log = s.tp->log.messageText;
      const int messages = s.tp->log.messageCount;
      studies::StudyFailure failure{"unset", "unset"};
      EXPECT_FALSE(studies::RunResponseStudy(*s.tp, Choose(0, 1, TotalPConc, studies::VaryInflowConcs, c.low, c.high),
                                             s.Draw(), s.Status(), caller, nullptr, &failure));
      EXPECT_EQ(failure.verdict, c.text);
      EXPECT_EQ(failure.cause, c.cause);
      const std::string causeLine = *c.cause ? std::string("\n") + c.cause : "";
      std::vector<std::string> boxes;
      for (const std::string& event : s.tp.host.events) {
        if (event.rfind("box: ", 0) == 0) boxes.push_back(event);
      }
      if (window) {
        EXPECT_EQ(boxes, (std::vector<std::string>{"box: Load Response Not Completed: " + std::string(c.text) +
                                                   causeLine + " [exclamation]"}));
      } else {
        EXPECT_TRUE(boxes.empty());
      }
      if (window) {
        const std::string logged = *c.cause ? std::string("\r\n") + c.cause : "";
        EXPECT_EQ(s.tp->log.messageText,
                  (messages > 0 ? log : "") + "Load Response Not Completed: " + c.text + logged + "\r\n");
        EXPECT_EQ(s.tp->log.messageCount, messages + 1);
      } else {
        EXPECT_EQ(s.tp->log.messageText, log);
        EXPECT_EQ(s.tp->log.messageCount, messages);
      }
      EXPECT_EQ(s.tp->caseData, before);
      EXPECT_EQ(s.tp->resultsValid, 0);
      EXPECT_EQ(s.tp->log.errorFlag, 1);
      EXPECT_EQ(s.statuses.back(), "Errors");
      EXPECT_EQ(s.Cell("B6").AsText(), s.tp->dictionary.variableNames[TotalPConc]);
      for (int run = 0; run < c.rows; ++run) EXPECT_FALSE(s.Sheet().Cells(10 + run, 1).IsEmpty()) << run;
      EXPECT_TRUE(s.Sheet().Cells(10 + c.rows, 1).IsEmpty());
      EXPECT_TRUE(s.Sheet().Pictures().empty());
      EXPECT_EQ(s.draws, 0);
    }
  }
  // A completed study has nothing to say.
  Study s;
  s.Solve();
  studies::StudyFailure failure{"unset", "unset"};
  EXPECT_TRUE(studies::RunResponseStudy(*s.tp, Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f), s.Draw(),
                                        s.Status(), studies::StudyCaller::Window, nullptr, &failure));
  EXPECT_EQ(failure.verdict, "");
  EXPECT_EQ(failure.cause, "");
  EXPECT_TRUE(s.tp.host.boxes.empty());
}

TEST(RunLoadResponse, ThePictureGoesOnTheSheetOutsideBatchMode) {
  const struct {
    int batchMode, destination;
    size_t pictures;
    bool blank;
  } cases[] = {{0, ExcelWorkbook, 1, true}, {0, TextWindow, 1, false}, {1, ExcelWorkbook, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("batch " + std::to_string(c.batchMode) + " destination " + std::to_string(c.destination));
    Study s;
    s.tp->caseData.modelOptions[OutputDestinationOption] = static_cast<Int>(c.destination);
    s.Solve();
    s.tp->run.batchMode = static_cast<Int>(c.batchMode);
    s.Sheet().AddPicture(s.Cell("C30"), {1, 2, 3}, 10, 10);
    ASSERT_TRUE(s.Run(Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f)));
    ASSERT_EQ(s.Sheet().Pictures().size(), c.pictures);
    EXPECT_EQ(s.draws, static_cast<int>(c.pictures));
    if (c.pictures) {
      EXPECT_EQ(s.Sheet().Pictures().front().anchor, s.Cell("A22").Ref().first);
      EXPECT_EQ(s.Sheet().Pictures().front().widthPoints, 300);
    }
    EXPECT_EQ(s.Cell("I43").IsEmpty(), !c.blank);
    if (c.blank) {
      EXPECT_EQ(s.Cell("I43").AsText(), " ");
    }
  }
}

// A study with its chart draws once, with warnings off, batch mode or not; the chart
// read the listing's scaled rows.
TEST(RunResponseStudy, DrawsTheChartOnceAndRestoresTheWarnings) {
  for (int batchMode : {0, 1}) {
    SCOPED_TRACE(batchMode);
    Study s;
    s.Solve();
    s.tp->log.showWarnings = 1;
    s.tp->run.batchMode = static_cast<Int>(batchMode);
    ASSERT_TRUE(s.Study_(Choose(0, 2, ChlorophyllA, studies::VaryFlows, 0.2f, 2.0f), studies::StudyCaller::Window));
    EXPECT_EQ(s.draws, 1);
    EXPECT_EQ(s.warningsWhileDrawn, (std::vector<int>{0}));
    EXPECT_EQ(s.tp->log.showWarnings, 1);
    const sheets::Chart* chart = workbook::Link(*s.tp).CurrentWkChart;
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart, &workbook::TemplateWorkbook(*s.tp)->Sheet("plot response")->Charts().front());
    ASSERT_EQ(chart->series.at(0).values.size(), 10u);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(chart->series[0].values[r - 1], s.At(r, 4));
    EXPECT_EQ(chart->series[0].shownName, " " + s.tp->dictionary.variableNames[ChlorophyllA]);
  }

  // A failed study draws nothing and puts the warnings back too.
  Study s;
  s.Solve();
  s.tp->log.showWarnings = 1;
  EXPECT_FALSE(s.Study_(Choose(0, 2, ChlorophyllA, studies::VaryFlows, 2.0f, 0.2f), studies::StudyCaller::Window));
  EXPECT_EQ(s.draws, 0);
  EXPECT_EQ(s.tp->log.showWarnings, 1);
}

TEST(RunResponseStudy, DebugModeCountsTheCharts) {
  const struct {
    studies::StudyCaller caller;
    const char* box;
  } cases[] = {{studies::StudyCaller::Window, "frmresponse: N15: Creating CurrentWkChart of 1"},
               {studies::StudyCaller::Metamodels, "frmresponse N25: chart Object Count=1"}};
  for (const auto& c : cases) {
    Study s;
    s.Solve();
    s.tp->run.debugMode = 1;
    ASSERT_TRUE(s.Study_(Choose(0, 1, TotalPConc, studies::VaryInflowConcs, 0.2f, 2.0f), c.caller));
    EXPECT_EQ(s.tp.host.boxes.back(), c.box);
  }
}

}  // namespace
