#pragma once
// Runs a piece of a test in a child process of its own: for what may block for ever or
// end the process (a read that waits on a pipe, a write killed by a signal), and for what
// must not change the test process (signal handlers, resource limits).

#include <functional>
#include <string>

namespace testsupport {

struct ChildEnd {
  bool exited = false;  // it returned or exited; otherwise a signal ended it
  int status = -1;      // the exit status when it exited
  int signal = 0;       // the signal that ended it otherwise (SIGALRM: it ran out of time)
  std::string Describe() const;
};

// Forks, runs body in the child and exits with what it returns; the child is killed by
// SIGALRM after seconds. body must not use the test's assertions, which the parent would
// never see: it returns 0 when all is well, and a number saying what went wrong otherwise.
ChildEnd RunInChild(const std::function<int()>& body, unsigned seconds = 20);

// A named pipe at path that nobody writes to; false when it cannot be made.
bool MakeFifo(const std::string& path);

}  // namespace testsupport
