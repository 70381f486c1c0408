#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mass_balance.h"
#include "engine/sedimentation.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using engine::ComputeSedimentationCoefficients;

// Group 3 of a case: 2 km2, 10 hm3, net outflow 20 hm3/yr, inflow load 5000 kg/yr,
// tributary total load 4000 and inorganic load 1000 kg/yr. So Qs = 20 / 2 = 10 m/yr,
// W/V = 5000 / 10 = 500, 1/T = 20 / 10 = 2 /yr and the load ratio 0.25.
void FillGroup(Program& p, Real netOutflow = 20, Real inorganicLoad = 1000) {
  auto& g = p.results.groupSums[3];
  g[engine::GroupArea] = 2;
  g[engine::GroupVolume] = 10;
  g[engine::GroupNetOutflow] = netOutflow;
  g[engine::GroupInflowLoad] = 5000;
  g[engine::GroupTotalLoad] = 4000;
  g[engine::GroupInorganicLoad] = inorganicLoad;
  p.caseData.coefficients[MinimumQs].mean = 0.1f;
}

struct ModelCase {
  int m;
  int code;
  double K;  // worked out by hand from Qs = 10, W/V = 500, 1/T = 2, ratio 0.25
  int p;
  int q;
};

TEST(Sedimentation, EveryModelCodeGivesItsCoefficients) {
  const std::vector<ModelCase> cases = {
      {Phosphorus, 1, 0.0729613734, 2, 0},  // 0.17 x 10 / 23.3
      {Phosphorus, 2, 0.0961373391, 2, 0},  // 0.056 x 10 / (23.3 x 0.25)
      {Phosphorus, 3, 0.1, 2, 0},
      {Phosphorus, 4, 4.4319840002, 1, 0},  // 0.114 x 500^0.589
      {Phosphorus, 5, 1.4142135624, 1, 0},  // 2^0.5
      {Phosphorus, 6, 1.0, 1, 0},
      {Phosphorus, 7, 1.0, 1, -1},          // settling velocity 1 m/yr
      {Phosphorus, 8, 2.7902510262, 1, 0},  // 0.162 x 500^0.458
      {Phosphorus, 9, 3.9113280514, 1, 0},  // 0.129 x 500^0.549
      {Phosphorus, 0, 0.0, 1, 0},
      {Phosphorus, 10, 0.0, 1, 0},
      {Nitrogen, 1, 0.0026162791, 2, 0},  // 0.0045 x 10 / 17.2
      {Nitrogen, 2, 0.0029048305, 2, 0},  // 0.25^-0.59 x 0.0035 x 10 / 27.3
      {Nitrogen, 3, 0.00315, 2, 0},
      {Nitrogen, 4, 0.6219986282, 1, 0},  // 0.0159 x 500^0.59
      {Nitrogen, 5, 1.0146113873, 1, 0},  // 0.693 x 2^0.55
      {Nitrogen, 6, 0.0, 1, 0},
      {Conservative, 1, 0.0, 1, 0},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE("m " + std::to_string(c.m) + " code " + std::to_string(c.code));
    testsupport::TestProgram tp;
    FillGroup(*tp);
    tp->caseData.modelOptions[PhosphorusOption] = static_cast<Int>(c.m == Phosphorus ? c.code : 1);
    tp->caseData.modelOptions[NitrogenOption] = static_cast<Int>(c.m == Nitrogen ? c.code : 1);
    const auto sed = ComputeSedimentationCoefficients(*tp, c.m, 3);
    EXPECT_NEAR(sed.K, c.K, 1e-6 * (c.K + 1e-3));
    EXPECT_EQ(sed.p, c.p);
    EXPECT_EQ(sed.q, c.q);
    EXPECT_EQ(tp->log.errorFlag, 0);
  }
}

TEST(Sedimentation, RegimeLimits) {
  testsupport::TestProgram tp;
  Program& p = *tp;
  // No net outflow: the overflow rate stays at the minimum, the flushing models give 0.
  FillGroup(p, -5);
  p.caseData.modelOptions[PhosphorusOption] = 1;
  EXPECT_NEAR(ComputeSedimentationCoefficients(p, Phosphorus, 3).K, 0.17 * 0.1 / 13.4, 1e-9);
  p.caseData.modelOptions[PhosphorusOption] = 5;
  EXPECT_EQ(ComputeSedimentationCoefficients(p, Phosphorus, 3).K, 0.0);
  p.caseData.modelOptions[NitrogenOption] = 5;
  EXPECT_EQ(ComputeSedimentationCoefficients(p, Nitrogen, 3).K, 0.0);

  // A group without area settles nothing, even under the load-ratio model.
  p.results.groupSums[3][engine::GroupArea] = 0;
  p.caseData.modelOptions[PhosphorusOption] = 2;
  const auto sed = ComputeSedimentationCoefficients(p, Phosphorus, 3);
  EXPECT_EQ(sed.K, 0.0);
  EXPECT_EQ(sed.p, 1);
  EXPECT_EQ(p.log.errorFlag, 0);
}

TEST(Sedimentation, LoadRatioModelWithoutInorganicLoadFailsAlsoWhenSilent) {
  struct Case {
    int m;
    Int messagesOn;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Phosphorus, 1, "Invalid Inorganic / Total Load for Segment Group 3\r\n"},
      {Nitrogen, 1, "Invalid Inorganic / Total Load for Seg Group 3\r\n"},
      {Phosphorus, 0, ""},
  };
  for (const Case& c : cases) {
    testsupport::TestProgram tp;
    FillGroup(*tp, 20, 0);
    tp->log.messagesOn = c.messagesOn;
    tp->caseData.modelOptions[PhosphorusOption] = 2;
    tp->caseData.modelOptions[NitrogenOption] = 2;
    const auto sed = ComputeSedimentationCoefficients(*tp, c.m, 3);
    EXPECT_EQ(tp->log.errorFlag, 1);
    EXPECT_EQ(tp->log.messageText, c.message);
    EXPECT_EQ(sed.K, 0.0);
    EXPECT_EQ(sed.p, 2);
  }
}

}  // namespace
