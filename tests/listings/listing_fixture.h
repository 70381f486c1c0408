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

// Compares text with the file tests/data/listings/<name> (a test failure when they
// differ). With LIMNOVA_UPDATE_GOLDEN=1 in the environment the file is written instead.
void ExpectGolden(const std::string& text, const std::string& name);

}  // namespace listingtest
