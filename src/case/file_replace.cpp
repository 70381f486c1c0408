#include "case/file_replace.h"

#include <string>

#include "files/read_file.h"

namespace casemodel {

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  return static_cast<bool>(files::ReadRegularFile(path, bytes, maxBytes));
}

}  // namespace casemodel
