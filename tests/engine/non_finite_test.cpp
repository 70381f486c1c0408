// Numbers that overflow somewhere in a run: no run that leaves a value that is not
// finite counts as valid, and the user is told which value it was.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "case/program.h"
#include "engine/analysis_threads.h"
#include "engine/run_driver.h"
#include "engine_cases.h"
#include "pipelining.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using enginetest::FillChain;
using enginetest::FillOneSegment;
using enginetest::Pipelining;
using enginetest::ReadDefaultCase;
using testsupport::TestProgram;

// Every value a run leaves in the results and the derived observed diagnostics.
std::vector<double> RunValues(const Program& program) {
  const ModelResults& r = program.results;
  std::vector<double> values;
  for (int q = 1; q <= 4; ++q) {
    for (int k = 1; k <= program.labels.Nterms; ++k) {
      values.push_back(r.overallBalance[q][k]);
      values.push_back(r.overallBalanceVariance[q][k]);
    }
  }
  for (int s = 1; s <= program.caseData.Nseg + 1; ++s) {
    for (int v = 1; v <= program.dictionary.Nvars; ++v) {
      values.push_back(r.predicted[s][v]);
      values.push_back(r.predictedVariance[s][v]);
      values.push_back(program.caseData.segments[s].observed[v].mean);
      values.push_back(program.caseData.segments[s].observed[v].cv);
    }
  }
  return values;
}

bool AllFinite(const std::vector<double>& values) {
  for (double x : values) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

struct BadNumber {
  const char* what;
  std::function<void(CaseData&)> spoil;
  const char* cause;  // the fatal message before "Fatal Errors Occurred..."
};

// Each number is a legal 32-bit input whose run overflows: in the solution itself, or
// only in the variances of the error analysis, which runs with collection off.
TEST(CalCon, ValuesThatAreNotFiniteFailTheRunAndNameTheValue) {
  const std::vector<BadNumber> cases = {
      {"coefficient CV 3e38", [](CaseData& d) { d.coefficients[2].cv = 3e38f; },
       "Invalid Error Analysis: Variance Not a Finite Number for TOTAL P, Term 4"},
      {"flow CV 1e20", [](CaseData& d) { d.tributaries[1].flow.cv = 1e20f; },
       "Invalid Error Analysis: Variance Not a Finite Number for WATER, Term 2"},
      {"inflow total P CV 1e20", [](CaseData& d) { d.tributaries[1].inflowConc[TotalP].cv = 1e20f; },
       "Invalid Error Analysis: Variance Not a Finite Number for TOTAL P, Term 2"},
      {"observed chl-a mean 1e30", [](CaseData& d) { d.segments[4].observed[ChlorophyllA].mean = 1e30f; },
       "Invalid Error Analysis: Observed CV Not a Finite Number for ANTILOG PC-2, Segment 4"},
      // Times the observed Secchi depth of 1.95 m, beyond the 32-bit range.
      {"observed chl-a mean 3e38", [](CaseData& d) { d.segments[4].observed[ChlorophyllA].mean = 3e38f; },
       "Invalid Response: Observed Value Not a Finite Number for CHL-A * SECCHI, Segment 4"},
      // The balances at observed concentrations: times the Dam Pool's withdrawal.
      {"observed conservative mean 3e38",
       [](CaseData& d) {
         d.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
         d.segments[4].observed[ConservativeConc].mean = 3e38f;
       },
       "Invalid Overall Balance: Value Not a Finite Number for CONSERVATIVE SUBST., Term 4"},
  };
  for (const BadNumber& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    ReadDefaultCase(*tp);
    c.spoil(tp->caseData);
    const std::string before = FormatCaseFile(*tp);

    engine::CalCon(*tp);

    EXPECT_EQ(tp->log.messageText, std::string(c.cause) + "\r\nFatal Errors Occurred...\r\n");
    EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{c.cause, "Fatal Errors Occurred..."}));
    EXPECT_EQ(tp->log.errorFlag, 1);
    EXPECT_EQ(tp->resultsValid, 0);
    EXPECT_EQ(FormatCaseFile(*tp), before);
  }
}

// One land use's total N export so large that its load variance overflows 32 bits:
// every prediction keeps a finite CV, and only the nitrogen balance terms that carry
// the non-point load (external inflow, retention, total inflow, non-point inflow)
// get variances beyond the 32-bit range. The run fails on the first of them.
TEST(CalCon, HugeNonPointExportOverflowsOnlyTheNitrogenBalanceVariances) {
  for (const float exportConc : {1e19f, 2e19f}) {
    SCOPED_TRACE(exportConc);
    TestProgram tp;
    ReadDefaultCase(*tp);
    tp->caseData.landUses[3].exportConc[TotalN].mean = exportConc;

    engine::CalCon(*tp);

    for (double x : RunValues(*tp)) ASSERT_FALSE(std::isnan(x));
    for (int s = 1; s <= tp->caseData.Nseg + 1; ++s) {
      for (int v = 1; v <= tp->dictionary.Nvars; ++v) {
        EXPECT_TRUE(std::isfinite(tp->results.predictedVariance[s][v])) << s << " " << v;
      }
    }
    std::vector<int> overflowing;
    for (int q = 1; q <= 4; ++q) {
      for (int k = 1; k <= tp->labels.Nterms; ++k) {
        if (!std::isfinite(tp->results.overallBalanceVariance[q][k])) overflowing.push_back(q * 100 + k);
      }
    }
    if (exportConc < 2e19f) {
      EXPECT_EQ(tp->resultsValid, 1) << tp->log.messageText;
      EXPECT_TRUE(overflowing.empty());
      EXPECT_TRUE(AllFinite(RunValues(*tp)));
    } else {
      EXPECT_EQ(overflowing, (std::vector<int>{402, 405, 409, 417}));
      EXPECT_EQ(tp->resultsValid, 0);
      EXPECT_EQ(tp->log.messageText,
                "Invalid Error Analysis: Variance Not a Finite Number for TOTAL N, Term 2\r\n"
                "Fatal Errors Occurred...\r\n");
    }
  }
}

struct BadCase {
  const char* what;
  std::function<void(Program&)> make;
  const char* cause;  // the fatal message before "Fatal Errors Occurred..."
};

void ExpectFailedRun(TestProgram& tp, const std::string& cause) {
  EXPECT_EQ(tp->log.messageText, cause + "\r\nFatal Errors Occurred...\r\n");
  EXPECT_EQ(tp.host.boxes, (std::vector<std::string>{cause, "Fatal Errors Occurred..."}));
  EXPECT_EQ(tp->log.errorFlag, 1);
  EXPECT_EQ(tp->resultsValid, 0);
}

// Without tributaries the run computes no hydraulics of its own, but the hydraulics
// listing still does.
void NoTributaries(Program& p) {
  FillOneSegment(p);
  p.caseData.Ntrib = 0;
  p.caseData.globalInputs[PrecipitationDepth] = {1, 0};
}

// Legal 32-bit inputs whose hydraulics or segment balances overflow, which only the
// listings compute: the run fails on them instead, on any segment, with or without
// tributaries.
TEST(CalCon, HydraulicsAndSegmentBalancesThatAreNotFiniteFailTheRun) {
  const std::vector<BadCase> cases = {
      {"dispersion coefficient 3.4e38",
       [](Program& p) {
         ReadDefaultCase(p);
         p.caseData.coefficients[DispersionFactor].mean = 3.4e38f;
       },
       "Invalid Hydraulics: Dispersion Not a Finite Number in Segment 1"},
      {"segment 3 of 1e-45 km",
       [](Program& p) {
         ReadDefaultCase(p);
         p.caseData.segments[3].length = 1e-45f;
       },
       "Invalid Hydraulics: Width Not a Finite Number in Segment 3"},
      {"segment 3 of 3.4e38 km",
       [](Program& p) {
         ReadDefaultCase(p);
         p.caseData.segments[3].length = 3.4e38f;
       },
       "Invalid Hydraulics: Velocity Not a Finite Number in Segment 3"},
      {"middle of 12 segments, 1e-45 km",
       [](Program& p) {
         FillChain(p, 12);
         p.caseData.segments[6].length = 1e-45f;
       },
       "Invalid Hydraulics: Width Not a Finite Number in Segment 6"},
      {"middle of 12 segments, 3.4e38 km",
       [](Program& p) {
         FillChain(p, 12);
         p.caseData.segments[6].length = 3.4e38f;
       },
       "Invalid Hydraulics: Velocity Not a Finite Number in Segment 6"},
      {"no tributaries, dispersion coefficient 3.4e38",
       [](Program& p) {
         NoTributaries(p);
         p.caseData.coefficients[DispersionFactor].mean = 3.4e38f;
       },
       "Invalid Hydraulics: Dispersion Not a Finite Number in Segment 1"},
      {"no tributaries, 1e-45 km",
       [](Program& p) {
         NoTributaries(p);
         p.caseData.segments[1].length = 1e-45f;
       },
       "Invalid Hydraulics: Width Not a Finite Number in Segment 1"},
      {"no tributaries, 3.4e38 km",
       [](Program& p) {
         NoTributaries(p);
         p.caseData.segments[1].length = 3.4e38f;
       },
       "Invalid Hydraulics: Numeric Dispersion Not a Finite Number in Segment 1"},
      // At observed concentrations: segment 1's outflow into segment 2, which the overall
      // balance never sees.
      {"observed 3e38 in segment 1 of 2",
       [](Program& p) {
         FillChain(p, 2);
         p.caseData.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
         p.caseData.segments[1].observed[ConservativeConc] = {3e38f, 0};
       },
       "Invalid Segment Balance: Value Not a Finite Number for CONSERVATIVE SUBST., Term 5 in Segment 1"},
      // Each withdrawal leaves at its own concentration in its segment's balance, but at
      // the segment's in the overall balance; only the summary's sum overflows.
      {"two withdrawals at 2e38",
       [](Program& p) {
         FillChain(p, 2);
         p.caseData.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
         p.caseData.Ntrib = 3;
         for (int t = 2; t <= 3; ++t) {
           Tributary& withdrawal = p.caseData.tributaries[t];
           withdrawal.name = "Withdrawal";
           withdrawal.tribSegment = static_cast<Int>(t - 1);
           withdrawal.tribType = ReservoirOutflow;
           withdrawal.flow = {1, 0};
           withdrawal.inflowConc[ConservativeSubstance] = {2e38f, 0};
         }
       },
       "Invalid Segment Balance: Sum Not a Finite Number for CONSERVATIVE SUBST., Term 4"},
      // Every segment's hydraulics are finite, but the whole water body's volume, 2.5 km2
      // x 3.4e38 m, is not; its residence times would be listed as infinite.
      {"segment 2 of 2, 3.4e38 m deep",
       [](Program& p) {
         FillChain(p, 2);
         p.caseData.segments[2].surfaceArea = 2.5f;
         p.caseData.segments[2].meanDepth = 3.4e38f;
         p.caseData.segments[2].length = 10;
       },
       "Invalid Hydraulics: Mean Depth Not a Finite Number for the Whole Water Body"},
      {"50 segments of 1e37 km2",
       [](Program& p) {
         FillChain(p, 50);
         for (int s = 1; s <= 50; ++s) p.caseData.segments[s].surfaceArea = 1e37f;
       },
       "Invalid Hydraulics: Surface Area Not a Finite Number for the Whole Water Body"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    c.make(*tp);
    engine::CalCon(*tp);
    ExpectFailedRun(tp, c.cause);
  }
}

// Only a mixed depth above the segment's depth can sum past the 32-bit range while the
// volume does not; the whole water body is named as such.
TEST(CalCon, AWholeWaterBodyMixedDepthThatIsNotFiniteFailsTheRun) {
  TestProgram tp;
  FillChain(*tp, 2);
  tp->caseData.segments[2].surfaceArea = 2.5f;
  tp->caseData.segments[2].mixedLayerDepth = {3.4e38f, 0};

  engine::CalCon(*tp);

  EXPECT_EQ(tp->log.messageText,
            "Warning: Mixed Layer Depth > Mean Depth in Segment 2\r\n"
            "Invalid Hydraulics: Mixed Depth Not a Finite Number for the Whole Water Body\r\n"
            "Fatal Errors Occurred...\r\n");
  EXPECT_EQ(tp->resultsValid, 0);
}

// Balances within reach of the 32-bit range but inside it: every one is built and
// checked, and the run stays valid.
TEST(CalCon, SegmentBalancesNearTheLargestRealKeepTheRunValid) {
  TestProgram tp;
  FillChain(*tp, 2);
  tp->caseData.modelOptions[BalanceTablesOption] = ObservedWhereAvailable;
  tp->caseData.segments[1].observed[ConservativeConc] = {1e36f, 0};

  engine::CalCon(*tp);

  EXPECT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  EXPECT_EQ(tp->log.messageText, "");
}

// The first solution's dispersion (1000 x 3.35e35 km2/yr) is finite, and on basins
// this narrow its exchange flow is small; the error analysis raises the coefficient
// by 3 %, past the largest 32-bit real. That rerun fails the run, the same on the
// calling thread as in the pipeline (which its two reruns enter only when nothing keeps
// them serial), and the case keeps its inputs.
TEST(RunModel, RerunWhoseHydraulicsOverflowFailsTheRunOnEveryThreadCount) {
  std::vector<std::vector<double>> ends;
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const engine::ScopedAnalysisThreading threading(Pipelining(threads));
    TestProgram tp;
    FillChain(*tp, 12);
    CaseData& data = tp->caseData;
    data.modelOptions[DispersionOption] = 2;
    data.coefficients[DispersionFactor] = {3.35e35f, 0.1f};
    data.tributaries[1].flow.cv = 0.1f;
    for (int s = 1; s <= data.Nseg; ++s) {
      data.segments[s].surfaceArea = 1e-30f;
      data.segments[s].length = 1000;
    }
    const std::string before = FormatCaseFile(*tp);

    engine::CalCon(*tp);

    EXPECT_EQ(tp->log.messageText,
              "Invalid Error Analysis: Rerun Failed with Model Coefficient Dispersion Rate Raised 3% (Invalid "
              "Hydraulics: Dispersion Not a Finite Number in Segment 1)\r\nFatal Errors Occurred...\r\n");
    EXPECT_EQ(tp->log.errorFlag, 1);
    EXPECT_EQ(tp->resultsValid, 0);
    EXPECT_EQ(FormatCaseFile(*tp), before);
    ends.push_back(RunValues(*tp));
  }
  EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
