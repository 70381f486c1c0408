#pragma once
// Listings under test: a program linked to a template of marker heading blocks, so that
// offsets, conditions and formats are checked apart from the shipped labels, and a
// cell dump of a listing sheet.

#include <string>
#include <vector>

#include "case/program.h"
#include "sheets/model.h"
#include "test_program.h"

namespace listingtest {

struct Block {
  std::string name;
  int rows;
  int columns;
};

// The listing sheets named and a "headers" sheet holding the blocks, one below the other;
// each block's top left cell holds "<name>", its bottom right cell "</name>" (one cell
// blocks only the first). An output workbook is made as the link makes it.
void LinkTestTemplate(casemodel::Program& program, const std::vector<std::string>& sheetNames,
                      const std::vector<Block>& blocks);

// The marker blocks a listing sheet is tested over: each as tall and wide as that listing
// needs it (none for the sheets that paste no heading).
const std::vector<Block>& MarkerBlocks(const std::string& sheetName);

// LinkTestTemplate with that one sheet and its marker blocks.
void LinkMarkerTemplate(casemodel::Program& program, const std::string& sheetName);

// Links the installed template of the program folder, as start-up does.
void LinkInstalledTemplate(casemodel::Program& program);

// One line per cell that holds a value or a format, in row order:
//   B7 | 12.35 | 0.00 | center | bold
// the address, the shown text, then the number format (unless General), the alignment
// (unless general) and "bold"/"underline" where set.
std::string Dump(sheets::Worksheet& sheet);

// The case file of tests/data/listings/ read into the program (a test failure when it
// does not read).
void ReadFixtureCase(casemodel::Program& program, const std::string& name);

// The fixture case read and run (a test failure when it does not run), its file shown by
// name alone so that listings do not hold the tree's path; the host's record cleared.
void RunFixtureCase(testsupport::TestProgram& tp, const std::string& name);

// The program folder's Default.lvc read, shown as "Default.lvc".
void ReadDefaultCase(casemodel::Program& program);

// Reference statistics for total P (40, 0.8), chlorophyll-a (10, 0.5) and Secchi depth
// (1.5, 0.6), so that values placed z standard deviations off rank at Φ(z).
void SetReferenceStats(casemodel::Program& program);

// What the listing told the status line, then the cells of the current sheet.
std::string Recorded(testsupport::TestProgram& tp);

// Compares text with the file tests/data/listings/<name> (a test failure when they
// differ). With LIMNOVA_UPDATE_GOLDEN=1 in the environment the file is written instead.
void ExpectGolden(const std::string& text, const std::string& name);

}  // namespace listingtest
