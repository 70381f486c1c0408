#pragma once
// A sheet as formatted text (.prn): one line per row of the used range, each cell shown
// through its number format in its column's width (rounded to whole characters).
//
// Numbers and centred or right-aligned cells stay within their column: numbers align
// right unless the cell says otherwise, and a number too wide for its column shows as
// '#'s (General first drops digits to fit). Text aligns left; text longer than its
// column runs on over the next columns while their cells are empty, past the end of the
// used range too, so titles and notes stay whole; it is cut where a non-empty cell begins. Centred or right-aligned
// text that is too long is cut at its own column's width. Trailing spaces are dropped and lines end in "\n".

#include <string>

#include "sheets/model.h"

namespace sheets {

std::string FormattedText(Worksheet& sheet);

// Writes FormattedText to a temporary file beside path and renames it over the file
// there (files/replace_file.h: a link is followed, a read-only file refused); FileError.
void WriteFormattedText(Worksheet& sheet, const std::string& path);

}  // namespace sheets
