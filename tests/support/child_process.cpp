#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include <sys/stat.h>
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

bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

}  // namespace testsupport
