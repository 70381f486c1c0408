#pragma once
// Import of a version-5 case from the field stream that the external converter writes
// ("bin_lvc.lvc"), with the repairs of what the older model expressed differently.

#include <string>
#include <string_view>

namespace casemodel {

struct Program;

// Replaces the case by the converted file's contents and repairs it. errorFlag is 0
// after success and 1 after a failure (a damaged or short stream, a number that is not
// finite, an estimated turbidity beyond a 32-bit real), which shows "Error in
// Translating File " and leaves the case as it was. Sets neither caseFile, caseFolder
// nor the status line.
void ReadVersion5Case(Program& program, const std::string& path);

// ReadVersion5Case on bytes already read.
void ReadVersion5CaseBytes(Program& program, std::string_view bytes);

}  // namespace casemodel
