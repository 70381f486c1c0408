#pragma once
// Failures of the spreadsheet layer. Callers that probe a workbook the way the program
// probes a spreadsheet application catch Error and go on; file I/O raises FileError.

#include <stdexcept>
#include <string>

namespace sheets {

// A call the model refuses: a bad address, a cell that does not convert, the last sheet
// deleted, an object that no longer answers.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// A workbook file that cannot be written or read (missing, damaged, foreign).
class FileError : public Error {
 public:
  explicit FileError(const std::string& what) : Error(what) {}
};

}  // namespace sheets
