#pragma once
// The case that the golden case file holds: every record kind, every tributary type,
// names, title and notes with commas, quotes and Windows-1252 characters, edge values.

#include <string>

#include "case/program.h"

namespace testsupport {

// Fills the stored fields of the program's case, which must be the empty case.
void BuildSampleCase(casemodel::Program& program);

// Folder of the case-file fixtures.
std::string CaseDataPath(const std::string& name);

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// text with its first occurrence of from replaced by to; a test failure when there is none.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to);

// While it lives, no file of this process may grow beyond the given size: writes past it
// fail (even for root), which makes a failed write reproducible.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testsupport
