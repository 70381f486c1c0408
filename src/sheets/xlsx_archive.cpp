// The file and its zip archive, through libzip: the bytes of an .xlsx file read within
// the file cap, and its parts unpacked within the read's limits.

#include "sheets/xlsx_archive.h"

#include <zip.h>

#include "files/read_file.h"
#include "sheets/errors.h"

namespace sheets {

Archive::Archive(std::string_view bytes, const ReadLimits& limits) : limits_(limits) {
  // libzip opens no bytes at all as an archive without parts.
  if (bytes.empty()) throw FileError("Empty file");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw FileError("Not a workbook file");
  archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive_) {
    zip_source_free(source);
    zip_error_fini(&error);
    // A workbook cut short still starts with a part's header; its directory, at the
    // end, is what libzip looks for.
    if (bytes.starts_with(std::string_view("PK\3\4", 4))) {
      throw FileError("Damaged workbook file (its archive directory is missing: the file may be cut short)");
    }
    throw FileError("Not a workbook file (no zip archive)");
  }
  zip_error_fini(&error);
}

Archive::~Archive() { zip_discard(archive_); }

std::optional<std::string> Archive::Read(const std::string& name) {
  // The size the archive gives is checked before anything is unpacked, and no more than
  // that is read.
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0) return std::nullopt;
  if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > limits_.partBytes) {
    throw FileError("Workbook part too large: " + name);
  }
  if (stat.size > limits_.workbookBytes - unpacked_) {
    throw FileError("Workbook too large at part " + name);
  }
  unpacked_ += static_cast<size_t>(stat.size);
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) throw FileError("Damaged workbook part: " + name);
  std::string data(static_cast<size_t>(stat.size), '\0');
  zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
  zip_fclose(file);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
    throw FileError("Damaged workbook part: " + name);
  }
  return data;
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const files::ReadResult read = files::ReadRegularFile(path, bytes, kMaxWorkbookFileBytes);
  // The cause alone: the message that shows it names the path already.
  if (!read) throw FileError(files::FailureText(read, kMaxWorkbookFileBytes));
  return bytes;
}

}  // namespace sheets
