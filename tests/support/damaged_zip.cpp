#include "damaged_zip.h"

#include <zip.h>

#include <cstddef>

namespace testsupport {

namespace {

unsigned Field16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

std::string DamagedZipPart(const std::string& archive, const std::string& part) {
  // A local file header: signature, ..., method at 8, name length at 26, extra length at
  // 28, the name at 30, then the data.
  constexpr std::size_t HeaderBytes = 30;
  constexpr unsigned Deflated = 8;
  const std::string signature("PK\x03\x04", 4);
  for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 1)) {
    if (at + HeaderBytes > archive.size()) break;
    const std::size_t nameBytes = Field16(archive, at + 26);
    const std::size_t data = at + HeaderBytes + nameBytes + Field16(archive, at + 28);
    if (data >= archive.size() || archive.compare(at + HeaderBytes, nameBytes, part) != 0 ||
        Field16(archive, at + 8) != Deflated) {
      continue;
    }
    std::string damaged = archive;
    damaged[data] = '\x07';  // a last block of type 3, which deflate reserves
    return damaged;
  }
  return {};
}

bool EditZipPart(const std::string& path, const std::string& part, const std::string& from, const std::string& to) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  if (!archive) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  std::string text;
  if (zip_stat(archive, part.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    text.resize(static_cast<std::size_t>(stat.size));
    zip_file_t* file = zip_fopen(archive, part.c_str(), 0);
    const zip_int64_t got = file ? zip_fread(file, text.data(), text.size()) : -1;
    if (file) zip_fclose(file);
    if (got != static_cast<zip_int64_t>(text.size())) text.clear();
  }
  const std::size_t at = text.find(from);
  if (from.empty() || at == std::string::npos) {
    zip_discard(archive);
    return false;
  }
  text.replace(at, from.size(), to);
  // libzip reads the new bytes when the archive is written, at zip_close.
  zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
  if (!source || zip_file_add(archive, part.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
    if (source) zip_source_free(source);
    zip_discard(archive);
    return false;
  }
  if (zip_close(archive) == 0) return true;
  zip_discard(archive);  // a failed close leaves the archive open
  return false;
}

}  // namespace testsupport
