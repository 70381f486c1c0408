#include "case/file_replace.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include <unistd.h>

namespace casemodel {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Creates a file beside the target under a random name that does not exist yet ("x"
// refuses an existing file, so no file of the user's is ever taken over).
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporary = path + suffix;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(fs::path(temporary), ec))) return nullptr;  // the folder refuses new files
  }
  return nullptr;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::string content;
  char buffer[65536];
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n > 0) {
      if (content.size() + n > maxBytes) return false;
      content.append(buffer, n);
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return false;
  bytes = std::move(content);
  return true;
}

bool ReplaceFile(const std::string& requested, std::string_view bytes) {
  std::error_code ec;
  // A link is followed, so the file it names gets the new contents and the link stays.
  std::string path = requested;
  if (fs::is_symlink(fs::symlink_status(fs::path(requested), ec))) {
    const fs::path resolved = fs::canonical(fs::path(requested), ec);
    if (ec) return false;
    path = resolved.string();
  }
  // The rename would replace a file the user made read-only; writing it must fail instead.
  // The write bits are tested too, since access() grants everything to root.
  if (fs::exists(fs::path(path), ec)) {
    constexpr fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perms perms = fs::status(fs::path(path), ec).permissions();
    if (ec || (perms & writeBits) == fs::perms::none || ::access(path.c_str(), W_OK) != 0) return false;
  }

  std::string temporary;
  std::FILE* file = CreateTemporaryBeside(path, temporary);
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  // On disk before the rename, so a crash never leaves an empty file in the old one's place.
  written = ::fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;

  const fs::path target(path);
  if (written) {
    const fs::file_status old = fs::status(target, ec);
    if (!ec && fs::is_regular_file(old)) fs::permissions(fs::path(temporary), old.permissions(), ec);
    ec.clear();
    fs::rename(fs::path(temporary), target, ec);
    if (!ec) return true;
  }
  fs::remove(fs::path(temporary), ec);
  return false;
}

}  // namespace casemodel
