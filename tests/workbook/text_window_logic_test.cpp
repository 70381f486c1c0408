/*
 * Tests the sizing and saving logic behind the text window. TextDim measures CRLF-ended text,
 * TextBoxSize turns a measure and a font size into twips, and TextWindowSize adds the window
 * around the box. WithCrLf normalizes line ends, and SaveTextFile writes a listing.
 */
#include "workbook/text_window_logic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "temporary_folder.h"

using namespace workbook;

namespace {

// Builds count lines of length x's, each ended by CRLF; each line after the first measures length
// + 2.
std::string Lines(int count, int length) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(length, 'x') + "\r\n";
  return text;
}

}  // namespace

TEST(TextDim, MeasuresLinesAsTheWindowSizesThem) {
  struct Case {
    const char* what;
    std::string text;
    int width, lines;
  };
  // Width is the longest line's measure. A first line of 59 + 1 and later lines of 58 + 2 both
  // give 60, and lines of 98 characters take 100 each, so 20 of them start within 2000.
  const std::vector<Case> cases = {
      {"empty", "", 0, 0},
      {"two lines", "abc\r\ndef", 4, 1},  // the last line has no line end
      {"first line counts its length + 1, later ones + 2", "x\r\nxxxxx\r\n", 7, 2},
      {"59 then 58", std::string(59, 'a') + "\r\n" + Lines(5, 58), 60, 6},
      {"LF alone ends no line", "abc\ndef\n", 0, 0},
      {"only lines starting in the first 2000 characters", Lines(100, 98), 100, 20},
  };
  for (const Case& c : cases) {
    TextMeasure m = TextDim(c.text);
    EXPECT_EQ(m.width, c.width) << c.what;
    EXPECT_EQ(m.lines, c.lines) << c.what;
  }
}

TEST(TextDim, SizesTheTextBoxAndTheWindowAroundIt) {
  struct Case {
    const char* what;
    std::string text;
    int boxWidth, boxHeight;
  };
  // Height is lines * 32 * 9, at least 2400 and capped at 50 lines; for example, 9 lines give
  // 2592. Width is measure * 14 * 9, at least 3500, so a measure of 60 gives 7560.
  const std::vector<Case> cases = {
      {"empty", "", 3500, 2400},
      {"59 then lines of at most 58", std::string(59, 'a') + "\r\n" + Lines(3, 58), 7560, 2400},
      {"8 lines", Lines(8, 10), 3500, 2400},
      {"9 lines", Lines(9, 10), 3500, 2592},
      {"50 lines", Lines(50, 2), 3500, 14400},
      {"100 lines keep the height of 50", Lines(100, 2), 3500, 14400},
  };
  for (const Case& c : cases) {
    TwipsSize box = TextBoxSize(TextDim(c.text), 9);
    EXPECT_EQ(box.width, c.boxWidth) << c.what;
    EXPECT_EQ(box.height, c.boxHeight) << c.what;
  }
  // The window is the box plus 500 wide and 1200 high.
  TwipsSize window = TextWindowSize(TextBoxSize(TextDim(""), 9));
  EXPECT_EQ(window.width, 4000);
  EXPECT_EQ(window.height, 3600);
}

TEST(TextDim, LineEndsOfATextBoxBecomeCrLfBeforeMeasuring) {
  EXPECT_EQ(WithCrLf("a\nb\r\nc\rd\n"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(WithCrLf("\r\n\r\n"), "\r\n\r\n");
  TextMeasure fromLf = TextDim(WithCrLf("abc\ndef"));
  EXPECT_EQ(fromLf.width, 4);
  EXPECT_EQ(fromLf.lines, 1);
}

TEST(SaveTextFile, WritesTheTextInQuotesAndRefusesAReadOnlyTarget) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.File("listing.txt");
  ASSERT_TRUE(SaveTextFile(path, "abc \"x\"\r\ndef"));
  // The text goes between double quotes, with inner quotes left as they are, then CRLF. A
  // read-only target or a missing folder returns false and leaves any file as it was.
  EXPECT_EQ(testsupport::ReadBytes(path), "\"abc \"x\"\r\ndef\"\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(SaveTextFile(path, "new"));
  EXPECT_EQ(testsupport::ReadBytes(path), "\"abc \"x\"\r\ndef\"\r\n");
  EXPECT_FALSE(SaveTextFile(folder.File("gone/listing.txt"), "new"));
}
