#include "files/file_size_signal.h"

#include <csignal>

#include <signal.h>

namespace files {

namespace {

void IgnoreFileSizeSignal(int) {}

}  // namespace

bool CatchFileSizeSignal() {
  struct sigaction action {};
  action.sa_handler = IgnoreFileSizeSignal;
  sigemptyset(&action.sa_mask);
  // A slow call the signal interrupts goes on rather than failing with EINTR.
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
}

}  // namespace files
