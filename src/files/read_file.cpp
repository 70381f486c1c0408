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

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  Descriptor file;
  // O_NONBLOCK: opening a pipe with no writer returns at once instead of waiting for one;
  // O_NOCTTY: a terminal named as a file never becomes the program's own.
  file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file.fd < 0) return {ReadStep::Open, LastError()};
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return {ReadStep::Open, LastError()};
  if (!S_ISREG(status.st_mode)) return {ReadStep::NotRegular, std::make_error_code(std::errc::invalid_argument)};
  if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
    return {ReadStep::TooLarge, std::make_error_code(std::errc::file_too_large)};
  }

  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  while (true) {
    const ::ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {ReadStep::Read, LastError()};
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<std::size_t>(n) > maxBytes - content.size()) {
      return {ReadStep::TooLarge, std::make_error_code(std::errc::file_too_large)};
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  bytes = std::move(content);
  return {};
}

}  // namespace files
