#pragma once
// The model dictionary from the template's "key" sheet: option and choice texts and
// defaults, coefficient names and defaults, the result variables with their reference
// statistics, and the convergence tolerance.

#include <stdexcept>
#include <string>

#include "case/program.h"

namespace workbook {

// A key sheet that cannot be read: a missing sheet or name, a cell that does not
// convert, a count or code outside the dictionary's tables. Start-up ends on it.
class KeySheetError : public std::runtime_error {
 public:
  explicit KeySheetError(const std::string& what) : std::runtime_error(what) {}
};

// Fills program.dictionary from the template's "key" sheet. Clears errorFlag and never
// sets it; throws KeySheetError and then leaves the dictionary as it was.
void ReadKeySheet(casemodel::Program& program);

}  // namespace workbook
