/*
 * Lays out the used range of a sheet as fixed-width plain text, one line per row, and
 * WriteFormattedText replaces a file with it. Column edges come from each column's width rounded
 * to whole characters. In each row, the cells holding a value are placed at their column's left
 * edge. Numbers are fitted with FormatNumberToWidth and right-aligned under General. Left or
 * General text may run on over empty cells up to the next value. Trailing blanks are trimmed, and
 * rows with no values give empty lines.
 */
#include "sheets/text_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "files/replace_file.h"
#include "sheets/errors.h"
#include "sheets/number_format.h"
#include "sheets/replace_error.h"

namespace sheets {

namespace {

// Widths and cuts count characters, not bytes, so UTF-8 text keeps its columns.
size_t Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The cut falls only at a character start, so no UTF-8 sequence is split: "héllo" cut to 2 gives
// "hé".
std::string Cut(const std::string& text, size_t characters) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (n == characters) return text.substr(0, i);
      ++n;
    }
  }
  return text;
}

std::string Pad(const std::string& text, int width, HorizontalAlignment alignment) {
  int room = width - static_cast<int>(Length(text));
  // Text wider than the width is cut, and right or center alignment is then lost.
  if (room <= 0) return Cut(text, width);
  if (alignment == HorizontalAlignment::Right) return std::string(room, ' ') + text;
  if (alignment == HorizontalAlignment::Center) {
    // With odd room the extra blank goes right: a room of 3 gives 1 blank on the left and 2 on the
    // right.
    int left = room / 2;
    return std::string(left, ' ') + text + std::string(room - left, ' ');
  }
  return text + std::string(room, ' ');
}

int CharacterWidth(const Worksheet& sheet, int column) {
  // Halves round away from zero, so 8.43 gives 8 and 8.5 gives 9.
  return static_cast<int>(std::lround(sheet.ColumnWidth(column)));
}

}  // namespace

std::string FormattedText(Worksheet& sheet) {
  std::string out;
  if (sheet.CellMap().empty()) return out;
  RangeRef used = sheet.UsedRange().Ref();
  // Character position of each column's left edge, from the used range's first column.
  std::vector<long> edge(used.Columns() + 1, 0);
  for (int i = 0; i < used.Columns(); ++i) {
    edge[i + 1] = edge[i] + CharacterWidth(sheet, used.first.column + i);
  }
  const auto& cells = sheet.CellMap();
  // The iterator advances with the row loop and relies on the map being ordered row by row.
  auto it = cells.begin();
  for (int row = used.first.row; row <= used.last.row; ++row) {
    // The row's cells that hold a value, in column order; the store is sparse.
    std::vector<std::pair<int, const Cell*>> filled;
    for (; it != cells.end() && it->first.row == row; ++it) {
      if (it->second.value.index() != 0) filled.emplace_back(it->first.column, &it->second);
    }
    std::string line;
    long length = 0;
    for (size_t k = 0; k < filled.size(); ++k) {
      int index = filled[k].first - used.first.column;
      const Cell& cell = *filled[k].second;
      int width = static_cast<int>(edge[index + 1] - edge[index]);
      // Every earlier piece ends at or before this edge, so the gap is never negative.
      line += std::string(edge[index] - length, ' ');
      length = edge[index];
      HorizontalAlignment alignment = cell.format.alignment;
      std::string shown;
      if (const double* number = std::get_if<double>(&cell.value)) {
        if (alignment == HorizontalAlignment::General) alignment = HorizontalAlignment::Right;
        shown = Pad(FormatNumberToWidth(*number, cell.format.numberFormat, width), width, alignment);
      } else {
        const std::string& text = std::get<std::string>(cell.value);
        if (alignment != HorizontalAlignment::General && alignment != HorizontalAlignment::Left) {
          shown = Pad(text, width, alignment);
        } else {
          // Left text runs on over empty cells up to the next value; after the last
          // value of the row nothing stops it.
          long room = k + 1 < filled.size() ? edge[filled[k + 1].first - used.first.column] - edge[index]
                                            : std::max<long>(width, static_cast<long>(Length(text)));
          // The cap keeps the conversion to int in range.
          shown = Pad(text, static_cast<int>(std::min<long>(room, 1L << 30)), HorizontalAlignment::Left);
        }
      }
      line += shown;
      length += static_cast<long>(Length(shown));
    }
    size_t last = line.find_last_not_of(' ');
    // An all-blank line becomes empty.
    line.resize(last == std::string::npos ? 0 : last + 1);
    out += line;
    out += '\n';
  }
  return out;
}

void WriteFormattedText(Worksheet& sheet, const std::string& path) {
  const files::ReplaceResult replaced = files::ReplaceFileWith(path, FormattedText(sheet));
  // ReplaceError turns the failure, with the system's reason where given, into the thrown
  // FileError.
  if (!replaced) throw ReplaceError(path, replaced);
}

}  // namespace sheets
