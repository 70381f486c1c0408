#include "files/read_file.h"

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to size bytes into buffer, stopping early at the end of the file; the count
// read, or -1 on an error.
::ssize_t ReadUpTo(int fd, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ::ssize_t n = ::read(fd, buffer + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<::ssize_t>(done);
}

// "64 MB" for a whole number of megabytes, else the bytes.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t Megabyte = std::size_t{1} << 20;
  if (bytes >= Megabyte && bytes % Megabyte == 0) return std::to_string(bytes / Megabyte) + " MB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  // What the path plainly is not is refused unopened: opening a pipe would release a writer
  // waiting in its own open, only to leave it writing to nobody.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {ReadStep::Open, LastError()};
  if (!S_ISREG(status.st_mode)) return {ReadStep::NotRegular, std::make_error_code(std::errc::invalid_argument)};

  Descriptor file;
  // O_NONBLOCK: a path swapped for a pipe with no writer since the stat returns at once
  // instead of waiting for one; O_NOCTTY: a terminal never becomes the program's own.
  file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file.fd < 0) return {ReadStep::Open, LastError()};
  if (::fstat(file.fd, &status) != 0) return {ReadStep::Open, LastError()};
  if (!S_ISREG(status.st_mode)) return {ReadStep::NotRegular, std::make_error_code(std::errc::invalid_argument)};
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes) {
    return {ReadStep::TooLarge, std::make_error_code(std::errc::file_too_large)};
  }
  // A network or user-space file system may honour O_NONBLOCK on a regular file, and a
  // read that would wait would then fail.
  const int flags = ::fcntl(file.fd, F_GETFL);
  if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return {ReadStep::Read, LastError()};

  // No further than the size the open found: a file still being written, or a system file
  // whose size of 0 says nothing, is refused at that size rather than followed.
  std::string content(static_cast<std::size_t>(status.st_size), '\0');
  const ::ssize_t n = ReadUpTo(file.fd, content.data(), content.size());
  if (n < 0) return {ReadStep::Read, LastError()};
  content.resize(static_cast<std::size_t>(n));
  char probe[8];  // /proc/PID/pagemap reads in whole entries of 8 bytes
  const ::ssize_t more = ReadUpTo(file.fd, probe, sizeof probe);
  if (more < 0) return {ReadStep::Read, LastError()};
  if (more > 0) return {ReadStep::Grew, std::make_error_code(std::errc::file_too_large)};
  bytes = std::move(content);
  return {};
}

std::string FailureText(const ReadResult& result, std::size_t maxBytes) {
  switch (result.failed) {
    case ReadStep::None: return {};
    case ReadStep::Open:
      if (result.error == std::errc::no_such_file_or_directory || result.error == std::errc::not_a_directory) {
        return "No such file";
      }
      return "Cannot open the file: " + result.error.message();
    case ReadStep::NotRegular: return "Not a regular file (a folder, a pipe or a device)";
    case ReadStep::TooLarge: return "File larger than " + SizeText(maxBytes);
    case ReadStep::Grew: return "File grew while it was read";
    case ReadStep::Read: return "Reading stopped on an error: " + result.error.message();
  }
  return "Cannot read the file";
}

}  // namespace files
