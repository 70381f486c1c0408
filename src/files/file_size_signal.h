#pragma once
// A write past the process's file-size limit (RLIMIT_FSIZE, "ulimit -f") raises SIGXFSZ,
// whose default action ends the process, unsaved case and all. With the signal caught the
// write fails with EFBIG instead, and the save takes its ordinary failure path: the
// temporary file removed, the old file as it was, a message.

namespace files {

// Catches SIGXFSZ with a handler that does nothing; called first thing in main. False
// when the handler cannot be installed. A caught signal, unlike an ignored one, goes
// back to its default in every program this one starts (exec resets caught handlers but
// keeps SIG_IGN), so the converter and the desktop's editor are not changed by it.
bool CatchFileSizeSignal();

}  // namespace files
