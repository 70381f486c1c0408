#pragma once
// What the text window decides without a window: its measures of the text, its size in
// twips, and the file its Save writes.

#include <string>

namespace workbook {

struct TextMeasure {
  int width = 0;  // characters of the widest measured line, its line end included
  int lines = 0;  // line ends found
};

// Only lines that begin within the first 2000 characters count; text after the last
// CR LF is not measured.
TextMeasure TextDim(const std::string& text);

// Every line end (CR LF, LF or a lone CR) as CR LF, so text handed back by a text box
// measures and saves as the listing's own text does.
std::string WithCrLf(const std::string& text);

struct TwipsSize {
  int width = 0;
  int height = 0;
};

// The text box for a text measured at pointSize, and the window around it.
TwipsSize TextBoxSize(const TextMeasure& measure, int pointSize);
TwipsSize TextWindowSize(const TwipsSize& textBox);

// The Save file: the text in double quotes (inner quotes as they are), then CR LF,
// written through a temporary file. False when the file could not be written.
bool SaveTextFile(const std::string& path, const std::string& text);

}  // namespace workbook
