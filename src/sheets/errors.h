#pragma once
// Failures of the spreadsheet layer. Callers that probe a workbook the way the program
// probes a spreadsheet application catch Error and go on; file I/O raises FileError.

#include <stdexcept>
#include <string>
#include <utility>

namespace sheets {

// A call the model refuses: a bad address, a cell that does not convert, the last sheet
// deleted, an object that no longer answers.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// A workbook file that cannot be written or read (missing, damaged, foreign). The cause,
// where one is known, says why in words for the user's message: the system's error text
// of a failed write, or what the check of a written file found.
class FileError : public Error {
 public:
  explicit FileError(const std::string& what, std::string cause = {}) : Error(what), cause_(std::move(cause)) {}
  const std::string& Cause() const { return cause_; }

 private:
  std::string cause_;
};

}  // namespace sheets
