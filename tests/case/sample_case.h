#pragma once
// The case that the golden case file holds: every record kind, every tributary type,
// names, title and notes with commas, quotes and Windows-1252 characters, edge values.

#include <string>

#include "case/program.h"
#include "temporary_folder.h"

namespace testsupport {

// Fills the stored fields of the program's case, which must be the empty case.
void BuildSampleCase(casemodel::Program& program);

// Folder of the case-file fixtures.
std::string CaseDataPath(const std::string& name);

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

}  // namespace testsupport
