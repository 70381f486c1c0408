// Numbers that overflow somewhere in a run: no run that leaves a value that is not
// finite counts as valid, and the user is told which value it was.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "case/case_file.h"
#include "case/program.h"
#include "engine/run_driver.h"
#include "engine_cases.h"
#include "test_program.h"

namespace {

using namespace casemodel;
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

}  // namespace
