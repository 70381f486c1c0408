#include "engine/analysis_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace engine {

namespace {

thread_local AnalysisThreading threading;
thread_local bool computing = false;
std::atomic<int> computingThreads{0};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<long long> WholeNumber(std::string_view text) {
  text = Trim(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// quota / period rounded up; 0 for no quota.
int QuotaCpus(std::optional<long long> quota, std::optional<long long> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return 0;
  const long long cpus = (*quota + *period - 1) / *period;
  return static_cast<int>(std::clamp(cpus, 1LL, 1LL << 20));
}

// A v2 cpu.max: "QUOTA PERIOD", or "max PERIOD" for none.
int CpuMaxCpus(std::string_view text) {
  text = Trim(text);
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return 0;
  return QuotaCpus(WholeNumber(text.substr(0, space)), WholeNumber(text.substr(space + 1)));
}

// The group's own path and every parent's, up to the root ("").
std::vector<std::string> GroupAndParents(std::string_view path) {
  std::vector<std::string> groups;
  std::string group(Trim(path));
  while (!group.empty() && group.back() == '/') group.pop_back();
  for (;;) {
    groups.push_back(group);
    if (group.empty()) break;
    group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
  }
  return groups;
}

// The smaller of two limits where 0 is none.
int Tighter(int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

}  // namespace

int CgroupCpuLimit(std::string_view cgroup, const std::function<std::string(const std::string&)>& read) {
  int limit = 0;
  std::istringstream lines{std::string(cgroup)};
  for (std::string line; std::getline(lines, line);) {
    // hierarchy:controllers:path
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::vector<std::string> groups = GroupAndParents(std::string_view(line).substr(second + 1));
    if (line.compare(0, second + 1, "0::") == 0) {
      for (const std::string& group : groups)
        limit = Tighter(limit, CpuMaxCpus(read("/sys/fs/cgroup" + group + "/cpu.max")));
      continue;
    }
    std::istringstream names(controllers);
    bool cpu = false;
    for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    for (const std::string& mount : {"/sys/fs/cgroup/" + controllers, std::string("/sys/fs/cgroup/cpu")}) {
      for (const std::string& group : groups) {
        const std::string folder = mount + group;
        limit = Tighter(limit, QuotaCpus(WholeNumber(read(folder + "/cpu.cfs_quota_us")),
                                         WholeNumber(read(folder + "/cpu.cfs_period_us"))));
      }
    }
  }
  return limit;
}

int UsableCpus() {
  static const int usable = [] {
    int cpus = 0;
    for (int size = 1024; size <= 1 << 16 && cpus == 0; size *= 4) {
      cpu_set_t* set = CPU_ALLOC(size);
      if (set == nullptr) break;
      const std::size_t bytes = CPU_ALLOC_SIZE(size);
      CPU_ZERO_S(bytes, set);
      if (sched_getaffinity(0, bytes, set) == 0) cpus = CPU_COUNT_S(bytes, set);
      CPU_FREE(set);
    }
    if (cpus == 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
    cpus = Tighter(cpus, CgroupCpuLimit(ReadText("/proc/self/cgroup"), ReadText));
    return std::max(cpus, 1);
  }();
  return usable;
}

int EngineThreads() {
  if (const char* text = std::getenv("LIMNOVA_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 1024) return static_cast<int>(n);
  }
  return UsableCpus();
}

int IdleCpus(int usable, std::string_view loadavg, int own) {
  // "0.50 0.40 0.30 RUNNING/TOTAL LASTPID"
  std::istringstream fields{std::string(loadavg)};
  std::string skip, tasks;
  if (!(fields >> skip >> skip >> skip >> tasks)) return usable;
  const std::optional<long long> running = WholeNumber(std::string_view(tasks).substr(0, tasks.find('/')));
  if (!running || tasks.find('/') == std::string::npos) return usable;
  return static_cast<int>(std::clamp<long long>(usable - (*running - 1 - own), 0, usable));
}

int IdleCpus() { return IdleCpus(UsableCpus(), ReadText("/proc/loadavg"), OtherComputingThreads()); }

ScopedComputingThread::ScopedComputingThread() : outer_(!computing) {
  if (!outer_) return;
  computing = true;
  computingThreads.fetch_add(1, std::memory_order_relaxed);
}

ScopedComputingThread::~ScopedComputingThread() {
  if (!outer_) return;
  computing = false;
  computingThreads.fetch_sub(1, std::memory_order_relaxed);
}

ScopedComputingThreadAsleep::ScopedComputingThreadAsleep() : counted_(computing) {
  if (counted_) computingThreads.fetch_sub(1, std::memory_order_relaxed);
}

ScopedComputingThreadAsleep::~ScopedComputingThreadAsleep() {
  if (counted_) computingThreads.fetch_add(1, std::memory_order_relaxed);
}

int OtherComputingThreads() {
  return std::max(0, computingThreads.load(std::memory_order_relaxed) - (computing ? 1 : 0));
}

AnalysisThreading CurrentAnalysisThreading() { return threading; }

ScopedAnalysisThreading::ScopedAnalysisThreading(const AnalysisThreading& next) : saved_(threading) {
  threading = next;
}

ScopedAnalysisThreading::~ScopedAnalysisThreading() { threading = saved_; }

}  // namespace engine
