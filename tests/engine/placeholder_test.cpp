/*
 * Solves a freshly made test program and expects its results to stay invalid.
 */
#include <gtest/gtest.h>

#include "engine/run_driver.h"
#include "test_program.h"

TEST(EngineLinks, DriverIsReachable) {
  testsupport::TestProgram tp;
  engine::SolveModel(*tp);
  EXPECT_EQ(tp->run.resultsValid, 0);
}
