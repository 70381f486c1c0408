#pragma once
// The zip archive of an .xlsx file as the reader opens it: its parts by name, the size
// of each checked against the read's limits before anything is unpacked. Internal to
// the layer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sheets/xlsx.h"

struct zip;  // libzip's zip_t

namespace sheets {

class Archive {
 public:
  // bytes stay the caller's and outlive the archive. FileError when they are empty or
  // hold no zip archive; one that starts as a zip archive and is not one is called
  // damaged, since a file cut short loses the directory at its end.
  Archive(std::string_view bytes, const ReadLimits& limits);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // The part's bytes; nullopt when the archive has no such part. FileError when the
  // part, or all parts read so far, would pass the limits, or it does not unpack.
  std::optional<std::string> Read(const std::string& name);

 private:
  const ReadLimits& limits_;
  struct zip* archive_ = nullptr;
  std::size_t unpacked_ = 0;  // bytes of the parts read so far, a part read twice counted twice
};

}  // namespace sheets
