#include "damaged_zip.h"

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

}  // namespace testsupport
