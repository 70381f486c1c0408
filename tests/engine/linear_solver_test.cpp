#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/linear_solver.h"
#include "test_program.h"

namespace {

using testsupport::TestProgram;

// Loads an n x n matrix and right-hand side into solutionMatrix (1-based).
void Load(casemodel::Program& program, const std::vector<std::vector<float>>& rows) {
  const int n = static_cast<int>(rows.size());
  program.caseData.Nseg = static_cast<casemodel::Int>(n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c <= n; ++c) program.results.solutionMatrix[r + 1][c + 1] = rows[r][c];
  }
}

struct SolveCase {
  const char* what;
  std::vector<std::vector<float>> augmented;  // each row: coefficients, then right-hand side
  std::vector<float> solution;
};

TEST(SolveLinearSystem, SolvesInPlaceIncludingRowExchanges) {
  const std::vector<SolveCase> cases = {
      // x2 = 1, 2 x1 + 3 x2 = 8: the first pivot is 0, so the rows are exchanged.
      {"zero on the diagonal", {{0, 1, 1}, {2, 3, 8}}, {2.5f, 1}},
      // Solution (1, 2, 3) chosen first; right-hand sides are its products.
      {"three unknowns", {{2, 1, 1, 7}, {1, 3, 2, 13}, {1, 0, 0, 1}}, {1, 2, 3}},
      // Zeros below and right of every pivot except a late one.
      {"zero pivot in the middle column", {{1, 0, 0, 4}, {0, 0, 2, 6}, {0, 5, 0, 10}}, {4, 2, 3}},
      {"single equation", {{4, 2}}, {0.5f}},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    tp->log.messagesOn = 1;
    Load(*tp, c.augmented);
    engine::SolveLinearSystem(*tp, casemodel::Balance::Water);
    EXPECT_EQ(tp->log.errorFlag, 0);
    EXPECT_EQ(tp->log.messageCount, 0);
    const int n = static_cast<int>(c.solution.size());
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(tp->results.solutionMatrix[i][n + 1], c.solution[i - 1], 1e-5);
  }
}

TEST(SolveLinearSystem, SingularMatrixFailsWithAndWithoutCollection) {
  for (int collecting : {1, 0}) {
    SCOPED_TRACE(collecting ? "collection on" : "collection off");
    TestProgram tp;
    tp->log.messagesOn = static_cast<casemodel::Int>(collecting);
    // Two segments discharging to each other: the second pivot vanishes.
    Load(*tp, {{1, -1, 3}, {-1, 1, 4}});
    engine::SolveLinearSystem(*tp, casemodel::Balance::Water);
    EXPECT_EQ(tp->log.errorFlag, 1);
    if (collecting) {
      EXPECT_EQ(tp->log.messageText, "Invalid Solution Matrix for Water or Mass Balance\r\n");
      EXPECT_EQ(tp.host.boxes, std::vector<std::string>{"Invalid Solution Matrix for Water or Mass Balance"});
    } else {
      EXPECT_EQ(tp->log.messageCount, 0);
      EXPECT_TRUE(tp.host.boxes.empty());
    }
  }
}

TEST(SolveLinearSystem, StoresEveryValueAsThirtyTwoBit) {
  TestProgram tp;
  // 3 x = 1: the stored reciprocal is the 32-bit 1/3, and the solution is that
  // reciprocal times 1 rounded to 32 bits.
  Load(*tp, {{3, 1}});
  engine::SolveLinearSystem(*tp, casemodel::Balance::Water);
  EXPECT_EQ(tp->results.solutionMatrix[1][2], 1.0f / 3.0f);
}

// A system that needs row exchanges, has rows that skip a step (b = 0) and whose
// entries round at every step.
const std::vector<std::vector<float>> kMixed = {
    {0, 0.3f, 1.7f, -2.1f, 1},
    {2.9f, -1.3f, 0, 0.7f, -3},
    {0, 0, 4.1f, 0.9f, 2.5f},
    {1.1f, 0.6f, -0.2f, 3.3f, 0.125f},
};

// The right-hand side of kMixed replaced by rhs (4 values).
std::vector<std::vector<float>> WithRightHandSide(std::vector<float> rhs) {
  auto rows = kMixed;
  for (int r = 0; r < 4; ++r) rows[r][4] = rhs[r];
  return rows;
}

// Column n + 1 after a solve of rows in a program that has recorded nothing.
std::vector<float> FreshSolution(const std::vector<std::vector<float>>& rows) {
  TestProgram fresh;
  Load(*fresh, rows);
  engine::SolveLinearSystem(*fresh, casemodel::Balance::Water);
  EXPECT_EQ(fresh->log.errorFlag, 0);
  std::vector<float> x;
  for (int i = 1; i <= static_cast<int>(rows.size()); ++i)
    x.push_back(fresh->results.solutionMatrix[i][rows.size() + 1]);
  return x;
}

std::vector<float> Solution(const casemodel::Program& program) {
  std::vector<float> x;
  for (int i = 1; i <= program.caseData.Nseg; ++i)
    x.push_back(program.results.solutionMatrix[i][program.caseData.Nseg + 1]);
  return x;
}

TEST(SolveLinearSystem, RepeatedMatrixGivesTheBitsOfAFreshElimination) {
  TestProgram tp;
  const std::vector<std::vector<float>> rightHandSides = {
      {1, -3, 2.5f, 0.125f}, {7.3f, 0.01f, -4, 1e-7f}, {0, 0, 0, 0}, {1e30f, -2e-30f, 3, 5}};
  for (const auto& rhs : rightHandSides) {
    Load(*tp, WithRightHandSide(rhs));
    engine::SolveLinearSystem(*tp, casemodel::Balance::Conservative);
    ASSERT_EQ(tp->log.errorFlag, 0);
    EXPECT_EQ(Solution(*tp), FreshSolution(WithRightHandSide(rhs))) << rhs[0];
  }
}

// Every way a system can differ from the recorded one. The record's first
// reciprocal is spoiled before each solve, so a replay shows in the solution.
TEST(SolveLinearSystem, OnlyAnIdenticalSystemReplaysTheRecord) {
  using casemodel::Balance;
  struct Change {
    const char* what;
    bool replays;
    std::vector<std::vector<float>> rows;
    Balance balance;
  };
  auto oneBitOff = kMixed;
  oneBitOff[2][3] = std::nextafter(oneBitOff[2][3], 1.0f);
  auto negativeZero = kMixed;
  negativeZero[0][0] = -0.0f;
  const std::vector<std::vector<float>> smaller = {{0, 0.3f, 1.7f, 1}, {2.9f, -1.3f, 0, -3}, {0, 0, 4.1f, 2.5f}};
  const std::vector<Change> changes = {
      {"same matrix, new right-hand side", true, WithRightHandSide({2, 1, 0, -1}), Balance::Water},
      {"one entry one bit off", false, oneBitOff, Balance::Water},
      {"zero of the other sign", false, negativeZero, Balance::Water},
      {"same matrix, other balance", false, kMixed, Balance::Nitrogen},
      {"leading rows of the recorded matrix", false, smaller, Balance::Water},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    TestProgram tp;
    Load(*tp, kMixed);
    engine::SolveLinearSystem(*tp, Balance::Water);
    ASSERT_EQ(tp->solveReuse.elimination[0].valid, 1);
    tp->solveReuse.elimination[0].reciprocal[1] *= 2;

    Load(*tp, c.rows);
    engine::SolveLinearSystem(*tp, c.balance);
    EXPECT_EQ(tp->log.errorFlag, 0);
    if (c.replays) {
      EXPECT_NE(Solution(*tp), FreshSolution(c.rows));
    } else {
      EXPECT_EQ(Solution(*tp), FreshSolution(c.rows));
    }
  }
}

TEST(SolveLinearSystem, FailedSolveLeavesNoRecord) {
  TestProgram tp;
  Load(*tp, kMixed);
  engine::SolveLinearSystem(*tp, casemodel::Balance::Phosphorus);
  ASSERT_EQ(tp->solveReuse.elimination[2].valid, 1);
  // The same singular system twice: the second try must fail as the first did.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    tp->log.errorFlag = 0;
    Load(*tp, {{1, -1, 0, 0, 3}, {-1, 1, 0, 0, 4}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}});
    engine::SolveLinearSystem(*tp, casemodel::Balance::Phosphorus);
    EXPECT_EQ(tp->log.errorFlag, 1);
    EXPECT_EQ(tp->solveReuse.elimination[2].valid, 0);
  }
}

}  // namespace
