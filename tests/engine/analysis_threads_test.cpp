// LIMNOVA_THREADS sets the engine's threads when it is a whole number from 1; anything
// else leaves the CPUs the process may use. Those are capped by the control group's CPU
// quota, and the CPUs free at the moment come from the count of running tasks less this
// process's own computing threads.

#include "engine/analysis_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <thread>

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

TEST(EngineThreads, IdleCpusFromTheRunningTasks) {
  const struct {
    const char* loadavg;
    int usable;
    int own;  // this process's other computing threads
    int idle;
  } cases[] = {
      {"0.00 0.01 0.05 1/180 1234\n", 8, 0, 8},   // only this thread runs
      {"7.86 5.03 2.35 9/214 14029\n", 8, 0, 0},  // a busy loop on every CPU
      {"3.00 2.00 1.00 4/200 99\n", 8, 0, 5},
      {"3.00 2.00 1.00 6/200 99\n", 8, 5, 8},   // a batch's study and its pipeline
      {"9.00 9.00 9.00 14/200 99\n", 8, 5, 0},  // the same among eight busy loops
      {"30.0 20.0 10.0 40/300 99\n", 8, 0, 0},  // more running than CPUs
      {"", 8, 0, 8},                            // unreadable: no guess
      {"1.0 1.0 1.0 x/10 5", 4, 0, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::IdleCpus(c.usable, c.loadavg, c.own), c.idle) << c.loadavg;
}

// A computing thread counts for the others once however deeply its scopes nest, and
// not while it sleeps.
TEST(EngineThreads, ComputingThreadsSeenFromAnother) {
  ASSERT_EQ(engine::OtherComputingThreads(), 0);
  std::promise<void> counted, asleep, done;
  std::promise<void> next1, next2, next3;
  std::thread worker([&] {
    const engine::ScopedComputingThread outer;
    {
      const engine::ScopedComputingThread inner;
      EXPECT_EQ(engine::OtherComputingThreads(), 0);  // not itself
    }
    counted.set_value();
    next1.get_future().wait();
    {
      const engine::ScopedComputingThreadAsleep sleeping;
      asleep.set_value();
      next2.get_future().wait();
    }
    done.set_value();
    next3.get_future().wait();
  });
  counted.get_future().wait();
  EXPECT_EQ(engine::OtherComputingThreads(), 1);
  {
    // The calling thread computing too leaves itself out.
    const engine::ScopedComputingThread self;
    EXPECT_EQ(engine::OtherComputingThreads(), 1);
  }
  next1.set_value();
  asleep.get_future().wait();
  EXPECT_EQ(engine::OtherComputingThreads(), 0);
  next2.set_value();
  done.get_future().wait();
  EXPECT_EQ(engine::OtherComputingThreads(), 1);
  next3.set_value();
  worker.join();
  EXPECT_EQ(engine::OtherComputingThreads(), 0);
}
