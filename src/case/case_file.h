#pragma once
// The text case file (".lvc"): the default case, every case the user reads or saves,
// the translated version-5 case and the edit backup share this one format.

#include <string>
#include <string_view>

namespace casemodel {

struct Program;
struct CaseData;

// The whole case as the bytes of a case file: Windows-1252, CR LF line ends, numbers
// independent of the locale. Labels come from the label tables and the model dictionary.
// A double quote in a name becomes a single quote and a line end in a name, the title or
// a note a blank, so the reader reads every file written. Record counts beyond the data
// model are written as its limits.
std::string FormatCaseFile(const Program& program);

// Writes the case to path through a temporary file beside it. Changes nothing in the
// program. False when the file could not be written; the file at path, if any, is then
// as it was. The callers report the failure.
[[nodiscard]] bool WriteCaseFile(const Program& program, const std::string& path);

// Fills data, an empty case (see MakeFreshCase), from the bytes of a case file, with
// the label and dictionary counts of program. False on any failure: the bytes end
// early, a number field is not a number, an integer is beyond 16 bits, or the segment,
// tributary or channel count exceeds 50, 100 or 10; data is then half-filled and cause,
// when given, says where reading stopped and why ("Line 5, field 3: "abc" is not a
// number"), and names the first earlier line that held fewer or more fields than its
// record (" (the record on line 2 has 3 fields where 4 were expected)").
bool ParseCaseFile(const Program& program, std::string_view bytes, CaseData& data, std::string* cause = nullptr);

// Replaces the case by the case file at path. errorFlag is 0 after a good read and 1
// after a failure. A good read sets caseFile and caseFolder, invalidates the results,
// empties the output, brings the output-destination controls in line and shows "Ready".
// A failure shows "Input File Error" with the cause on a second line (the line and field
// that do not read, or why the file cannot be read) and leaves the case, caseFile,
// caseFolder, the status line and the output as they were.
void readlvc(Program& program, const std::string& path);

// readlvc on bytes already read from path.
void ReadCaseFileBytes(Program& program, std::string_view bytes, const std::string& path);

}  // namespace casemodel
