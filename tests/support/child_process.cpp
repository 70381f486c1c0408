#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::string ChildEnd::Describe() const {
  if (exited) return "exited with status " + std::to_string(status);
  if (signal == SIGALRM) return "ran out of time (it blocked)";
  if (signal > 0) return std::string("killed by signal ") + strsignal(signal);
  return "could not be started";
}

ChildEnd RunInChild(const std::function<int()>& body, unsigned seconds) {
  ChildEnd end;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid < 0) return end;
  if (pid == 0) {
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    int status = 100;
    try {
      status = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      status = 101;
    }
    std::fflush(nullptr);
    ::_exit(status);
  }
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return end;
  }
  if (WIFEXITED(raw)) {
    end.exited = true;
    end.status = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    end.signal = WTERMSIG(raw);
  }
  return end;
}

pid_t ForkTied() {
  const pid_t starter = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != starter) ::_exit(1);  // its starter ended before the tie was made
  return 0;
}

bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

namespace {

// The first line of /proc/PID/syscall: the system call the process is in, when the
// system shows it (where ptrace is restricted it withholds it from other processes).
bool ReadSystemCall(pid_t pid, std::string& line) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  return call && std::getline(call, line);
}

}  // namespace

std::string WhyWaitingIsUnseen() {
  std::fflush(nullptr);
  const pid_t pid = ForkTied();
  if (pid < 0) return "";  // the test's own writer fails to start, and says so
  if (pid == 0) {
    while (true) ::pause();
  }
  std::string line;
  const bool seen = ReadSystemCall(pid, line);
  ::kill(pid, SIGKILL);
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  return seen ? "" : "the system does not show which system call another process is in (/proc/PID/syscall)";
}

BlockedPipeWriter::BlockedPipeWriter(const std::string& fifo, const std::string& bytes) : fifo_(fifo) {
  std::fflush(nullptr);
  pid_ = ForkTied();  // never left waiting when its starter is ended
  if (pid_ < 0) return;
  if (pid_ == 0) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
    if (fd < 0) ::_exit(1);
    const bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<::ssize_t>(bytes.size());
    ::_exit(whole ? 0 : 2);
  }
  std::string call;
  while (!Waiting()) {
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != 0) {
      pid_ = -1;  // it ended, or cannot be seen
      return;
    }
    // Where the system does not show the call it is in, it is never seen waiting.
    if (!ReadSystemCall(pid_, call)) return;
    ::sched_yield();
  }
}

// Asleep ("S", not woken nor waiting on a lock) in its open: the kernel names the system
// call a sleeping process is in first, "openat" for the open.
bool BlockedPipeWriter::Waiting() const {
  if (pid_ <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string status;
  if (!stat || !std::getline(stat, status)) return false;
  const std::size_t name = status.rfind(')');  // the state follows the parenthesised name
  if (name == std::string::npos || status.compare(name, 4, ") S ") != 0) return false;
  std::string line;
  const std::string inOpen = std::to_string(SYS_openat) + " ";
  return ReadSystemCall(pid_, line) && line.compare(0, inOpen.size(), inOpen) == 0;
}

BlockedPipeWriter::~BlockedPipeWriter() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
}

std::string BlockedPipeWriter::Receive() {
  std::string received;
  const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return received;
  char buffer[4096];
  while (true) {
    const ::ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return received;
}

std::int64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = -1;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

}  // namespace testsupport
