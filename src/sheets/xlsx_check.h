#pragma once
// The check of an .xlsx archive just written, before it takes the place of the user's
// file. libxlsxwriter writes each part to a file of its own and packs whatever that file
// holds, unchecked: a part cut short by a file-size limit or a full temporary folder is
// packed short, with a checksum that matches.

#include <string_view>

#include "sheets/model.h"

namespace sheets {

// Throws FileError naming the first fault when bytes, the archive written from workbook,
// holds an XML part that is not complete XML, not UTF-8 or holds a character XML forbids
// (any part, also those the reader passes over), lacks the bytes of one of the pictures,
// or does not read back as the workbook's sheets, defined names and cell values. Numbers
// are compared as the library writes them, to 16 significant digits; texts that are not
// UTF-8 as the writer gives them, with U+FFFD for each stray byte.
void CheckWrittenXlsx(const Workbook& workbook, std::string_view bytes);

}  // namespace sheets
