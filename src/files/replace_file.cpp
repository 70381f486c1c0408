#include "files/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

// Creates a file beside the target under a random name that does not exist yet ("x"
// refuses an existing file, so no file of the user's is ever taken over).
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& temporary, std::error_code& error) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporary = path + suffix;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
    error = LastError();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(fs::path(temporary), ec))) return nullptr;  // the folder refuses new files
  }
  return nullptr;
}

// On disk before the rename, so a crash never leaves an empty file in the old one's place.
// The system's reason when it fails: a full disk may show only here.
std::error_code SyncToDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code error;
  if (::fsync(fd) != 0) error = LastError();
  if (::close(fd) != 0 && !error) error = LastError();
  return error;
}

// Removes the temporary file whatever way the write leaves, unless released.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove(fs::path(path), ec);
  }
};

}  // namespace

ReplaceResult ReplaceFileWith(const std::string& requested, const WriteTemporary& write) {
  std::error_code ec;
  // A link is followed, so the file it names gets the new contents and the link stays.
  std::string path = requested;
  if (fs::is_symlink(fs::symlink_status(fs::path(requested), ec))) {
    const fs::path resolved = fs::canonical(fs::path(requested), ec);
    if (ec) return {ReplaceStep::Target, ec};
    path = resolved.string();
  }
  // The rename would replace a file the user made read-only; writing it must fail instead.
  // The write bits are tested too, since access() grants everything to root.
  if (fs::exists(fs::path(path), ec)) {
    constexpr fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perms perms = fs::status(fs::path(path), ec).permissions();
    if (ec) return {ReplaceStep::Target, ec};
    if ((perms & writeBits) == fs::perms::none || ::access(path.c_str(), W_OK) != 0) {
      return {ReplaceStep::Target, std::make_error_code(std::errc::permission_denied)};
    }
  }

  TemporaryFile temporary;
  std::error_code created;
  std::FILE* reserved = CreateTemporaryBeside(path, temporary.path, created);
  if (!reserved) {
    temporary.path.clear();
    return {ReplaceStep::Temporary, created};
  }
  std::fclose(reserved);
  if (!write(temporary.path)) return {ReplaceStep::Temporary, {}};
  if (const std::error_code synced = SyncToDisk(temporary.path)) return {ReplaceStep::Temporary, synced};

  const fs::path target(path);
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::is_regular_file(old)) fs::permissions(fs::path(temporary.path), old.permissions(), ec);
  ec.clear();
  fs::rename(fs::path(temporary.path), target, ec);
  if (ec) return {ReplaceStep::Rename, ec};
  temporary.path.clear();
  return {};
}

ReplaceResult ReplaceFileWith(const std::string& path, std::string_view bytes) {
  return ReplaceFileWith(path, [&](const std::string& temporary) {
    // The reserved file itself, never a link put in its place.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      ::close(fd);
      return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
  });
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  return static_cast<bool>(ReplaceFileWith(path, bytes));
}

}  // namespace files
