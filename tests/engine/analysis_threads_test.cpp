// LIMNOVA_THREADS sets the engine's threads when it is a whole number from 1; anything
// else leaves the CPUs the process may use. Those are capped by the control group's CPU
// quota. The CPUs free for a pipeline come from the idle ticks of the affinity mask's
// CPUs between two readings of /proc/stat, with this process's own CPU time.

#include "engine/analysis_threads.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "case/program.h"
#include "engine/analysis_pipeline.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"
#include "engine_cases.h"
#include "test_program.h"

using testsupport::TestProgram;

namespace {

// What a wait for threads to end read last and waits for, for the message of the alarm
// that ends it when a thread stays: the thread that was to end before the count was
// taken (its task id), or the pipeline's (the count read and the count before).
std::atomic<const char*> threadsCase{""};
std::atomic<int> stayedTask{0};
std::atomic<int> threadsRead{0};
std::atomic<int> threadsBefore{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free);
constexpr unsigned kThreadsEndSeconds = 20;

// Only what a signal handler may call: the digits by hand, and write.
void Say(std::string_view text) { [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size()); }
void SayNumber(int n) {
  char digits[12];
  char* first = std::end(digits);
  do {
    *--first = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && first != digits);
  Say(std::string_view(first, static_cast<std::size_t>(std::end(digits) - first)));
}

void ThreadsStayed(int) {
  Say(threadsCase.load());
  if (const int task = stayedTask.load(); task > 0) {
    Say(": the thread joined before the count stayed listed as task ");
    SayNumber(task);
    Say("\n");
  } else {
    Say(": a thread of the pipeline stayed after its join: ");
    SayNumber(threadsRead.load());
    Say(" threads listed, ");
    SayNumber(threadsBefore.load());
    Say(" before the pipeline\n");
  }
  std::_Exit(1);
}

// Waits until ended() holds; when a thread stays, the alarm ends the binary with what
// the variables above say.
template <typename Ended>
void AwaitThreadsEnd(Ended ended) {
  struct sigaction alarmed {};
  alarmed.sa_handler = ThreadsStayed;
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGALRM, &alarmed, &saved), 0);
  ::alarm(kThreadsEndSeconds);
  while (!ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::alarm(0);
  ::sigaction(SIGALRM, &saved, nullptr);
}

}  // namespace

TEST(EngineThreads, TheEnvironmentOrTheUsableCpus) {
  const char* saved = std::getenv("LIMNOVA_THREADS");
  const std::string keep = saved ? saved : "";
  const struct {
    const char* value;
    int threads;  // 0: the usable CPUs
  } cases[] = {{"3", 3}, {"1", 1}, {"0", 0}, {"x", 0}, {"", 0}};
  for (const auto& c : cases) {
    setenv("LIMNOVA_THREADS", c.value, 1);
    EXPECT_EQ(engine::EngineThreads(), c.threads > 0 ? c.threads : engine::UsableCpus()) << c.value;
  }
  if (saved) {
    setenv("LIMNOVA_THREADS", keep.c_str(), 1);
  } else {
    unsetenv("LIMNOVA_THREADS");
  }
  EXPECT_GE(engine::UsableCpus(), 1);
}

TEST(EngineThreads, TheControlGroupsQuota) {
  using Files = std::map<std::string, std::string>;
  const struct {
    const char* name;
    const char* cgroup;  // /proc/self/cgroup
    Files files;
    int cpus;  // 0: no limit
  } cases[] = {
      {"v2, no quota", "0::/user.slice/session-1.scope\n", {{"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}}, 0},
      {"v2, 1.5 CPUs round up", "0::/app\n", {{"/sys/fs/cgroup/app/cpu.max", "150000 100000\n"}}, 2},
      {"v2, a parent's quota",
       "0::/a/b\n",
       {{"/sys/fs/cgroup/a/b/cpu.max", "max 100000"}, {"/sys/fs/cgroup/a/cpu.max", "300000 100000"}},
       3},
      {"v2, the tighter of two",
       "0::/a/b\n",
       {{"/sys/fs/cgroup/a/b/cpu.max", "200000 100000"}, {"/sys/fs/cgroup/a/cpu.max", "600000 100000"}},
       2},
      {"v2 inside a container, the root's file", "0::/\n", {{"/sys/fs/cgroup/cpu.max", "50000 100000"}}, 1},
      {"v1, quota over period",
       "12:memory:/docker/x\n4:cpu,cpuacct:/docker/x\n",
       {{"/sys/fs/cgroup/cpu,cpuacct/docker/x/cpu.cfs_quota_us", "400000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n"}},
       4},
      {"v1, no quota",
       "4:cpu,cpuacct:/\n",
       {{"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       0},
      {"v1, cpuacct alone is not cpu", "4:cpuacct:/x\n", {{"/sys/fs/cgroup/cpuacct/x/cpu.cfs_quota_us", "100000"}}, 0},
      {"unreadable or malformed", "0::/x\n", {{"/sys/fs/cgroup/x/cpu.max", "lots"}}, 0},
      {"no cgroup file", "", {}, 0},
  };
  for (const auto& c : cases) {
    const auto read = [&](const std::string& path) {
      const auto found = c.files.find(path);
      return found == c.files.end() ? std::string() : found->second;
    };
    EXPECT_EQ(engine::CgroupCpuLimit(c.cgroup, read), c.cpus) << c.name;
  }
}

// The bits of a mask come back as CPU numbers, in every word of a mask larger than one.
TEST(EngineThreads, TheCpusOfAnAffinityMask) {
  const struct {
    const char* name;
    std::vector<int> cpus;
  } cases[] = {
      {"eight CPUs", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"taskset -c 2,3", {2, 3}},
      {"beyond the first words", {0, 5, 63, 64, 65, 1000, 1023}},
      {"none", {}},
  };
  cpu_set_t* set = CPU_ALLOC(1024);
  ASSERT_NE(set, nullptr);
  const std::size_t bytes = CPU_ALLOC_SIZE(1024);
  for (const auto& c : cases) {
    CPU_ZERO_S(bytes, set);
    for (const int cpu : c.cpus) CPU_SET_S(cpu, bytes, set);
    EXPECT_EQ(engine::MaskCpus(set, bytes), c.cpus) << c.name;
  }
  CPU_FREE(set);
  const std::vector<int> own = engine::AffinityCpus();
  EXPECT_FALSE(own.empty());
  EXPECT_GE(static_cast<int>(own.size()), engine::UsableCpus());
}

TEST(EngineThreads, IdleTicksOfEachCpuFromProcStat) {
  const char* stat =
      "cpu  298146 0 33712 48526 368 0 125 1058 0 0\n"
      "cpu0 37496 0 3842 6239 19 0 19 137 0 0\n"
      "cpu1 37272 0 3994 6312 20 0 14 121 0 0\n"
      "cpu3 10 0 10 5 0\n"  // CPU 2 offline; an older kernel's shorter line
      "cpu4 1 2 3\n"        // cut short: no idle field
      "cpux 1 2 3 4 5\n"
      "intr 123456 0 0\n"
      "ctxt 998877\n"
      "procs_running 9\n";
  const std::vector<std::pair<int, long long>> expected = {{0, 6258}, {1, 6332}, {3, 5}};
  EXPECT_EQ(engine::CpuIdleTicks(stat), expected);
  EXPECT_TRUE(engine::CpuIdleTicks("").empty());
}

// The CPUs that nothing but this process ran on between two readings: ticks of 10 ms,
// cut at either reading, and this process's CPU time counted as idle.
TEST(EngineThreads, IdleCpusBetweenTwoReadings) {
  using Ticks = std::vector<long long>;  // CPU n's idle ticks, n = 0, 1, ...
  const auto reading = [](const Ticks& ticks, double wall, double process) {
    engine::CpuReading r;
    for (std::size_t n = 0; n < ticks.size(); ++n) {
      if (ticks[n] >= 0) r.idleTicks.emplace_back(static_cast<int>(n), ticks[n]);
    }
    r.wallSeconds = wall;
    r.processSeconds = process;
    return r;
  };
  const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};
  const Ticks zero(8, 1000);
  const struct {
    const char* name;
    Ticks after;  // from 1000 ticks on every CPU; -1: no line
    double span;  // seconds between the readings
    double own;   // this process's CPU seconds between them
    std::vector<int> mask;
    int cap;
    int idle;
  } cases[] = {
      {"idle, this thread on CPU 0", {1000, 1010, 1010, 1010, 1010, 1010, 1010, 1010}, 0.1, 0.1, eight, 8, 8},
      {"half busy", {1000, 1000, 1000, 1000, 1000, 1010, 1010, 1010}, 0.1, 0.1, eight, 8, 4},
      {"all but one busy", {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 0.1, 0.1, eight, 8, 1},
      // Eight busy loops and this thread share the eight CPUs.
      {"all busy", {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 0.1, 0.089, eight, 8, 1},
      {"all busy, this thread waiting", zero, 0.1, 0.02, eight, 8, 0},
      // 30 ms: an idle CPU shows 2, 3 or 4 ticks.
      {"idle CPUs cut to ticks", {1000, 1000, 1000, 1000, 1002, 1004, 1003, 1002}, 0.03, 0.03, eight, 8, 5},
      {"a batch's studies computing", {1000, 1000, 1000, 1000, 1000, 1000, 1010, 1010}, 0.1, 0.6, eight, 8, 8},
      {"taskset -c 2,3, CPU 2 busy", {1010, 1010, 1000, 1000, 1010, 1010, 1010, 1010}, 0.1, 0.1, {2, 3}, 8, 1},
      {"taskset -c 2,3, both free", {1000, 1000, 1010, 1000, 1000, 1000, 1000, 1000}, 0.1, 0.1, {2, 3}, 8, 2},
      {"a quota of two CPUs", {1000, 1010, 1010, 1010, 1010, 1010, 1010, 1010}, 0.1, 0.1, eight, 2, 2},
      {"a CPU gone offline", {1000, 1010, -1, -1, 1010, 1010, 1010, 1010}, 0.1, 0.1, eight, 8, 6},
      {"a CPU's count started again", {1000, 1010, 5, 1010, 1010, 1010, 1010, 1010}, 0.1, 0.1, eight, 8, 7},
      {"no mask", {1010, 1010, 1010, 1010, 1010, 1010, 1010, 1010}, 0.1, 0.0, {}, 8, 0},
      {"no time between", {1010, 1010, 1010, 1010, 1010, 1010, 1010, 1010}, 0.0, 0.0, eight, 8, 0},
  };
  for (const auto& c : cases) {
    const engine::CpuReading before = reading(zero, 50.0, 2.0);
    const engine::CpuReading after = reading(c.after, 50.0 + c.span, 2.0 + c.own);
    EXPECT_EQ(engine::IdleCpus(before, after, c.mask, c.cap, 0.01), c.idle) << c.name;
  }
  const engine::CpuReading unreadable = reading({}, 50.1, 2.1);
  EXPECT_EQ(engine::IdleCpus(reading(zero, 50.0, 2.0), unreadable, eight, 8, 0.01), 0);
  // On this machine, whatever its load: somewhere from none to every usable CPU.
  const engine::CpuReading now = engine::ReadCpus();
  EXPECT_FALSE(now.idleTicks.empty());
  const int idle = engine::IdleCpusSince(now);
  EXPECT_GE(idle, 0);
  EXPECT_LE(idle, engine::UsableCpus());
}

// An analysis judges the load from the process's last reading while that is recent,
// from its own reading of now otherwise.
TEST(EngineThreads, TheLoadSinceTheLastReadingWhileItIsRecent) {
  const auto reading = [](long long ticks, double wall) {
    engine::CpuReading r;
    r.idleTicks = {{0, ticks}};
    r.wallSeconds = wall;
    return r;
  };
  engine::KeepCpuReading(reading(111, 100.0));
  const struct {
    const char* name;
    double now;
    long long from;  // the ticks of the reading given back
  } cases[] = {
      {"half a second later", 100.5, 111},
      {"a second later", 101.0, 111},
      {"two seconds later", 102.0, 222},
      {"at the same moment", 100.0, 111},
      {"kept after now, by another thread", 99.0, 222},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::LoadSpanStart(reading(222, c.now), 1.0).idleTicks[0].second, c.from) << c.name;
  }
  engine::KeepCpuReading(engine::CpuReading{});  // an unreadable /proc/stat
  EXPECT_EQ(engine::LoadSpanStart(reading(222, 0.0), 1.0).idleTicks[0].second, 222);
  // Judging the load keeps the reading it takes.
  const engine::CpuReading now = engine::ReadCpus();
  engine::IdleCpusSince(now);
  const engine::CpuReading later = engine::ReadCpus();
  const engine::CpuReading start = engine::LoadSpanStart(later, 1e9);
  EXPECT_GE(start.wallSeconds, now.wallSeconds);
  EXPECT_LE(start.wallSeconds, later.wallSeconds);
}

// The pipeline's threads: a flows thread and one thread per chain, then one or two
// workers; without chains one worker per thread. It starts only on as many idle CPUs.
TEST(EngineThreads, PipelineThreadsOnTheIdleCpus) {
  const struct {
    int threads, chains, idle;
    int started;  // by a pipeline that may use every thread
    int onIdle;   // the threads it may use on the idle CPUs; 0: none, serial
  } cases[] = {
      {8, 2, 8, 5, 8}, {8, 2, 5, 5, 5}, {8, 2, 4, 5, 4},    {8, 2, 3, 5, 0}, {8, 2, 1, 5, 0},
      {8, 2, 0, 5, 0}, {4, 2, 8, 4, 4}, {16, 2, 16, 5, 16}, {8, 1, 3, 4, 3}, {8, 1, 2, 4, 0},
      {8, 0, 3, 8, 3}, {8, 0, 2, 8, 2}, {8, 0, 1, 8, 0},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.threads) + " threads, " + std::to_string(c.chains) + " chains, " +
                             std::to_string(c.idle) + " idle";
    EXPECT_EQ(engine::PipelineThreads(c.threads, c.chains), c.started) << name;
    const int onIdle = engine::PipelineThreadsOnIdle(c.threads, c.chains, c.idle);
    EXPECT_EQ(onIdle, c.onIdle) << name;
    if (onIdle > 0) {
      EXPECT_LE(engine::PipelineThreads(onIdle, c.chains), c.idle) << name;
    }
  }
}

// The count the gate weighs is the count the pipeline starts: its threads are alive
// when it gives its first rerun.
TEST(EngineThreads, APipelineStartsTheThreadsCounted) {
  const auto threadsNow = [] {
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
  };
  const struct {
    const char* name;
    bool phosphorus, nitrogen;
    int threads;
    int started;
  } cases[] = {
      {"two chains", true, true, 8, 5},
      {"two chains on 4 threads", true, true, 4, 4},
      {"one chain", true, false, 8, 4},
      {"no chain", false, false, 3, 3},
  };
  for (const auto& c : cases) {
    TestProgram program;
    enginetest::ReadDefaultCase(*program);
    casemodel::CaseData& data = program->caseData;
    data.modelOptions[casemodel::PhosphorusOption] = c.phosphorus ? data.modelOptions[casemodel::PhosphorusOption] : 0;
    data.modelOptions[casemodel::NitrogenOption] = c.nitrogen ? data.modelOptions[casemodel::NitrogenOption] : 0;
    engine::RunModel(*program);
    ASSERT_EQ(program->resultsValid, 1) << c.name << "\n" << program->log.messageText;
    EXPECT_EQ(engine::PipelineThreads(c.threads, engine::PipelineChains(*program)), c.started) << c.name;
    program->log.messagesOn = 0;
    engine::PackOutputs(*program);
    engine::PackInputs(*program);
    const casemodel::ModelResults& r = program->results;
    std::vector<engine::Rerun> reruns;
    for (int i = 1; i <= r.Ninputs; ++i) {
      const casemodel::Real raised = r.inputValues[i] * 1.03f;
      if (r.inputCvs[i] > 0 && r.inputValues[i] > 0 && raised != r.inputValues[i])
        reruns.push_back({i, r.inputValues[i], raised});
    }
    ASSERT_GT(reruns.size(), 100u) << c.name;  // more than the pipeline's ring holds
    // The process's first thread may bring a sanitizer's own with it. A joined thread
    // can still be listed while it ends: the count waits until its own entry is gone.
    threadsCase = c.name;
    std::atomic<pid_t> task{0};
    std::thread([&task] { task = ::gettid(); }).join();
    stayedTask = task.load();
    const std::string entry = "/proc/self/task/" + std::to_string(task.load());
    AwaitThreadsEnd([&] { return !std::filesystem::exists(entry); });
    stayedTask = 0;
    const int before = threadsNow();
    int during = 0;
    const engine::PipelineOutcome outcome = engine::RunPipelinedReruns(
        *program, reruns, c.threads,
        [&](int k, const casemodel::Real*) {
          if (k == 0) during = threadsNow();
        },
        [](int k) { return k == 1; });
    EXPECT_FALSE(outcome.failed) << c.name;
    EXPECT_EQ(during - before, c.started) << c.name;
    // A joined thread can still be listed while it ends; one that stays meets the alarm.
    threadsBefore = before;
    AwaitThreadsEnd([&] {
      threadsRead = threadsNow();
      return threadsRead == before;
    });
  }
}
