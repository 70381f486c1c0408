// LIMNOVA_THREADS sets the engine's threads when it is a whole number from 1; anything
// else leaves the hardware's count.

#include "engine/analysis_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

TEST(EngineThreads, TheEnvironmentOrTheHardware) {
  const char* saved = std::getenv("LIMNOVA_THREADS");
  const std::string keep = saved ? saved : "";
  const struct {
    const char* value;
    int threads;  // 0: the hardware's
  } cases[] = {{"3", 3}, {"1", 1}, {"0", 0}, {"x", 0}, {"", 0}};
  const unsigned hardware = std::thread::hardware_concurrency();
  for (const auto& c : cases) {
    setenv("LIMNOVA_THREADS", c.value, 1);
    EXPECT_EQ(engine::EngineThreads(), c.threads > 0   ? c.threads
                                       : hardware == 0 ? 1
                                                       : static_cast<int>(hardware))
        << c.value;
  }
  if (saved) {
    setenv("LIMNOVA_THREADS", keep.c_str(), 1);
  } else {
    unsetenv("LIMNOVA_THREADS");
  }
}
