/*
 * Drives the xlsx writer and reader through Application and Workbook. It covers a round trip of
 * values, formats, widths, names and the active sheet; a comma locale; and files laid out by
 * another program, built from the parts under LIMNOVA_TEST_DATA/sheets/foreign and edited in
 * memory with ReplaceOnce before ZipFile packs them. Other cases cover escape decoding, UTF-8
 * refusal, chart sheets, damaged archives, the reader's size limits through PlainBook, and a FIFO
 * read in a child process. Each refused read must throw FileError and leave the Application with
 * no workbook.
 */
#include "sheets/xlsx.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "child_process.h"
#include "comma_locale.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/number_format.h"
#include "temp_path.h"

namespace sheets {
namespace {

namespace fs = std::filesystem;
using Parts = std::map<std::string, std::string>;

// The hand-made workbook parts, laid out as another spreadsheet program writes them.
Parts ForeignParts() {
  // Each call reads the files afresh, so every test may edit its own copy.
  Parts parts;
  fs::path root = fs::path(LIMNOVA_TEST_DATA) / "sheets" / "foreign";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // Keys are paths relative to the root with forward slashes, the form zip entry names take, for
    // example "xl/worksheets/sheet1.xml".
    parts[fs::relative(entry.path(), root).generic_string()] = bytes.str();
  }
  return parts;
}

std::string ZipFile(const Parts& parts, const std::string& name) {
  // Reusing a name truncates the earlier archive, so a path must be used before the next ZipFile
  // call with the same name.
  std::string path = TempPath(name);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [part, data] : parts) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    zip_file_add(archive, part.c_str(), source, ZIP_FL_OVERWRITE);
  }
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

// The temporary stream is flushed and closed at the end of the statement, before the caller reads
// the path.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void ExpectSameCells(const Worksheet& a, const Worksheet& b) {
  // ASSERT in a helper returns only from the helper, so a count mismatch skips the per-cell checks
  // for that sheet alone.
  ASSERT_EQ(a.CellMap().size(), b.CellMap().size()) << a.Name();
  for (const auto& [at, cell] : a.CellMap()) {
    const Cell* other = b.FindCell(at);
    ASSERT_NE(other, nullptr) << a.Name() << "!" << CellAddress(at);
    EXPECT_EQ(cell.value, other->value) << a.Name() << "!" << CellAddress(at);
    // Format covers bold, underline, alignment, wrapping and the number format, so a format-only
    // cell must survive as well.
    EXPECT_EQ(cell.format, other->format) << a.Name() << "!" << CellAddress(at);
  }
}

TEST(Xlsx, WriteThenReadGivesBackEveryValueFormatWidthAndName) {
  Application app;
  app.sheetsInNewWorkbook = 2;
  auto book = app.AddWorkbook();
  auto listing = book->Sheet(1);
  listing->SetName("T tests");
  auto other = book->Sheet(2);
  other->SetName("it's Plot");

  // The same value -1234.56789 goes into B1 to B8, one format each, so each format's round trip is
  // checked on an identical number.
  const char* formats[] = {"General", "0", "0.0", "0.00", "0.000", "0.0000", "0.00E+00", "0.0%"};
  int row = 1;
  for (const char* format : formats) {
    Range cell = listing->Cells(row++, 2);
    cell.SetValue(-1234.56789);
    cell.SetNumberFormat(format);
  }
  listing->Range("A1").SetValue("Segment & <Tributary> \"Ü\"");
  listing->Range("A1").SetBold(true);
  listing->Range("A2").SetValue(" ");  // a blank the plot listing writes to extend the sheet
  listing->Range("A3").SetValue("  leading and trailing  ");
  listing->Range("A4").SetValue(StoredFromFloat(0.1f));
  listing->Range("A5").SetValue(1e-300);
  listing->Range("A6").SetValue(6.02214076e23);
  listing->Range("A7").SetValue(0.0);
  listing->Range("C1").SetValue("Mean");
  listing->Range("C1").SetUnderline(true);
  listing->Range("C1").SetHorizontalAlignment(HorizontalAlignment::Right);
  listing->Range("C2").SetHorizontalAlignment(HorizontalAlignment::Center);
  listing->Range("C3").SetHorizontalAlignment(HorizontalAlignment::Left);
  listing->Range("C4").SetWrapText(true);
  listing->Range("D9").SetBold(true);  // a format without a value
  listing->Range("XFD1048576").SetValue("far corner");
  // Width 0 hides a column; 0.5, 3.57 and 12.71 test fractional widths, and 100 a wide one.
  for (auto [column, width] : std::map<int, double>{{1, 30}, {2, 12.71}, {3, 0}, {4, 0.5}, {5, 3.57}, {6, 100}}) {
    listing->SetColumnWidth(column, width);
  }
  other->SetDisplayGridlines(false);
  other->Range("B3").SetValue("label");
  book->AddName("Nseg", listing->Range("B2"));
  book->AddName("p_segs", other->Range("A7:A12"));
  listing->AddName("header_block", listing->Range("A1:C4"));
  other->AddName("p_label", other->Range("B3"));
  other->Activate();

  std::string path = TempPath("roundtrip.xlsx");
  book->SaveAs(path);
  // SaveAs renames the workbook to the file name without its folder.
  EXPECT_EQ(book->Name(), "roundtrip.xlsx");

  Application reader;
  auto read = reader.Open(path);
  ASSERT_EQ(read->SheetCount(), 2);
  EXPECT_EQ(read->Name(), "roundtrip.xlsx");
  EXPECT_EQ(read->Sheet(1)->Name(), "T tests");
  EXPECT_EQ(read->Sheet(2)->Name(), "it's Plot");
  EXPECT_EQ(read->ActiveSheet()->Name(), "it's Plot");
  for (int i = 1; i <= 2; ++i) {
    ExpectSameCells(*book->Sheet(i), *read->Sheet(i));
    EXPECT_EQ(book->Sheet(i)->ColumnWidths(), read->Sheet(i)->ColumnWidths());
    EXPECT_EQ(book->Sheet(i)->DisplayGridlines(), read->Sheet(i)->DisplayGridlines());
  }
  auto readListing = read->Sheet(1);
  EXPECT_EQ(readListing->Range("A4").AsReal(), 0.1);
  EXPECT_EQ(readListing->Range("Nseg").Address(), "$B$2");
  EXPECT_EQ(readListing->Range("header_block").Address(), "$A$1:$C$4");
  EXPECT_EQ(read->Sheet(2)->Range("p_label").AsText(), "label");
  EXPECT_EQ(read->Sheet(2)->Range("p_segs").Address(), "$A$7:$A$12");
  // Nseg and p_segs are workbook names; header_block and p_label are scoped to sheets 1 and 2, so
  // each scope holds its own count.
  EXPECT_EQ(read->Names().size(), 2u);
  EXPECT_EQ(read->Sheet(1)->Names().size(), 1u);
  // A sheet-scoped name is not visible from another sheet.
  EXPECT_FALSE(read->Sheet(2)->FindName("header_block"));
}

// One part of a written .xlsx file, as text.
std::string ZipPart(const std::string& path, const std::string& part) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return {};
  std::string data;
  zip_stat_t stat;
  if (zip_stat(archive, part.c_str(), 0, &stat) == 0) {
    if (zip_file_t* file = zip_fopen(archive, part.c_str(), 0)) {
      // The size from zip_stat is the unpacked size, so one zip_fread fills the buffer.
      data.resize(static_cast<size_t>(stat.size));
      zip_fread(file, data.data(), data.size());
      zip_fclose(file);
    }
  }
  zip_discard(archive);
  return data;
}

TEST(Xlsx, NumbersAreWrittenAndReadTheSameUnderACommaLocale) {
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not available";
  Application app;
  auto book = app.AddWorkbook();
  auto sheet = book->Sheet(1);
  const double values[] = {2.675, 0.125, -1234.5, 1e-300, 6.02214076e23};
  int row = 1;
  for (double value : values) sheet->Cells(row++, 1).SetValue(value);
  sheet->Range("A1").SetNumberFormat("0.00");
  sheet->SetColumnWidth(1, 12.71);
  std::string path = TempPath("comma.xlsx");
  book->SaveAs(path);

  std::string xml = ZipPart(path, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<v>2.675</v>"), std::string::npos) << xml;
  // Under the comma locale a printf-style writer would produce "2,675"; the writer must keep the
  // period.
  EXPECT_EQ(xml.find("2,675"), std::string::npos) << xml;

  Application reader;
  auto read = reader.Open(path);
  row = 1;
  for (double value : values) EXPECT_EQ(read->Sheet(1)->Cells(row++, 1).AsReal(), value);
  // Text applies the cell's "0.00" format, so 2.675 shows as 2.68 with its half rounded up.
  EXPECT_EQ(read->Sheet(1)->Range("A1").Text(), "2.68");
  EXPECT_EQ(read->Sheet(1)->ColumnWidth(1), sheet->ColumnWidth(1));
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the writer gave the thread its locale back
}

TEST(Xlsx, ReadsWhatOtherSpreadsheetProgramsWrite) {
  Application app;
  auto book = app.Open(ZipFile(ForeignParts(), "foreign.xlsx"));
  ASSERT_EQ(book->SheetCount(), 2);
  auto inputs = book->Sheet("inputs");
  auto response = book->Sheet("Load Response");
  // Sheet lookup by name and ActiveSheet return the same shared pointer, so the pointers compare
  // equal.
  EXPECT_EQ(book->ActiveSheet(), response);

  EXPECT_EQ(inputs->Range("A1").AsText(), "Segments");  // shared string
  EXPECT_TRUE(inputs->Range("A1").Bold());
  EXPECT_TRUE(inputs->Range("A1").Underline());
  EXPECT_EQ(inputs->Range("A1").Alignment(), HorizontalAlignment::Center);
  EXPECT_EQ(inputs->Range("B1").AsText(), "inline text");
  EXPECT_EQ(inputs->Range("A2").AsText(), "Deep Lake");  // rich text runs joined
  EXPECT_EQ(inputs->Range("A6").AsText(), "Total P");    // phonetic run left out
  EXPECT_EQ(inputs->Range("C3").AsReal(), 4.5);          // cached result of a formula
  EXPECT_EQ(inputs->Range("C3").Text(), "4.5");
  EXPECT_EQ(inputs->Range("D3").AsText(), "Deep Lake!");
  // Cells without an address follow the previous one in their row.
  EXPECT_EQ(inputs->Range("A4").Text(), "12.50%");
  EXPECT_EQ(inputs->Range("B4").AsReal(), -0.0025);
  EXPECT_EQ(inputs->Range("C4").Text(), "1.23E+04");
  EXPECT_EQ(inputs->Range("C4").Alignment(), HorizontalAlignment::Right);
  EXPECT_TRUE(inputs->Range("C4").WrapText());
  EXPECT_EQ(inputs->Range("B6").AsReal(), 1);
  EXPECT_EQ(inputs->Range("C6").AsText(), "#N/A");
  EXPECT_TRUE(inputs->Range("D6").IsEmpty());
  EXPECT_TRUE(inputs->Range("D6").Bold());

  EXPECT_EQ(inputs->ColumnWidth(1), 20);
  // The file's width text need not convert to exactly 8.43, hence the tolerance.
  EXPECT_NEAR(inputs->ColumnWidth(2), 8.43, 0.005);
  EXPECT_EQ(inputs->ColumnWidth(3), 12);
  EXPECT_EQ(inputs->ColumnWidth(4), 12);
  // A hidden column reads back as width 0.
  EXPECT_EQ(response->ColumnWidth(2), 0);
  EXPECT_TRUE(inputs->DisplayGridlines());
  EXPECT_FALSE(response->DisplayGridlines());

  // Names: absolute and relative references, both scopes; constants and lost refs skipped.
  EXPECT_EQ(inputs->Range("nseg").AsInteger(), 3);
  EXPECT_EQ(inputs->Range("rates").Address(), "$C$3:$C$4");
  EXPECT_EQ(response->Range("notes").AsText(), "note one");
  // notes is scoped to Load Response, so looking it up from inputs throws.
  EXPECT_THROW(inputs->Range("notes"), Error);
  // Exchange is a constant and lost is a lost reference, so the reader skips both.
  EXPECT_FALSE(book->FindName("Exchange"));
  EXPECT_FALSE(book->FindName("lost"));
}

std::string FullSpanColumns(int count) {
  std::string cols;
  for (int i = 0; i < count; ++i) cols += "<col min=\"1\" max=\"16384\" width=\"9\"/>";
  return cols;
}

// Replaces the first `from` in text by `to`; text must hold `from`.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // A failed ASSERT returns from this helper only, leaving text unchanged; the caller goes on and
  // fails later with a clear message.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(Xlsx, EscapedCharactersInStrings) {
  // Written by us: control characters and texts that look like escapes come back as typed.
  const std::string texts[] = {"\r",         "\x01",    "_x0041_",  "_x005F_", "a\r\nb\tc", "_x005f_x0041_",
                               "x_x00E9_y_", "\x1F_x_", "Ü and _x_"};
  Application app;
  auto book = app.AddWorkbook();
  int row = 1;
  for (const std::string& text : texts) book->Sheet(1)->Cells(row++, 1).SetValue(text);
  std::string path = TempPath("escapes.xlsx");
  book->SaveAs(path);
  Application reader;
  auto read = reader.Open(path);
  row = 1;
  for (const std::string& text : texts) {
    EXPECT_EQ(read->Sheet(1)->Cells(row++, 1).AsText(), text);
  }

  // Written by another program: shared, inline and formula strings are decoded.
  Parts parts = ForeignParts();
  // The reader decodes _xHHHH_ escapes, and a high and low surrogate escape pair becomes one
  // four-byte character. _x005F_ yields a literal underscore, so "_x005F_x0041_" reads as
  // "_x0041_". A lone surrogate escape and a short _x12_ stay as typed.
  ReplaceOnce(parts["xl/sharedStrings.xml"], "<t>Segments</t>",
              "<t>_x0041__x00e9__xD83D__xDE00_ _x005F_x0041_ _xD800_ _x12_</t>");
  // The foreign sheet uses an x: namespace prefix, so the reader must match elements by namespace
  // and not by prefix.
  ReplaceOnce(parts["xl/worksheets/sheet2.xml"], "<x:t>note one</x:t>", "<x:t>line_x000D_</x:t>");
  Application other;
  auto foreign = other.Open(ZipFile(parts, "escaped.xlsx"));
  EXPECT_EQ(foreign->Sheet("inputs")->Range("A1").AsText(), "A\xC3\xA9\xF0\x9F\x98\x80 _x0041_ _xD800_ _x12_");
  EXPECT_EQ(foreign->Sheet("Load Response")->Range("A3").AsText(), "line\r");
}

TEST(Xlsx, APartThatIsNotUtf8IsRefusedNamingThePart) {
  struct Fault {
    const char* what;
    std::string part;
    std::string from;
    std::string to;
  };
  const Fault faults[] = {
      {"stray bytes in a sheet", "xl/worksheets/sheet2.xml", "<x:t>note one</x:t>", "<x:t>\xFF\xFE\xC3</x:t>"},
      {"an overlong form in the shared strings", "xl/sharedStrings.xml", "<t>Segments</t>", "<t>S\xC0\xAF</t>"},
      {"a surrogate in the shared strings", "xl/sharedStrings.xml", "<t>Segments</t>", "<t>S\xED\xA0\x80</t>"},
      {"a character cut at the end of a sheet", "xl/worksheets/sheet1.xml", "</worksheet>", "</worksheet>\xC3"},
      {"a Latin-1 sheet name", "xl/workbook.xml", "name=\"Inputs\"", "name=\"Inp\xFCts\""},
  };
  for (const Fault& fault : faults) {
    Parts parts = ForeignParts();
    // A lone replacement is enough: the part is well-formed but its bytes are not valid UTF-8.
    ReplaceOnce(parts[fault.part], fault.from, fault.to);
    Application app;
    try {
      app.Open(ZipFile(parts, "not_utf8.xlsx"));
      ADD_FAILURE() << fault.what << ": read";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(fault.part + " is not valid UTF-8"), std::string::npos)
          << fault.what << ": " << e.what();
    }
    // A refused open must add no workbook to the Application.
    EXPECT_EQ(app.WorkbookCount(), 0) << fault.what;
  }
}

TEST(Xlsx, ChartSheetsPassedOverKeepTheOtherSheetsPositions) {
  // The chart sheet sits before, between or after the two worksheets.
  for (int chartAt = 0; chartAt <= 2; ++chartAt) {
    SCOPED_TRACE("chart sheet at " + std::to_string(chartAt));
    // For chartAt 0, 1 and 2 the two worksheets sit at indexes (1, 2), (0, 2) and (0, 1).
    int inputsAt = chartAt == 0 ? 1 : 0;
    int responseAt = chartAt <= 1 ? 2 : 1;
    std::string entries[3];
    entries[inputsAt] = "<sheet name=\"Inputs\" sheetId=\"1\" r:id=\"rId1\"/>";
    entries[responseAt] = "<sheet name=\"Load Response\" sheetId=\"3\" r:id=\"rId2\"/>";
    entries[chartAt] = "<sheet name=\"Chart1\" sheetId=\"4\" r:id=\"rId5\"/>";
    Parts parts = ForeignParts();
    std::string& workbook = parts["xl/workbook.xml"];
    ReplaceOnce(workbook,
                "<sheet name=\"Inputs\" sheetId=\"1\" r:id=\"rId1\"/>"
                "<sheet name=\"Load Response\" sheetId=\"3\" r:id=\"rId2\"/>",
                entries[0] + entries[1] + entries[2]);
    // activeTab and localSheetId count every sheet entry, the chart sheet included, so they follow
    // the worksheets' new indexes. The reader must map them past the sheet it skips.
    ReplaceOnce(workbook, "activeTab=\"1\"", "activeTab=\"" + std::to_string(responseAt) + "\"");
    ReplaceOnce(workbook, "localSheetId=\"0\">Inputs", "localSheetId=\"" + std::to_string(inputsAt) + "\">Inputs");
    ReplaceOnce(workbook, "localSheetId=\"1\">'Load", "localSheetId=\"" + std::to_string(responseAt) + "\">'Load");
    // The chart sheet gets its own relationship and part, so the reader sees a real chartsheet and
    // not a broken reference.
    ReplaceOnce(parts["xl/_rels/workbook.xml.rels"], "</Relationships>",
                "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/chartsheet\" "
                "Target=\"chartsheets/sheet1.xml\"/></Relationships>");
    parts["xl/chartsheets/sheet1.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews></chartsheet>";

    Application app;
    auto book = app.Open(ZipFile(parts, "chartsheet.xlsx"));
    // The chart sheet is passed over, leaving the two worksheets.
    ASSERT_EQ(book->SheetCount(), 2);
    auto response = book->Sheet("Load Response");
    EXPECT_EQ(book->ActiveSheet()->Name(), "Load Response");
    ASSERT_TRUE(response->FindName("notes"));
    EXPECT_EQ(response->Range("notes").AsText(), "note one");
    // If the reader counted indexes without the chart sheet, notes would attach to the wrong
    // sheet; this line and 870 catch that.
    EXPECT_FALSE(book->Sheet("Inputs")->FindName("notes"));
    EXPECT_EQ(book->FindName("Nseg")->AsInteger(), 3);
  }
}

TEST(Xlsx, DamagedOrForeignFilesFailClearlyAndLeaveNoWorkbook) {
  struct Damage {
    const char* what;
    std::string part;     // empty: remove nothing, replace nothing
    std::string replace;  // text to find in the part ...
    std::string with;     // ... and its replacement; "<remove>" drops the part
  };
  const Damage damages[] = {
      {"no workbook part", "xl/workbook.xml", "", "<remove>"},
      {"no sheet part", "xl/worksheets/sheet2.xml", "", "<remove>"},
      {"broken sheet XML", "xl/worksheets/sheet1.xml", "</sheetData>", "</sheetDat"},
      {"shared string out of range", "xl/worksheets/sheet1.xml", "<v>2</v>", "<v>99</v>"},
      {"negative shared string", "xl/worksheets/sheet1.xml", "<v>2</v>", "<v>-1</v>"},
      {"column past XFD", "xl/worksheets/sheet1.xml", "r=\"B1\"", "r=\"XFE1\""},
      {"row past the last", "xl/worksheets/sheet1.xml", "<row r=\"6\">", "<row r=\"1048577\">"},
      {"row zero", "xl/worksheets/sheet1.xml", "<row r=\"6\">", "<row r=\"0\">"},
      {"cell addressed in another row", "xl/worksheets/sheet1.xml", "r=\"B2\"", "r=\"B12\""},
      {"width columns past XFD", "xl/worksheets/sheet1.xml", "max=\"4\"", "max=\"16385\""},
      {"column widths spanning every column five times", "xl/worksheets/sheet1.xml", "<cols>",
       "<cols>" + FullSpanColumns(5)},
      {"unknown cell type", "xl/worksheets/sheet1.xml", "t=\"b\"", "t=\"zz\""},
      {"number that is no number", "xl/worksheets/sheet1.xml", "<v>3</v>", "<v>3x</v>"},
      {"style index not a number", "xl/worksheets/sheet1.xml", "s=\"3\"", "s=\"x\""},
      {"sheet without relationship", "xl/workbook.xml", "r:id=\"rId2\"", "r:id=\"rId9\""},
      {"no sheets", "xl/workbook.xml",
       "<sheet name=\"Inputs\" sheetId=\"1\" r:id=\"rId1\"/>"
       "<sheet name=\"Load Response\" sheetId=\"3\" r:id=\"rId2\"/>",
       ""},
      {"sheet name refused", "xl/workbook.xml", "name=\"Inputs\"", "name=\"In:puts\""},
      {"sheet names clash", "xl/workbook.xml", "name=\"Load Response\"", "name=\"INPUTS\""},
  };
  for (const Damage& damage : damages) {
    Parts parts = ForeignParts();
    ASSERT_TRUE(parts.count(damage.part)) << damage.what;
    // "<remove>" drops the whole part instead of editing its text.
    if (damage.with == "<remove>") {
      parts.erase(damage.part);
    } else {
      std::string& text = parts[damage.part];
      size_t at = text.find(damage.replace);
      ASSERT_NE(at, std::string::npos) << damage.what;
      text.replace(at, damage.replace.size(), damage.with);
    }
    Application app;
    // Each damage must throw FileError and leave WorkbookCount at 0, so a half-read workbook is
    // never kept.
    EXPECT_THROW(app.Open(ZipFile(parts, "damaged.xlsx")), FileError) << damage.what;
    EXPECT_EQ(app.WorkbookCount(), 0) << damage.what;
  }

  // The bytes of a whole valid archive, cut below into a half and a bare 30-byte header.
  std::string good = ReadFileBytes(ZipFile(ForeignParts(), "whole.xlsx"));
  const std::pair<const char*, std::string> raw[] = {
      {"empty file", ""},
      {"plain text", "Title line\nNseg 3\n"},
      {"first half of a workbook", good.substr(0, good.size() / 2)},
      {"zip header alone", good.substr(0, 30)},
  };
  for (const auto& [what, bytes] : raw) {
    std::string path = TempPath("raw.xlsx");
    // Every raw case is written to the same path, each replacing the last.
    WriteBytes(path, bytes);
    Application app;
    EXPECT_THROW(app.Open(path), FileError) << what;
    EXPECT_EQ(app.WorkbookCount(), 0) << what;
  }
  Application app;
  // A missing file is a FileError like a damaged one.
  EXPECT_THROW(app.Open(TempPath("no such file.xlsx")), FileError);

  // A few spans over every column are still a workbook.
  Parts wide = ForeignParts();
  ReplaceOnce(wide["xl/worksheets/sheet1.xml"], "<cols>", "<cols>" + FullSpanColumns(3));
  EXPECT_NO_THROW(app.Open(ZipFile(wide, "wide.xlsx")));
}

TEST(Xlsx, SaveFailureLeavesTheOldFileInPlace) {
  Application app;
  auto book = app.AddWorkbook();
  book->Sheet(1)->Range("A1").SetValue("first");
  std::string path = TempPath("kept.xlsx");
  book->SaveAs(path);
  std::string before = ReadFileBytes(path);
  book->Sheet(1)->Range("A1").SetValue(std::string(40000, 'x'));  // longer than a cell holds
  // Save writes to the path the earlier SaveAs gave the book; it fails on the oversized cell text.
  EXPECT_THROW(book->Save(), FileError);
  // The failed save must leave the earlier file's bytes untouched.
  EXPECT_EQ(ReadFileBytes(path), before);
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    // rfind with position 0 is a prefix test: no file named "kept.xlsx." plus anything may remain
    // in the folder.
    EXPECT_NE(entry.path().filename().string().rfind("kept.xlsx.", 0), 0u) << "left behind: " << entry.path();
  }
  // A folder that does not exist is also a FileError.
  EXPECT_THROW(book->SaveAs("/nonexistent-folder/out.xlsx"), FileError);
}

// A workbook in the plainest layout the reader takes. Sheet i is named "S<i>" and
// takes its cells from part i modulo the number of parts, so many sheets may share one.
struct PlainBook {
  // Defaults to one part with an empty sheetData.
  std::vector<std::string> sheetParts = {"<sheetData/>"};  // what each <worksheet> holds
  // With sheets greater than the part count, several sheets point at one part.
  size_t sheets = 0;                                       // sheets listed; 0: one for each part
  std::string sharedStrings;                               // <si> items
  std::string styles;                                      // what <styleSheet> holds
  std::string names;                                       // <definedName> items

  // Always writes the package and workbook relationships, the workbook, the shared strings and the
  // styles, even when they are empty. The workbook lists sheets S1..Sn, and sheet i uses
  // relationship "part" i modulo the part count. For example, one part and sheets = 3 gives S1, S2
  // and S3 all reading sheet1.xml.
  Parts Make() const {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string relsHead =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Parts parts;
    parts["_rels/.rels"] = relsHead + "<Relationship Id=\"rId1\" Type=\"" + rel +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    std::string rels = relsHead + "<Relationship Id=\"strings\" Type=\"" + rel +
                       "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"styles\" Type=\"" + rel +
                       "/styles\" Target=\"styles.xml\"/>";
    for (size_t p = 0; p < sheetParts.size(); ++p) {
      std::string name = "sheet" + std::to_string(p + 1) + ".xml";
      rels += "<Relationship Id=\"part" + std::to_string(p) + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/" +
              name + "\"/>";
      parts["xl/worksheets/" + name] = "<worksheet xmlns=\"" + main + "\">" + sheetParts[p] + "</worksheet>";
    }
    parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    std::string book = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>";
    // sheets == 0 means one sheet per part.
    for (size_t i = 0; i < (sheets ? sheets : sheetParts.size()); ++i) {
      book += "<sheet name=\"S" + std::to_string(i + 1) + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"part" +
              std::to_string(i % sheetParts.size()) + "\"/>";
    }
    parts["xl/workbook.xml"] = book + "</sheets><definedNames>" + names + "</definedNames></workbook>";
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>";
    parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>";
    return parts;
  }
};

// part made exactly `bytes` long by a comment after its first element's start tag.
void PadTo(std::string& part, size_t bytes) {
  // The comment adds its text length plus 7 bytes ("<!--" and "-->"), so the padding length is
  // bytes minus the current size minus 7, and bytes must be at least size + 7.
  ASSERT_GE(bytes, part.size() + 7);
  // PlainBook parts have no XML declaration, so the first '>' ends the root start tag and the
  // comment lands inside the root element.
  part.insert(part.find('>') + 1, "<!--" + std::string(bytes - part.size() - 7, 'x') + "-->");
}

std::string Repeat(const std::string& text, size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}
// Sets the unpacked size the archive declares for part, in its local and central headers.
void DeclareSize(std::string& zip, const std::string& part, uint32_t size) {
  auto put = [&](size_t at) {
    // Least significant byte first, as zip headers store sizes.
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  };
  int patched = 0;
  for (size_t at = 0; at + 46 + part.size() <= zip.size(); ++at) {
    if (zip.compare(at, 4, "PK\3\4") == 0 && zip.compare(at + 30, part.size(), part) == 0) {
      put(at + 22);
      ++patched;
    }
    if (zip.compare(at, 4, "PK\1\2") == 0 && zip.compare(at + 46, part.size(), part) == 0) {
      put(at + 24);
      ++patched;
    }
  }
  EXPECT_EQ(patched, 2) << part;
}

TEST(Xlsx, FilesPastTheReadersLimitsAreRefusedAndFilesAtThemRead) {
  // The cell has no r attribute, so it takes the first place in its row, A1.
  const std::string valueRow = "<row r=\"1\"><c><v>7</v></c></row>";
  auto sizedPart = [&](size_t bytes) {
    PlainBook book;
    book.sheetParts = {"<sheetData>" + valueRow + "</sheetData>"};
    Parts parts = book.Make();
    PadTo(parts["xl/worksheets/sheet1.xml"], bytes);
    return ZipFile(parts, "sized.xlsx");
  };
  // The archive stays small, but its headers claim kMaxPartBytes + 1 bytes, so the refusal must
  // come from the declared size.
  auto declaredPart = [&] {
    PlainBook book;
    book.sheetParts = {"<sheetData>" + valueRow + "</sheetData>"};
    std::string path = ZipFile(book.Make(), "declared.xlsx");
    std::string bytes = ReadFileBytes(path);
    DeclareSize(bytes, "xl/worksheets/sheet1.xml", static_cast<uint32_t>(kMaxPartBytes + 1));
    WriteBytes(path, bytes);
    return path;
  };
  // Sheets that all take their cells from one part as large as a part may be.
  auto sharedPart = [&](size_t sheets) {
    PlainBook book;
    book.sheetParts = {"<sheetData>" + valueRow + "</sheetData>"};
    book.sheets = sheets;
    Parts parts = book.Make();
    PadTo(parts["xl/worksheets/sheet1.xml"], kMaxPartBytes);
    return ZipFile(parts, "shared.xlsx");
  };
  // Ten columns with a width and one cell with a value on S1, the blank cells split
  // between S1 and S2.
  auto cells = [&](size_t blanks) {
    // Rows of 10000 empty cells, then a row with the remainder. For example, 25000 gives two full
    // rows and one of 5000; a zero remainder still adds an empty row.
    auto blankRows = [](size_t count) {
      return Repeat("<row>" + Repeat("<c/>", 10000) + "</row>", count / 10000) + "<row>" +
             Repeat("<c/>", count % 10000) + "</row>";
    };
    PlainBook book;
    book.sheetParts = {"<cols><col min=\"1\" max=\"10\" width=\"12\"/></cols><sheetData>" + valueRow +
                           blankRows(blanks / 2) + "</sheetData>",
                       "<sheetData>" + blankRows(blanks - blanks / 2) + "</sheetData>"};
    return ZipFile(book.Make(), "cells.xlsx");
  };
  // One shared string of 32 KB in as many cells as the texts may fill, then one more
  // cell with an inline text of `extra` characters.
  const std::string longText(32768, 'x');
  // holders is how many 32768-character copies fit in kMaxWorkbookTextBytes. The one shared string
  // counts once for each cell that uses it.
  const size_t holders = kMaxWorkbookTextBytes / longText.size();
  auto text = [&](size_t extra) {
    PlainBook book;
    book.sharedStrings = "<si><t>" + longText + "</t></si>";
    // The inline text fills what the copies leave of the limit plus extra, so extra 0 is exactly
    // at the limit and extra 1 is one character past it.
    book.sheetParts = {"<sheetData><row>" + Repeat("<c t=\"s\"><v>0</v></c>", holders) +
                       "</row><row><c t=\"inlineStr\"><is><t>" +
                       std::string(kMaxWorkbookTextBytes - holders * longText.size() + extra, 'y') +
                       "</t></is></c></row></sheetData>"};
    return ZipFile(book.Make(), "text.xlsx");
  };
  // Every cell styled with the 32768-character format code counts that code toward the text limit,
  // so holders + 1 such cells are refused as too much text.
  auto numberFormats = [&](size_t cells) {
    PlainBook book;
    book.styles = "<numFmts><numFmt numFmtId=\"200\" formatCode=\"" + longText +
                  "\"/></numFmts><cellXfs><xf numFmtId=\"200\"/></cellXfs>";
    book.sheetParts = {"<sheetData><row>" + Repeat("<c s=\"0\"><v>1</v></c>", cells) + "</row></sheetData>"};
    return ZipFile(book.Make(), "formats.xlsx");
  };
  auto sheets = [&](size_t count) {
    PlainBook book;
    book.sheets = count;
    return ZipFile(book.Make(), "sheets.xlsx");
  };
  auto names = [&](size_t count) {
    PlainBook book;
    for (size_t n = 1; n <= count; ++n) {
      book.names += "<definedName name=\"nm_" + std::to_string(n) + "\">S1!$A$" + std::to_string(n) + "</definedName>";
    }
    return ZipFile(book.Make(), "names.xlsx");
  };

  // The number of whole full-size parts kMaxWorkbookBytes can hold.
  const size_t fullParts = kMaxWorkbookBytes / kMaxPartBytes;
  struct Limit {
    const char* what;
    std::function<std::string()> file;
    // A null refusal means the file must open and pass check; otherwise the message must contain
    // this text.
    const char* refusal;  // part of the refusal's message; nullptr: the file reads
    std::function<void(Workbook&)> check = nullptr;
  };
  const Limit limits[] = {
      {"a part as large as a part may be", [&] { return sizedPart(kMaxPartBytes); }, nullptr,
       [](Workbook& book) { EXPECT_EQ(book.Sheet("S1")->Range("A1").AsReal(), 7); }},
      {"a part one byte larger", [&] { return sizedPart(kMaxPartBytes + 1); }, "part too large"},
      {"a small part declaring itself larger", declaredPart, "part too large"},
      {"the parts read just within the workbook's bytes", [&] { return sharedPart(fullParts - 1); }, nullptr,
       [&](Workbook& book) { EXPECT_EQ(book.SheetCount(), static_cast<int>(fullParts - 1)); }},
      {"one part read past the workbook's bytes", [&] { return sharedPart(fullParts); }, "Workbook too large"},
      {"as many cells and widths as a workbook may hold", [&] { return cells(kMaxWorkbookCells - 11); }, nullptr,
       [](Workbook& book) {
         EXPECT_EQ(book.Sheet("S1")->Range("A1").AsReal(), 7);
         EXPECT_EQ(book.Sheet("S1")->ColumnWidths().size(), 10u);
       }},
      {"one blank cell more", [&] { return cells(kMaxWorkbookCells - 10); }, "Too many cells"},
      {"as much cell text as a workbook may hold", [&] { return text(0); }, nullptr,
       [&](Workbook& book) {
         // Offset(0, holders - 1) from A1 is the last cell holding the shared string.
         EXPECT_EQ(book.Sheet("S1")->Range("A1").Offset(0, static_cast<int>(holders) - 1).AsText(), longText);
       }},
      {"one character more", [&] { return text(1); }, "Too much text"},
      {"a long number format in one cell too many", [&] { return numberFormats(holders + 1); }, "Too much text"},
      {"as many sheets as a workbook may have", [&] { return sheets(kMaxSheets); }, nullptr,
       [](Workbook& book) { EXPECT_EQ(book.SheetCount(), kMaxSheets); }},
      {"one sheet more", [&] { return sheets(kMaxSheets + 1); }, "Too many sheets"},
      {"as many names as a workbook may have", [&] { return names(kMaxDefinedNames); }, nullptr,
       [](Workbook& book) {
         EXPECT_EQ(book.Names().size(), static_cast<size_t>(kMaxDefinedNames));
         EXPECT_EQ(book.FindName("nm_" + std::to_string(kMaxDefinedNames))->Address(),
                   "$A$" + std::to_string(kMaxDefinedNames));
       }},
      {"one name more", [&] { return names(kMaxDefinedNames + 1); }, "Too many defined names"},
  };
  for (const Limit& limit : limits) {
    Application app;
    const std::string path = limit.file();
    // Files meant to read are opened and checked, and the loop moves on without the refusal
    // checks.
    if (!limit.refusal) {
      std::shared_ptr<Workbook> book;
      EXPECT_NO_THROW(book = app.Open(path)) << limit.what;
      // book stays null if Open threw, which EXPECT_NO_THROW has already reported.
      if (book && limit.check) limit.check(*book);
      continue;
    }
    try {
      app.Open(path);
      ADD_FAILURE() << limit.what << ": read";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find(limit.refusal), std::string::npos) << limit.what << ": " << error.what();
    }
    // A refused file must leave the Application without a workbook.
    EXPECT_EQ(app.WorkbookCount(), 0) << limit.what;
  }
}

// A pipe named like a workbook (the input worksheet, the template) is refused at once; the
// read runs in a child process that a timer ends, so a read that waits fails the test.
TEST(Xlsx, APipeIsRefusedWithoutWaiting) {
  const std::string pipe = TempPath("pipe.xlsx");
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  const testsupport::ChildEnd end = testsupport::RunInChild(
      [&] {
        int refused = 0;
        try {
          ReadFileBytes(pipe);
        } catch (const FileError& e) {
          refused += std::string(e.what()) == "Not a regular file (a folder, a pipe or a device)";
        }
        Application app;
        try {
          app.Open(pipe);
        } catch (const FileError&) {
          refused += app.WorkbookCount() == 0;
        }
        return refused == 2 ? 0 : 1;
      },
      5);
  // Describe reports how the child ended when it did not exit with status 0.
  EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
  // The FIFO is removed here because it stays in the test folder until then.
  fs::remove(pipe);
}

}  // namespace
}  // namespace sheets
