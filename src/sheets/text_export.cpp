#include "sheets/text_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sheets/errors.h"
#include "sheets/number_format.h"

namespace sheets {

namespace {

// Widths and cuts count characters, not bytes, so UTF-8 text keeps its columns.
size_t Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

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
  if (room <= 0) return Cut(text, width);
  if (alignment == HorizontalAlignment::Right) return std::string(room, ' ') + text;
  if (alignment == HorizontalAlignment::Center) {
    int left = room / 2;
    return std::string(left, ' ') + text + std::string(room - left, ' ');
  }
  return text + std::string(room, ' ');
}

int CharacterWidth(const Worksheet& sheet, int column) {
  return static_cast<int>(std::lround(sheet.ColumnWidth(column)));
}

}  // namespace

std::string FormattedText(Worksheet& sheet) {
  std::string out;
  if (sheet.CellMap().empty()) return out;
  RangeRef used = sheet.UsedRange().Ref();
  for (int row = used.first.row; row <= used.last.row; ++row) {
    std::string line;
    int column = used.first.column;
    while (column <= used.last.column) {
      int width = CharacterWidth(sheet, column);
      const Cell* cell = sheet.FindCell({row, column});
      if (!cell || cell->value.index() == 0) {
        line += std::string(width, ' ');
        ++column;
        continue;
      }
      HorizontalAlignment alignment = cell->format.alignment;
      if (const double* number = std::get_if<double>(&cell->value)) {
        if (alignment == HorizontalAlignment::General) alignment = HorizontalAlignment::Right;
        line += Pad(FormatNumberToWidth(*number, cell->format.numberFormat, width), width,
                    alignment);
        ++column;
        continue;
      }
      const std::string& text = std::get<std::string>(cell->value);
      if (alignment != HorizontalAlignment::General && alignment != HorizontalAlignment::Left) {
        line += Pad(text, width, alignment);
        ++column;
        continue;
      }
      // Left text runs on over the empty cells to its right; nothing follows the last.
      int span = width;
      int next = column + 1;
      bool open = true;
      while (static_cast<int>(Length(text)) > span && next <= used.last.column) {
        const Cell* neighbour = sheet.FindCell({row, next});
        if (neighbour && neighbour->value.index() != 0) {
          open = false;
          break;
        }
        span += CharacterWidth(sheet, next);
        ++next;
      }
      if (open && next > used.last.column) span = std::max(span, static_cast<int>(Length(text)));
      line += Pad(text, span, HorizontalAlignment::Left);
      column = next;
    }
    size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    out += line;
    out += '\n';
  }
  return out;
}

void WriteFormattedText(Worksheet& sheet, const std::string& path) {
  std::string text = FormattedText(sheet);
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw FileError("Cannot write " + path);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      throw FileError("Cannot write " + path);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    throw FileError("Cannot write " + path + ": " + error.message());
  }
}

}  // namespace sheets
