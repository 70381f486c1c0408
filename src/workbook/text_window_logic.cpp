/*
 * Helpers for the text window that need no window: measuring lines, normalising line ends to CR
 * LF, turning a measure into twip sizes, and writing the quoted Save file.
 */
#include "workbook/text_window_logic.h"

#include <algorithm>

#include "case/file_replace.h"

namespace workbook {

TextMeasure TextDim(const std::string& text) {
  TextMeasure m;
  // Positions count from 1, as the measure was first defined.
  const size_t n = std::min<size_t>(text.size(), 2000);
  size_t p = 1;
  while (p < n) {
    size_t found = text.find("\r\n", p - 1);
    if (found == std::string::npos) break;
    size_t q = found + 1;
    m.width = std::max(m.width, static_cast<int>(q - p + 1));
    ++m.lines;
    p = q + 1;
  }
  return m;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

TwipsSize TextBoxSize(const TextMeasure& measure, int pointSize) {
  // The box has floors of 3500 by 2400 twips and counts at most 50 lines; at 9 points, width 40
  // and 10 lines give 5040 by 2880.
  return {std::max(3500, measure.width * 14 * pointSize), std::max(2400, std::min(measure.lines, 50) * 32 * pointSize)};
}

TwipsSize TextWindowSize(const TwipsSize& textBox) { return {textBox.width + 500, textBox.height + 1200}; }

bool SaveTextFile(const std::string& path, const std::string& text) {
  return casemodel::ReplaceFile(path, "\"" + text + "\"\r\n");
}

}  // namespace workbook
