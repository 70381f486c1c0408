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

// A listing's sheet as its tests read it: the sheet's name, which is also its marker
// template's, and the anchor the listing counts its rows and columns from.
struct ListingSheet {
  const char* name;
  const char* anchor;

  // LinkMarkerTemplate with this sheet.
  void LinkMarkers(casemodel::Program& program) const;
  // The link's current sheet: the one the last listing wrote.
  sheets::Worksheet& Sheet(casemodel::Program& program) const;
  // The cell of the current sheet at the anchor offset by (row, column), its value as a
  // number, and its shown text.
  sheets::Range At(casemodel::Program& program, int row, int column) const;
  double Number(casemodel::Program& program, int row, int column) const;
  std::string Shown(casemodel::Program& program, int row, int column) const;
  // The row offsets, top down to the sheet's last used row, of the lines whose first
  // cell holds text; the first of them at or after from, -1 when there is none.
  std::vector<int> Rows(casemodel::Program& program, const std::string& text) const;
  int FindRow(casemodel::Program& program, const std::string& text, int from = 0) const;
};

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

// As a session leaves it that opened Default.lvc: the installed template linked, its key
// sheet read, and the case read by its full path and run.
void RunDefaultOverInstalledTemplate(casemodel::Program& program);

// A case set by hand, not run: titled "Hand built" in the file "hand.lvc", its segments
// named, and the slot after them named for the whole water body as a run names it.
void HandBuiltSegments(casemodel::Program& program, const std::vector<std::string>& names);

// Reference statistics for total P (40, 0.8), chlorophyll-a (10, 0.5) and Secchi depth
// (1.5, 0.6), so that values placed z standard deviations off rank at Φ(z).
void SetReferenceStats(casemodel::Program& program);

// What the listing told the status line, then the cells of the current sheet.
std::string Recorded(testsupport::TestProgram& tp);

// Compares text with the file tests/data/listings/<name> (a test failure when they
// differ). With LIMNOVA_UPDATE_GOLDEN=1 in the environment the file is written instead.
void ExpectGolden(const std::string& text, const std::string& name);

}  // namespace listingtest
