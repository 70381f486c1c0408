#include <gtest/gtest.h>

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
    engine::SolveLinearSystem(*tp);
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
    engine::SolveLinearSystem(*tp);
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
  engine::SolveLinearSystem(*tp);
  EXPECT_EQ(tp->results.solutionMatrix[1][2], 1.0f / 3.0f);
  EXPECT_EQ(tp->results.solutionMatrix[1][1], static_cast<float>(3.0 * static_cast<double>(1.0f / 3.0f)));
}

}  // namespace
