#include "engine/analysis_threads.h"

#include <cstdlib>
#include <thread>

namespace engine {

namespace {

thread_local AnalysisThreading threading;

}  // namespace

int EngineThreads() {
  if (const char* text = std::getenv("LIMNOVA_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 1024) return static_cast<int>(n);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(hardware);
}

AnalysisThreading CurrentAnalysisThreading() { return threading; }

ScopedAnalysisThreading::ScopedAnalysisThreading(const AnalysisThreading& next) : saved_(threading) {
  threading = next;
}

ScopedAnalysisThreading::~ScopedAnalysisThreading() { threading = saved_; }

}  // namespace engine
