#pragma once
// Runs a piece of a test in a child process of its own: for what may block for ever or
// end the process (a read that waits on a pipe, a write killed by a signal), and for what
// must not change the test process (signal handlers, resource limits).

#include <cstdint>
#include <functional>
#include <string>

#include <sys/types.h>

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

// Forks a process that the system kills when the thread that called this ends, however
// it ends, so that what runs there never outlives a test or bench that was killed: 0 in
// that process, its id in this one, -1 when it cannot be started.
pid_t ForkTied();

// A named pipe at path that nobody writes to; false when it cannot be made.
bool MakeFifo(const std::string& path);

// Why a BlockedPipeWriter cannot be seen waiting on this system, for the test that skips
// for it; empty where it can.
std::string WhyWaitingIsUnseen();

// A process that writes bytes into the named pipe at fifo, started here and waiting in its
// open of the pipe for a reader: a reader that opens the pipe releases it. The constructor
// returns once it waits there, has ended, or cannot be seen (WhyWaitingIsUnseen).
class BlockedPipeWriter {
 public:
  BlockedPipeWriter(const std::string& fifo, const std::string& bytes);
  ~BlockedPipeWriter();  // ends the writer if it is still there
  BlockedPipeWriter(const BlockedPipeWriter&) = delete;
  BlockedPipeWriter& operator=(const BlockedPipeWriter&) = delete;

  // It is still waiting in its open: no reader has opened the pipe since it started.
  bool Waiting() const;
  // Opens the pipe and reads it to its end: the writer's bytes when it was still waiting.
  // Waits for a writer for ever when it was released and is gone: run it under a timer.
  std::string Receive();

 private:
  std::string fifo_;
  pid_t pid_ = -1;
};

// The bytes this process has read so far by read calls of any file ("rchar" of
// /proc/self/io), or -1 when the system does not tell.
std::int64_t BytesReadSoFar();

}  // namespace testsupport
