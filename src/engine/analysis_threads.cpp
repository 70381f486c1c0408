/*
 * Works out how many threads the engine's analyses may use and how they split into a pipeline. The
 * usable CPU count is the process's affinity mask, or hardware_concurrency when that is empty, cut
 * by any cgroup v1 or v2 CPU quota. It is computed once, and LIMNOVA_THREADS can replace it. Idle
 * CPUs are measured between two readings of the per-CPU idle and iowait ticks in /proc/stat, plus
 * the process's own CPU time. The latest reading is kept under a mutex so that a later analysis on
 * any thread can start its span from it. Each thread holds its own AnalysisThreading, which
 * ScopedAnalysisThreading sets for a scope and then restores.
 */
#include "engine/analysis_threads.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace engine {

namespace {

// One value per thread: setting it on one thread changes nothing on another.
thread_local AnalysisThreading threading;
// The last reading of the CPUs, shared by the analyses of every thread.
std::mutex keptMutex;
std::optional<CpuReading> kept;

// An unreadable file gives an empty string, which WholeNumber rejects, so a missing cgroup file
// counts as no limit.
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

// The whole trimmed text must be a number: "100000\n" gives 100000, while "max" or "" give
// nothing.
std::optional<long long> WholeNumber(std::string_view text) {
  text = Trim(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// quota / period rounded up; 0 for no quota.
int QuotaCpus(std::optional<long long> quota, std::optional<long long> period) {
  // Rounds up, e.g. quota 150000 with period 100000 gives (150000 + 99999) / 100000 = 2. A v1
  // quota of -1 means none and gives 0.
  if (!quota || !period || *quota <= 0 || *period <= 0) return 0;
  const long long cpus = (*quota + *period - 1) / *period;
  return static_cast<int>(std::clamp(cpus, 1LL, 1LL << 20));
}

// A v2 cpu.max: "QUOTA PERIOD", or "max PERIOD" for none.
int CpuMaxCpus(std::string_view text) {
  text = Trim(text);
  const std::size_t space = text.find(' ');
  // Text with no space has no period, so it means no limit.
  if (space == std::string_view::npos) return 0;
  return QuotaCpus(WholeNumber(text.substr(0, space)), WholeNumber(text.substr(space + 1)));
}

// The group's own path and every parent's, up to the root ("").
std::vector<std::string> GroupAndParents(std::string_view path) {
  // Example: "/a/b/" becomes "/a/b", then "/a", then "". A path of "/" gives only "".
  std::vector<std::string> groups;
  std::string group(Trim(path));
  while (!group.empty() && group.back() == '/') group.pop_back();
  for (;;) {
    groups.push_back(group);
    if (group.empty()) break;
    // With no slash left, erasing from 0 empties the group, which ends the loop on the next pass.
    group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
  }
  return groups;
}

// The smaller of two limits where 0 is none.
int Tighter(int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

}  // namespace

// Takes the tightest quota over every cpu line of a /proc/self/cgroup text and over every ancestor
// group, because a parent's quota also caps its children.
int CgroupCpuLimit(std::string_view cgroup, const std::function<std::string(const std::string&)>& read) {
  int limit = 0;
  std::istringstream lines{std::string(cgroup)};
  for (std::string line; std::getline(lines, line);) {
    // hierarchy:controllers:path
    const std::size_t first = line.find(':');
    // Lines without two colons are skipped.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::vector<std::string> groups = GroupAndParents(std::string_view(line).substr(second + 1));
    // The "0::" line is the v2 unified hierarchy. For the root group "" it reads
    // /sys/fs/cgroup/cpu.max.
    if (line.compare(0, second + 1, "0::") == 0) {
      for (const std::string& group : groups)
        limit = Tighter(limit, CpuMaxCpus(read("/sys/fs/cgroup" + group + "/cpu.max")));
      continue;
    }
    std::istringstream names(controllers);
    bool cpu = false;
    // Only an exact "cpu" entry counts, as in "cpu,cpuacct", not "cpuacct" alone.
    for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    // Both the combined mount name and plain cpu are tried. A folder that does not exist reads as
    // no quota, so the extra path can only leave the limit unchanged.
    for (const std::string& mount : {"/sys/fs/cgroup/" + controllers, std::string("/sys/fs/cgroup/cpu")}) {
      for (const std::string& group : groups) {
        const std::string folder = mount + group;
        limit = Tighter(limit, QuotaCpus(WholeNumber(read(folder + "/cpu.cfs_quota_us")),
                                         WholeNumber(read(folder + "/cpu.cfs_period_us"))));
      }
    }
  }
  // 0 when no quota was found anywhere.
  return limit;
}

int UsableCpus() {
  // Computed once per process; later changes to affinity or quotas are not seen.
  static const int usable = [] {
    int cpus = static_cast<int>(AffinityCpus().size());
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
    // Only a whole decimal from 1 to 1024 is used: "8x", "0" or "" fall back to the usable CPUs.
    if (end != text && *end == '\0' && n >= 1 && n <= 1024) return static_cast<int>(n);
  }
  return UsableCpus();
}

std::vector<int> MaskCpus(const cpu_set_t* mask, std::size_t bytes) {
  std::vector<int> cpus;
  const int count = CPU_COUNT_S(bytes, mask);
  // Stops as soon as all count set CPUs are found, so the rest of a large mask is not scanned.
  for (int cpu = 0; static_cast<int>(cpus.size()) < count && static_cast<std::size_t>(cpu) < 8 * bytes; ++cpu) {
    if (CPU_ISSET_S(cpu, bytes, mask)) cpus.push_back(cpu);
  }
  return cpus;
}

std::vector<int> AffinityCpus() {
  std::vector<int> cpus;
  // Tries 1024, 4096, 16384 and 65536 CPU sets until one call succeeds. If all fail, the empty
  // list makes UsableCpus fall back to hardware_concurrency.
  for (int size = 1024; size <= 1 << 16 && cpus.empty(); size *= 4) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (set == nullptr) break;
    const std::size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    if (sched_getaffinity(0, bytes, set) == 0) cpus = MaskCpus(set, bytes);
    CPU_FREE(set);
  }
  return cpus;
}

std::vector<std::pair<int, long long>> CpuIdleTicks(std::string_view procStat) {
  // "cpuN user nice system idle iowait irq softirq steal ..."; the line "cpu " sums them.
  std::vector<std::pair<int, long long>> ticks;
  std::istringstream lines{std::string(procStat)};
  for (std::string line; std::getline(lines, line);) {
    // Keeps only "cpuN" lines. The summed "cpu " line has a space at index 3.
    if (line.size() < 4 || line.compare(0, 3, "cpu") != 0 || line[3] < '0' || line[3] > '9') continue;
    std::istringstream fields(line.substr(3));
    int cpu = 0;
    long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0;
    if (!(fields >> cpu >> user >> nice >> system >> idle >> iowait) || idle < 0 || iowait < 0) continue;
    // Idle time is idle plus iowait, e.g. "cpu3 10 0 5 200 7" gives (3, 207).
    ticks.emplace_back(cpu, idle + iowait);
  }
  return ticks;
}

CpuReading ReadCpus() {
  CpuReading reading;
  reading.idleTicks = CpuIdleTicks(ReadText("/proc/stat"));
  // Only differences between readings matter, so the steady clock's epoch does not.
  reading.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  timespec cpu{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
    reading.processSeconds = static_cast<double>(cpu.tv_sec) + 1e-9 * static_cast<double>(cpu.tv_nsec);
  return reading;
}

int IdleCpus(const CpuReading& before, const CpuReading& after, const std::vector<int>& mask, int cap,
             double secondsPerTick) {
  const double span = after.wallSeconds - before.wallSeconds;
  // A zero, negative or NaN span, or a cap of 0 or less, gives 0.
  if (!(span > 0) || cap <= 0) return 0;
  const auto ticksOf = [](const CpuReading& reading, int cpu) -> std::optional<long long> {
    for (const auto& [n, ticks] : reading.idleTicks) {
      if (n == cpu) return ticks;
    }
    return std::nullopt;
  };
  long long idleTicks = 0;
  int seen = 0;
  for (const int cpu : mask) {
    const std::optional<long long> from = ticksOf(before, cpu);
    const std::optional<long long> to = ticksOf(after, cpu);
    // A CPU missing from either reading is skipped and not counted in seen.
    if (!from || !to) continue;
    ++seen;
    // A CPU taken offline and back starts its count again.
    idleTicks += std::max(0LL, *to - *from);
  }
  // E.g. an unreadable /proc/stat leaves no CPUs to judge by, so 0.
  if (seen == 0) return 0;
  // Each CPU's count is cut to whole ticks at either reading: summed before rounding,
  // the errors of the idle CPUs mostly cancel rather than add up.
  const double own = std::max(0.0, after.processSeconds - before.processSeconds);
  const double idle = (static_cast<double>(idleTicks) * secondsPerTick + own) / span;
  return static_cast<int>(std::clamp(std::floor(idle + 0.5), 0.0, static_cast<double>(std::min(cap, seen))));
}

int IdleCpusSince(const CpuReading& before) {
  // Ticks per second come from sysconf, read once, with 100 per second when unavailable.
  static const double secondsPerTick = [] {
    const long hz = sysconf(_SC_CLK_TCK);
    return hz > 0 ? 1.0 / static_cast<double>(hz) : 0.01;
  }();
  const CpuReading now = ReadCpus();
  // The new reading becomes the start of the next analysis's span.
  KeepCpuReading(now);
  return IdleCpus(before, now, AffinityCpus(), UsableCpus(), secondsPerTick);
}

void KeepCpuReading(const CpuReading& reading) {
  const std::lock_guard lock(keptMutex);
  kept = reading;
}

// The kept reading is used only if it has ticks, is not later than now and is at most maxAge
// seconds old. Otherwise the span starts at now.
CpuReading LoadSpanStart(const CpuReading& now, double maxAge) {
  const std::lock_guard lock(keptMutex);
  if (kept && !kept->idleTicks.empty() && kept->wallSeconds <= now.wallSeconds &&
      now.wallSeconds - kept->wallSeconds <= maxAge)
    return *kept;
  return now;
}

// With no chains every thread is a worker. Otherwise workers get what is left after one thread per
// chain and the flows thread, kept between 1 and 2: 8 threads with 2 chains gives 2.
int PipelineWorkers(int threads, int chains) {
  if (chains == 0) return std::max(threads, 1);
  return std::clamp(threads - chains - 1, 1, 2);
}

// Can exceed threads: 1 thread with 2 chains starts 1 + 2 + 1 = 4.
int PipelineThreads(int threads, int chains) {
  return PipelineWorkers(threads, chains) + chains + (chains > 0 ? 1 : 0);
}

// Gives the budget only if the threads it starts fit the idle CPUs and are at least 2. With 8
// threads, 2 chains and 3 idle, 4 would start, so 0. With 6 idle, 5 start, so 6. With no chains
// and 1 idle, 0.
int PipelineThreadsOnIdle(int threads, int chains, int idle) {
  const int usable = std::min(threads, idle);
  const int started = PipelineThreads(usable, chains);
  return started > idle || started < 2 ? 0 : usable;
}

AnalysisThreading CurrentAnalysisThreading() { return threading; }

// Saves the thread's current value so the destructor restores it, letting nested scopes unwind in
// order.
ScopedAnalysisThreading::ScopedAnalysisThreading(const AnalysisThreading& next) : saved_(threading) {
  threading = next;
}

ScopedAnalysisThreading::~ScopedAnalysisThreading() { threading = saved_; }

}  // namespace engine
