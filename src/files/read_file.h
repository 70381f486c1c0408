#pragma once
// Reading a whole file without ever waiting on it. A path that is plainly no regular
// file is refused before it is opened, so a named pipe or a device is never opened (a
// writer waiting on a pipe stays waiting); the open does not block, and the opened
// descriptor must be a regular file before a byte is read, so a swap between the test of
// the path and the open changes nothing. A file is read no further than the size its
// open found.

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
  Grew,        // more bytes than its size: still being written, or a system file of size 0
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

// Why a read failed, in the words a message box shows under the path ("No such file",
// "File larger than 64 MB"); maxBytes is the limit the read was given. "" when it did not.
std::string FailureText(const ReadResult& result, std::size_t maxBytes);

}  // namespace files
