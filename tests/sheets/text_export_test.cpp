#include "sheets/text_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/number_format.h"
#include "temp_path.h"

namespace sheets {
namespace {

TEST(TextExport, ListingSheetAsFormattedText) {
  Application app;
  auto book = app.AddWorkbook();
  auto sheet = book->Sheet(1);
  sheet->SetName("T tests");
  sheet->SetColumnWidth(1, 10);
  sheet->SetColumnWidth(2, 8);
  sheet->SetColumnWidth(3, 6);
  // Row 1: a title runs on over the empty cells to its right and past the used range.
  sheet->Range("A1").SetValue("Predicted & Observed Values");
  // Row 2: a text cut where the next cell holds a value.
  sheet->Range("A2").SetValue("File: /cases/deep.lvc");
  sheet->Range("B2").SetValue(1.0);
  sheet->Range("B2").SetNumberFormat("0.0");
  // Row 3: headings, centred and right-aligned.
  sheet->Range("A3").SetValue("Segment");
  sheet->Range("B3").SetValue("Mean");
  sheet->Range("B3").SetHorizontalAlignment(HorizontalAlignment::Center);
  sheet->Range("C3").SetValue("CV");
  sheet->Range("C3").SetHorizontalAlignment(HorizontalAlignment::Right);
  // Row 4: numbers under their formats; a number too wide for its column.
  sheet->Range("A4").SetValue(1);
  sheet->Range("B4").SetValue(StoredFromFloat(12.345f));
  sheet->Range("B4").SetNumberFormat("0.00");
  sheet->Range("C4").SetValue(0.1234);
  sheet->Range("C4").SetNumberFormat("0.0%");
  // Row 5 left empty; row 6: a too-wide fixed number, a left-aligned number, General fit.
  sheet->Range("A6").SetValue(1.0 / 3);
  sheet->Range("B6").SetValue(-2);
  sheet->Range("B6").SetHorizontalAlignment(HorizontalAlignment::Left);
  sheet->Range("C6").SetValue(123456.0);
  sheet->Range("C6").SetNumberFormat("0.00");
  // Row 7: centred text longer than its column is cut at its own width.
  sheet->Range("B7").SetValue("Area-Wtd Mean");
  sheet->Range("B7").SetHorizontalAlignment(HorizontalAlignment::Center);

  const std::string expected =
      "Predicted & Observed Values\n"
      "File: /cas     1.0\n"
      "Segment     Mean      CV\n"
      "         1   12.35 12.3%\n"
      "\n"
      "0.33333333-2      ######\n"
      "          Area-Wtd\n";
  EXPECT_EQ(FormattedText(*sheet), expected);
}

TEST(TextExport, UsedRangeStartsAtItsFirstCellAndCountsCharacters) {
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  sheet->SetColumnWidth(3, 4);
  sheet->Range("B2").SetValue("Überläufe");  // multi-byte letters count as one
  sheet->Range("C2").SetValue("x");
  sheet->Range("C3").SetBold(true);  // a format alone extends the used range
  EXPECT_EQ(FormattedText(*sheet), "Überläufx\n\n");
  auto empty = app.AddWorkbook()->Sheet(1);
  EXPECT_EQ(FormattedText(*empty), "");
}

TEST(TextExport, FarCellsKeepTheirColumns) {
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  sheet->SetColumnWidth(3, 2);
  sheet->Range("A1").SetValue("a");
  sheet->Range("XFD3").SetValue(7);
  std::string text = FormattedText(*sheet);
  // Columns A to XFC are 16383 columns of 8 characters but for C, which has 2.
  std::string expected = "a\n\n" + std::string(16382 * 8 + 2 + 7, ' ') + "7\n";
  EXPECT_EQ(text, expected);
}

TEST(TextExport, SaveAsTextWritesTheActiveSheetAndTakesTheFileName) {
  Application app;
  auto book = app.AddWorkbook();
  book->Sheet(1)->Range("A1").SetValue("first");
  auto listing = book->AddSheet();
  listing->Range("A1").SetValue(2.5);
  std::string path = TempPath("T tests.prn");
  book->SaveAs(path, kFileFormatText);
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "     2.5\n");
  EXPECT_EQ(book->Name(), "T tests.prn");
  EXPECT_THROW(book->SaveAs("/nonexistent-folder/x.prn", kFileFormatText), FileError);
}

}  // namespace
}  // namespace sheets
