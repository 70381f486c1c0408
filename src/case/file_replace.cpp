/*
 * Forwards case-file reads to files::ReadRegularFile, passing the caller's size limit unchanged.
 */
#include "case/file_replace.h"

#include <string>

namespace casemodel {

files::ReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  return files::ReadRegularFile(path, bytes, maxBytes);
}

}  // namespace casemodel
