#pragma once
// Reading a whole file without ever waiting on it. The open does not block, so a named
// pipe with no writer (or a device that waits for one) cannot hold the program; the
// opened descriptor must be a regular file before a byte is read, so a swap between an
// earlier test of the path and the open changes nothing.

#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace files {

// Why a read failed.
enum class ReadStep {
  None,        // it did not fail
  Open,        // the path cannot be opened
  NotRegular,  // a pipe, a device, a folder: anything but a regular file
  TooLarge,    // more bytes than the caller takes
  Read,        // reading stopped on an error
};

struct ReadResult {
  ReadStep failed = ReadStep::None;
  std::error_code error;  // the system's reason, where it gave one
  explicit operator bool() const { return failed == ReadStep::None; }
};

// The whole file at path into bytes, which is left alone when the read fails.
ReadResult ReadRegularFile(const std::string& path, std::string& bytes,
                           std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace files
