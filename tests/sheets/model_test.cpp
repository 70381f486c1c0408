/*
 * Exercises the in-memory spreadsheet model: an Application holds workbooks, each workbook holds
 * sheets, and each sheet keeps a sparse cell map with formats, column widths, pictures, names and
 * charts. Workbook and sheet handles and Range values throw Error once their sheet is deleted or
 * their workbook closed. Names resolve at sheet scope before workbook scope, and copying a sheet
 * carries its names, pictures and charts and points them at the copy. Charts hold their references
 * as text and fill their series only when Calculate runs.
 */
#include "sheets/model.h"
#include "temp_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "sheets/errors.h"

namespace sheets {
namespace {

// Workbook file names and sheet names are matched without regard to case; GetWorkbook throws where
// FindWorkbook returns null.
TEST(Application, FindsWorkbooksAndSheetsWithoutRegardToCase) {
  Application app;
  auto book = app.AddWorkbook();
  book->SaveAs(TempPath("Limn.xlsx"));
  EXPECT_EQ(app.FindWorkbook("limn.XLSX"), book);
  EXPECT_EQ(app.FindWorkbook("other.xlsx"), nullptr);
  EXPECT_THROW(app.GetWorkbook("other.xlsx"), Error);
  // A workbook kept in memory takes a file name without a file; names stay unique.
  auto memory = app.AddWorkbook();
  memory->Rename("limnova_output.xlsx");
  EXPECT_EQ(app.FindWorkbook("LIMNOVA_OUTPUT.xlsx"), memory);
  EXPECT_TRUE(memory->Path().empty());
  // Renaming to a name that differs from an open workbook's only in case is refused, as is an
  // empty name.
  EXPECT_THROW(memory->Rename("LIMN.xlsx"), Error);
  EXPECT_THROW(memory->Rename(""), Error);

  book->Sheet(1)->SetName("Load Response");
  EXPECT_EQ(book->FindSheet("load response"), book->Sheet(1));
  EXPECT_THROW(book->Sheet("plot"), Error);
  // A second sheet may not take the same name in another case.
  auto other = book->AddSheet();
  EXPECT_THROW(other->SetName("LOAD RESPONSE"), Error);
  // Refused: empty, a colon, a slash, brackets, and a name of 32 characters.
  for (const char* bad : {"", "a:b", "a/b", "[x]", "1234567890123456789012345678901x"}) {
    EXPECT_THROW(other->SetName(bad), Error) << bad;
  }
}

TEST(Application, PlainStateAndNormalDistribution) {
  Application app;
  EXPECT_EQ(app.Version(), "16.0");
  // The state and calculation constants equal the numbers checked below.
  app.windowState = kWindowMinimized;
  app.calculation = kCalculationManual;
  EXPECT_EQ(app.windowState, -4140);
  EXPECT_EQ(app.calculation, -4135);
  // NormSDist is the standard normal distribution function: 0.5 at 0, and the shown values at 1.96
  // and -1 to within 1e-15.
  EXPECT_DOUBLE_EQ(app.NormSDist(0), 0.5);
  EXPECT_NEAR(app.NormSDist(1.96), 0.9750021048517795, 1e-15);
  EXPECT_NEAR(app.NormSDist(-1), 0.15865525393145707, 1e-15);
}

TEST(Workbook, SavedStateAndSelectedCells) {
  Application app;
  app.sheetsInNewWorkbook = 2;
  auto book = app.AddWorkbook();
  EXPECT_FALSE(book->saved);
  // A failed save throws FileError and leaves saved false; each successful save, the text format
  // included, sets it.
  EXPECT_THROW(book->SaveAs("/nonexistent-folder/out.xlsx"), FileError);
  EXPECT_FALSE(book->saved);
  book->SaveAs(TempPath("saved.xlsx"));
  EXPECT_TRUE(book->saved);
  book->saved = false;
  book->Save();
  EXPECT_TRUE(book->saved);
  book->saved = false;
  book->SaveAs(TempPath("saved.prn"), kFileFormatText);
  EXPECT_TRUE(book->saved);

  // Each sheet keeps its own selected cell, the top left cell of what was selected.
  auto first = book->Sheet(1);
  auto second = book->Sheet(2);
  EXPECT_EQ(first->selectedCell, (CellRef{1, 1}));
  first->Range("C5:D9").Select();
  second->Range("B2").Select();
  // C5:D9 selects row 5, column 3.
  EXPECT_EQ(first->selectedCell, (CellRef{5, 3}));
  EXPECT_EQ(second->selectedCell, (CellRef{2, 2}));
  auto keep = first->Range("A1");
  first->Delete();
  // A Range taken before its sheet was deleted throws on use.
  EXPECT_THROW(keep.Select(), Error);
}

// A new workbook takes its sheet count from sheetsInNewWorkbook; the next added sheet is numbered
// after them, so Sheet4.
TEST(Workbook, AddsInFrontAndNeverDeletesTheLastSheet) {
  Application app;
  app.sheetsInNewWorkbook = 3;
  auto book = app.AddWorkbook();
  ASSERT_EQ(book->SheetCount(), 3);
  EXPECT_EQ(book->Sheet(3)->Name(), "Sheet3");
  // The new sheet goes in front of the active one (the first) and becomes active.
  auto added = book->AddSheet();
  EXPECT_EQ(added->Name(), "Sheet4");
  EXPECT_EQ(added->Index(), 1);
  EXPECT_EQ(book->ActiveSheet(), added);

  // Lookup by name ignores case, so "sheet3" finds Sheet3.
  for (const char* name : {"Sheet1", "Sheet2", "sheet3"}) book->Sheet(name)->Delete();
  ASSERT_EQ(book->SheetCount(), 1);
  // The last sheet refuses deletion and stays alive.
  EXPECT_THROW(added->Delete(), Error);
  EXPECT_EQ(book->SheetCount(), 1);
  EXPECT_TRUE(added->IsAlive());
}

TEST(Workbook, ClosedWorkbooksAndDeletedSheetsStopAnswering) {
  Application app;
  auto book = app.AddWorkbook();
  auto first = book->Sheet(1);
  auto second = book->AddSheet();
  Range cell = first->Range("A1");
  first->Delete();
  EXPECT_FALSE(first->IsAlive());
  EXPECT_THROW(cell.SetValue(1.0), Error);
  EXPECT_THROW(first->Range("A1"), Error);

  // Closing a workbook ends its sheets and removes it from the Application's count.
  book->Close();
  EXPECT_FALSE(book->IsOpen());
  EXPECT_FALSE(second->IsAlive());
  EXPECT_THROW(book->SheetCount(), Error);
  EXPECT_EQ(app.WorkbookCount(), 0);
}

TEST(Range, AddressesOffsetsAndLimits) {
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  Range anchor = sheet->Range("A4");
  // Offset takes rows, then columns: A4 moved by 2 and 3 is D6; Address() is absolute unless given
  // false.
  EXPECT_EQ(anchor.Offset(2, 3).Address(false), "D6");
  EXPECT_EQ(sheet->Range("b2:c3").Offset(1, 1).Address(), "$C$3:$D$4");
  // Cells counts from 1 at the block's corner: row 2, column 3 of B2:D5 is D3.
  EXPECT_EQ(sheet->Range("B2:D5").Cells(2, 3).Address(false), "D3");
  EXPECT_THROW(anchor.Offset(-4, 0), Error);
  EXPECT_THROW(sheet->Range("XFD1").Offset(0, 1), Error);
  EXPECT_THROW(sheet->Range("A1048576").Offset(1, 0), Error);
  // An offset of the largest int still throws instead of landing on some row.
  EXPECT_THROW(sheet->Range("A1").Offset(2147483647, 0), Error);
  EXPECT_THROW(sheet->Range("XFE1"), Error);
  EXPECT_THROW(sheet->Cells(0, 1), Error);
  // The far corner is a cell like any other, and the store stays sparse.
  sheet->Range("XFD1048576").SetValue(7);
  // Only the written cell is stored; formatting the whole sheet is refused, while clearing it is
  // allowed and empties the map.
  EXPECT_EQ(sheet->CellMap().size(), 1u);
  EXPECT_EQ(sheet->UsedRange().Address(false), "XFD1048576");
  EXPECT_THROW(sheet->Range("A1:XFD1048576").SetBold(true), Error);
  sheet->Range("A1:XFD1048576").Clear();
  EXPECT_TRUE(sheet->CellMap().empty());
}

TEST(Range, ConvertsCellsForReadersAndFailsClearly) {
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  sheet->Range("A1").SetValue(12.0);
  // Surrounding spaces are ignored when text is read as a number.
  sheet->Range("A2").SetValue(" 2.5 ");
  sheet->Range("A3").SetValue("Deep Lake");
  sheet->Range("A4").SetValue(2.5);
  sheet->Range("A5").SetValue(3e10);
  sheet->Range("A6").SetValue(0.1f);

  EXPECT_EQ(sheet->Range("A1").AsInteger(), 12);
  EXPECT_EQ(sheet->Range("A1").AsText(), "12");
  EXPECT_DOUBLE_EQ(sheet->Range("A2").AsReal(), 2.5);
  EXPECT_EQ(sheet->Range("A3").AsText(), "Deep Lake");
  // 2.5 rounds to the even 2.
  EXPECT_EQ(sheet->Range("A4").AsInteger(), 2);  // halves to even
  // The float 0.1f reads back as "0.1".
  EXPECT_EQ(sheet->Range("A6").AsText(), "0.1");
  // An empty cell reads as 0 or empty text.
  EXPECT_EQ(sheet->Range("B9").AsInteger(), 0);
  EXPECT_EQ(sheet->Range("B9").AsReal(), 0.0);
  EXPECT_EQ(sheet->Range("B9").AsText(), "");

  try {
    sheet->Range("A3").AsReal();
    FAIL() << "text converted to a number";
  } catch (const Error& e) {
    // The error message names the offending cell.
    EXPECT_NE(std::string(e.what()).find("A3"), std::string::npos) << e.what();
  }
  EXPECT_THROW(sheet->Range("A3").AsInteger(), Error);
  // 3e10 is refused as an integer, and a NaN cannot be stored at all.
  EXPECT_THROW(sheet->Range("A5").AsInteger(), Error);
  EXPECT_THROW(sheet->Range("A1").SetValue(std::nan("")), Error);
}

TEST(Range, ClearContentsKeepsFormatsAndClearDropsThem) {
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  Range block = sheet->Range("C3:D4");
  block.SetValue(1.5);
  block.SetNumberFormat("0.00");
  block.SetBold(true);
  // ClearContents empties values but keeps the number format and bold, so the used range is still
  // C3:D4; Clear also drops the formats and the cells.
  block.ClearContents();
  EXPECT_TRUE(sheet->Range("C3").IsEmpty());
  EXPECT_EQ(sheet->Range("D4").NumberFormat(), "0.00");
  EXPECT_TRUE(sheet->Range("D4").Bold());
  EXPECT_EQ(sheet->UsedRange().Address(false), "C3:D4");
  block.Clear();
  EXPECT_EQ(sheet->Range("D4").NumberFormat(), "General");
  EXPECT_TRUE(sheet->CellMap().empty());
  // Writing an empty text empties the cell.
  sheet->Range("A1").SetValue("x");
  sheet->Range("A1").SetValue("");
  EXPECT_TRUE(sheet->CellMap().empty());
  sheet->Range("A1").SetValue("x");
  sheet->Range("A1").SetValue(CellValue(std::string()));
  EXPECT_TRUE(sheet->CellMap().empty());
}

TEST(Worksheet, NamesAndNumberFormatsNoFileCanHoldAreRefused) {
  // Both sit in attributes of the file, where no character can be escaped.
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  // Each string holds a byte or sequence the model refuses; after the refusals the name and the
  // format keep their previous values, and the last name is kept byte for byte.
  for (const std::string& bad : {std::string("In\0puts", 7), std::string("Inputs\x01"), std::string("\xEF\xBF\xBE"),
                                 std::string("In\xEF\xBF\xBFputs"), std::string("Inp\xFCts")}) {
    EXPECT_THROW(sheet->SetName(bad), Error) << bad;
    EXPECT_THROW(sheet->Range("A1").SetNumberFormat("0.00" + bad), Error) << bad;
  }
  EXPECT_EQ(sheet->Name(), "Sheet1");
  EXPECT_EQ(sheet->Range("A1").NumberFormat(), "General");
  sheet->SetName("Zürich \xEF\xBF\xBD");
  EXPECT_EQ(sheet->Name(), "Zürich \xEF\xBF\xBD");
}

TEST(Range, CopiesValuesAndFormatsToAnotherSheet) {
  Application app;
  auto book = app.AddWorkbook();
  auto headers = book->Sheet(1);
  auto listing = book->AddSheet();
  headers->Range("B2").SetValue("Segment");
  headers->Range("B2").SetBold(true);
  headers->Range("B2").SetHorizontalAlignment(-4108);
  headers->Range("C3").SetValue(0.25);
  headers->Range("C3").SetNumberFormat("0.0%");
  listing->Range("F5").SetValue("old");   // inside the destination block: overwritten
  listing->Range("G5").SetValue("kept");  // outside it

  // The block's values and formats land with B2 at E5; a blank source cell empties its
  // destination, and cells outside the block are untouched.
  headers->Range("B2:C3").CopyTo(listing->Range("E5"));
  EXPECT_EQ(listing->Range("E5").AsText(), "Segment");
  EXPECT_TRUE(listing->Range("E5").Bold());
  EXPECT_EQ(listing->Range("E5").Alignment(), HorizontalAlignment::Center);
  EXPECT_EQ(listing->Range("F6").Text(), "25.0%");
  EXPECT_TRUE(listing->Range("F5").IsEmpty());  // the source's blank C2 lands there
  EXPECT_EQ(listing->Range("G5").AsText(), "kept");

  // A destination block that would pass the sheet's last column is refused, as is an unknown
  // alignment code.
  EXPECT_THROW(headers->Range("B2:C3").CopyTo(listing->Range("XFD1")), Error);
  EXPECT_THROW(headers->Range("A1").SetHorizontalAlignment(42), Error);
}

// Pictures anchored inside the source block move by the same offset as the cells, 8 rows and 4
// columns; a picture inside the destination is replaced and one outside it is kept.
TEST(Range, CopyTakesThePicturesAnchoredInsideTheBlock) {
  // Source block B2:D4, copied so that B2 lands on F10.
  struct PictureCase {
    const char* anchor;
    const char* landsAt;  // nullptr: stays behind
  };
  const PictureCase cases[] = {
      {"B2", "F10"},    // top left corner
      {"D4", "H12"},    // bottom right edge, still inside
      {"C3", "G11"},    // middle
      {"E4", nullptr},  // one column right of the block
      {"B5", nullptr},  // one row below it
      {"A1", nullptr},
  };
  const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G'};
  for (bool sameSheet : {true, false}) {
    SCOPED_TRACE(sameSheet ? "same sheet" : "other workbook");
    Application app;
    auto source = app.AddWorkbook()->Sheet(1);
    auto into = sameSheet ? source : app.AddWorkbook()->Sheet(1);
    for (const PictureCase& c : cases) source->AddPicture(source->Range(c.anchor), png, 40, 30);
    into->AddPicture(into->Range("G10"), png, 40, 30);  // inside the destination: replaced
    into->AddPicture(into->Range("I10"), png, 40, 30);  // right of it: kept
    size_t before = into->Pictures().size();

    // The second copy replaces what the first brought, so each picture lands once.
    for (int delivery = 0; delivery < 2; ++delivery) {
      source->Range("B2:D4").CopyTo(into->Range("F10"));
    }
    std::vector<CellRef> anchors;
    for (const Picture& picture : into->Pictures()) anchors.push_back(picture.anchor);
    auto count = [&](const char* address) {
      CellRef at = into->Range(address).Ref().first;
      return std::count(anchors.begin(), anchors.end(), at);
    };
    for (const PictureCase& c : cases) {
      if (c.landsAt) {
        EXPECT_EQ(count(c.landsAt), 1) << c.anchor;
      } else if (!sameSheet) {
        EXPECT_EQ(count(c.anchor), 0) << c.anchor << " came along";
      }
    }
    EXPECT_EQ(count("G10"), 0);
    EXPECT_EQ(count("I10"), 1);
    // G10 goes and three arrive; on the same sheet the source pictures stay put as well.
    EXPECT_EQ(into->Pictures().size(), before - 1 + 3);
    if (!sameSheet) {
      EXPECT_EQ(source->Pictures().size(), std::size(cases));
    }
  }
}

TEST(Worksheet, ColumnWidthsKeepToThePixel) {
  Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  EXPECT_NEAR(sheet->ColumnWidth(1), 8.43, 0.005);
  sheet->Range("B1:C1").SetColumnWidth(12.71);
  EXPECT_NEAR(sheet->ColumnWidth(3), 12.71, 0.005);
  // A width of 12.71 is kept as exactly 89/7, within 0.005 of what was asked.
  EXPECT_EQ(sheet->ColumnWidth(3), 89.0 / 7);
  sheet->SetColumnWidth(4, 0);
  EXPECT_EQ(sheet->ColumnWidth(4), 0);
  // Zero is allowed; a negative width or a column past 16384 throws.
  EXPECT_THROW(sheet->SetColumnWidth(16385, 3), Error);
  EXPECT_THROW(sheet->SetColumnWidth(2, -1), Error);
}

TEST(Names, ResolveAtSheetScopeThenWorkbookScope) {
  Application app;
  auto book = app.AddWorkbook();
  auto key = book->Sheet(1);
  key->SetName("key");
  auto inputs = book->AddSheet();
  inputs->SetName("Inputs");
  book->AddName("Nseg", inputs->Range("C5"));
  book->AddName("tolerance", key->Range("B2"));
  inputs->AddName("tolerance", inputs->Range("$D$9"));

  EXPECT_EQ(inputs->Range("nseg").Address(false), "C5");
  // The sheet's own name shadows the workbook name of the same spelling on that sheet.
  EXPECT_EQ(inputs->Range("Tolerance").Address(false), "D9");  // own name first
  EXPECT_EQ(key->Range("tolerance").Address(false), "B2");
  // A workbook name on another sheet is not a range of this one.
  EXPECT_THROW(key->Range("Nseg"), Error);
  EXPECT_EQ(book->FindName("NSEG")->Sheet().Name(), "Inputs");
  // Names that read as a cell address or contain a space are refused.
  EXPECT_THROW(book->AddName("A1", key->Range("A1")), Error);
  EXPECT_THROW(book->AddName("two words", key->Range("A1")), Error);
  // Names follow a renamed sheet.
  inputs->SetName("Edited");
  // Resolve takes sheet-qualified text, quoted or not, and follows the rename, so the old sheet
  // name finds nothing.
  EXPECT_EQ(book->Resolve("Edited!Nseg", nullptr)->Address(false), "C5");
  EXPECT_EQ(book->Resolve("='Edited'!$A$1:$B$2", nullptr)->Address(false), "A1:B2");
  EXPECT_FALSE(book->Resolve("Inputs!A1", nullptr));

  // Both scopes refuse a target in another workbook and keep what they had.
  auto foreign = app.AddWorkbook()->Sheet(1);
  EXPECT_THROW(book->AddName("elsewhere", foreign->Range("A1")), Error);
  EXPECT_THROW(inputs->AddName("elsewhere", foreign->Range("A1")), Error);
  // The failed replacement leaves the old "tolerance" target and the count of names as they were.
  EXPECT_THROW(inputs->AddName("tolerance", foreign->Range("A1")), Error);
  EXPECT_FALSE(inputs->FindName("elsewhere"));
  EXPECT_EQ(&inputs->Range("tolerance").Sheet(), inputs.get());
  EXPECT_EQ(inputs->Names().size(), 1u);
}

TEST(Workbook, SheetCopyKeepsValuesFormatsWidthsPicturesAndNames) {
  Application app;
  auto templ = app.AddWorkbook();
  auto inputs = templ->Sheet(1);
  inputs->SetName("Inputs");
  inputs->Range("C3").SetValue(3.25);
  inputs->Range("C3").SetNumberFormat("0.00");
  inputs->Range("A1").SetBold(true);
  inputs->SetColumnWidth(2, 20);
  inputs->SetDisplayGridlines(false);
  inputs->AddPicture(inputs->Range("A20"), {0x89, 'P', 'N', 'G'}, 200, 100);
  inputs->AddName("notes", inputs->Range("B40"));
  templ->AddName("Nseg", inputs->Range("C3"));

  inputs->Range("C3").Select();

  auto output = app.AddWorkbook();
  // Copied into another workbook, the sheet becomes active and keeps its selection, name, values,
  // formats, widths, gridlines and picture anchor.
  auto copy = output->CopySheet(*inputs, 1);
  EXPECT_EQ(output->ActiveSheet(), copy);
  EXPECT_EQ(copy->selectedCell, (CellRef{3, 3}));
  EXPECT_EQ(copy->Name(), "Inputs");
  EXPECT_EQ(copy->Index(), 1);
  EXPECT_EQ(copy->Range("C3").Text(), "3.25");
  EXPECT_TRUE(copy->Range("A1").Bold());
  EXPECT_EQ(copy->ColumnWidth(2), 20);
  EXPECT_FALSE(copy->DisplayGridlines());
  ASSERT_EQ(copy->Pictures().size(), 1u);
  EXPECT_EQ(copy->Pictures()[0].anchor, (CellRef{20, 1}));
  // Names point at the copy: sheet names stay sheet names, workbook names come along.
  EXPECT_EQ(&copy->Range("notes").Sheet(), copy.get());
  // A workbook name on the source is recreated in the output workbook, pointing at the copy.
  EXPECT_EQ(&output->FindName("Nseg")->Sheet(), copy.get());

  // The copy is independent of its source.
  copy->Range("C3").SetValue(9);
  EXPECT_EQ(inputs->Range("C3").AsReal(), 3.25);

  // Within one workbook the copy takes a free name and the workbook name as its own.
  auto second = templ->CopySheet(*inputs, 2);
  EXPECT_EQ(templ->ActiveSheet(), second);
  EXPECT_EQ(second->Name(), "Inputs (2)");
  EXPECT_EQ(second->Range("Nseg").Address(false), "C3");
  EXPECT_EQ(&second->Range("Nseg").Sheet(), second.get());
  EXPECT_EQ(&templ->FindName("Nseg")->Sheet(), inputs.get());
}

TEST(Workbook, DeletingACopiedSheetTakesItsNamesAlong) {
  for (bool sameBook : {true, false}) {
    SCOPED_TRACE(sameBook ? "same workbook" : "other workbook");
    Application app;
    auto templ = app.AddWorkbook();
    auto source = templ->Sheet(1);
    source->SetName("Title");
    source->Range("A1").SetValue("Deep Lake");
    templ->AddName("title", source->Range("A1"));
    source->AddName("notes", source->Range("B2"));
    auto into = sameBook ? templ : app.AddWorkbook();
    auto other = into->AddSheetAt(into->SheetCount() + 1, "Other");

    // Two rounds: deleting a copy removes names that point into it, even ones held by another
    // sheet, while the workbook name "title" survives.
    for (int round = 0; round < 2; ++round) {
      auto copy = into->CopySheet(*source, 1);
      ASSERT_NO_THROW(copy->Range("title"));
      EXPECT_EQ(copy->Range("title").AsText(), "Deep Lake");
      EXPECT_EQ(&copy->Range("notes").Sheet(), copy.get());
      other->AddName("on_copy", copy->Range("C3"));
      copy->Delete();
      EXPECT_FALSE(other->FindName("on_copy"));
      EXPECT_NO_THROW(into->FindName("title"));
    }
    auto kept = into->CopySheet(*source, 1);
    EXPECT_EQ(kept->Range("title").AsText(), "Deep Lake");
    // The template's name stays on the source; in another workbook the name follows the newest
    // copy, and saving afterwards still succeeds.
    EXPECT_EQ(&templ->FindName("title")->Sheet(), source.get());
    if (!sameBook) {
      EXPECT_EQ(&into->FindName("title")->Sheet(), kept.get());
    }
    EXPECT_NO_THROW(into->SaveAs(TempPath("after_delete.xlsx")));
  }
}

TEST(Charts, SeriesFollowTheirCellsAndTheSheetCopy) {
  Application app;
  auto book = app.AddWorkbook();
  auto plot = book->Sheet(1);
  plot->SetName("Plot");
  for (int i = 0; i < 3; ++i) {
    plot->Cells(7 + i, 1).SetValue("Seg " + std::to_string(i + 1));
    plot->Cells(7 + i, 2).SetValue(10.0 * (i + 1));
    plot->Cells(7 + i, 8).SetValue(1.0);
    plot->Cells(7 + i, 9).SetValue(0.5);
  }
  // The cleared B8 reads back as NaN after Calculate.
  plot->Range("B8").ClearContents();  // a gap
  book->AddName("p_pred", plot->Range("B7:B9"));
  Chart& chart = plot->AddChart("segments");
  chart.title = "Total P";
  chart.valueAxis.scaleType = ScaleType::Logarithmic;
  chart.valueAxis.minimum = 1;
  chart.valueAxis.crossesAt = 1;
  // The default value holds until the program sets another.
  EXPECT_EQ(chart.valueAxis.minorTickMark, -4142);  // none until the program sets one
  chart.valueAxis.minorTickMark = 3;
  Series series;
  series.name = "Predicted";
  series.categoriesRef = "=Plot!$A$7:$A$9";
  series.valuesRef = "p_pred";
  series.errorPlusRef = "=Plot!$H$7:$H$9";
  // A reference without a sheet part resolves on the sheet passed to Calculate; a bare text like
  // "p_pred" is a defined name.
  series.errorMinusRef = "$I$7:$I$9";
  chart.series.push_back(series);

  // Series are filled only here; the change to B9 below shows only after the next Calculate.
  app.Calculate();
  const Series& read = plot->Charts()[0].series[0];
  EXPECT_EQ(read.shownName, "Predicted");
  EXPECT_EQ(read.categories, (std::vector<std::string>{"Seg 1", "Seg 2", "Seg 3"}));
  ASSERT_EQ(read.values.size(), 3u);
  EXPECT_EQ(read.values[0], 10);
  EXPECT_TRUE(std::isnan(read.values[1]));
  EXPECT_EQ(read.errorPlus, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(read.errorMinus, (std::vector<double>{0.5, 0.5, 0.5}));

  plot->Range("B9").SetValue(99);
  app.Calculate();
  EXPECT_EQ(plot->Charts()[0].series[0].values[2], 99);

  // A copied chart reads its own sheet's cells.
  auto copy = book->CopySheet(*plot, 2);
  copy->Range("H7").SetValue(4);
  // The copied chart resolves against the copy's cells and keeps its axis settings.
  copy->Charts()[0].Calculate(*copy);
  EXPECT_EQ(copy->Charts()[0].series[0].errorPlus[0], 4);
  EXPECT_EQ(copy->Charts()[0].valueAxis.scaleType, ScaleType::Logarithmic);
  EXPECT_EQ(copy->Charts()[0].valueAxis.minorTickMark, 3);

  chart.series[0].valuesRef = "missing_name";
  // A defined name that does not exist makes Calculate throw.
  EXPECT_THROW(chart.Calculate(*plot), Error);
}

}  // namespace
}  // namespace sheets
