/*
 * Saves a workbook that holds every kind of content and requires CheckWrittenXlsx to accept the
 * saved bytes and the reader to return them. The archive is unpacked with libzip into a map from
 * part name to bytes. One part at a time is damaged, the map is repacked, and the check must throw
 * FileError with a message naming the problem. Each XML part also goes through a strict libxml2
 * parse, because texts XML cannot hold must still be written in a form both strict and lenient
 * readers take back.
 */
#include "sheets/xlsx_check.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <zip.h>

#include <cfloat>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/number_format.h"
#include "sheets/xlsx.h"
#include "temp_path.h"

namespace sheets {
namespace {

using Parts = std::map<std::string, std::string>;
using namespace std::string_literals;

// A 1 x 1 PNG: the writer reads the picture's size from its header.
const std::vector<unsigned char> kPng = {
    0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I',  'H',  'D',  'R',  0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 'I',  'D',  'A',  'T',  0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};

// Numbers that need 17 significant digits, every kind of cell, a picture and names at
// both scopes, one of them left behind by a deleted sheet.
std::shared_ptr<Workbook> EverythingWorkbook(Application& app) {
  // Three sheets, so that the third can carry names and then be deleted.
  app.sheetsInNewWorkbook = 3;
  auto book = app.AddWorkbook();
  auto listing = book->Sheet(1);
  listing->SetName("Overall Balances");
  auto plot = book->Sheet(2);
  plot->SetName("it's Plot");
  // Includes 0.1 + 0.2 and 1/3, which need 17 digits to be held exactly, the smallest subnormal
  // 4.9e-324, negative zero, 1e308 and a float-derived value.
  const double numbers[] = {
      0.1 + 0.2, 1.0 / 3, 2.0 / 3 * 1e-300, 4.9e-324, -0.0, 123456789012345678.0, 1e308, StoredFromFloat(0.1f),
      -2.675,    0.0};
  int row = 1;
  for (double number : numbers) listing->Cells(row++, 1).SetValue(number);
  const std::string texts[] = {"Segment & <Tributary> \"Ü\" '€' 😀",
                               " ",
                               "  leading and trailing  ",
                               "control \x01\r\n\t end",
                               "_x0041_ as typed",
                               std::string(32767, 'x')};
  row = 1;
  for (const std::string& text : texts) listing->Cells(row++, 2).SetValue(text);
  listing->Range("C1").SetBold(true);  // a format without a value
  listing->Range("C2").SetNumberFormat("0.00E+00");
  listing->Range("C2").SetValue(6.02214076e23);
  // XFD1048576 is the last column and row, so the sheet's used range spans the whole grid.
  listing->Range("XFD1048576").SetValue("far corner");
  listing->SetColumnWidth(2, 40);
  // The picture adds the drawing and media parts that two damage cases cut.
  plot->AddPicture(plot->Range("B2"), kPng, 40, 30);
  plot->Range("A1").SetValue("label");
  book->AddName("Nseg", listing->Range("A2"));
  book->AddName("p_segs", plot->Range("A7:A12"));
  listing->AddName("header_block", listing->Range("A1:C4"));
  plot->AddName("p_label", plot->Range("A1"));
  book->Sheet(3)->AddName("gone", book->Sheet(3)->Range("A1"));
  book->AddName("gone_too", book->Sheet(3)->Range("B2"));
  book->Sheet(3)->Delete();
  return book;
}

// Reads an in-memory archive into a map from entry name to bytes; on an unreadable archive it
// records a failure and returns an empty map.
Parts Unzip(const std::string& bytes) {
  Parts parts;
  zip_error_t error;
  zip_error_init(&error);
  // Flag 0 means libzip does not free the buffer, so bytes must stay alive until zip_discard,
  // which runs before return.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr);
  if (!archive) return parts;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string data(static_cast<size_t>(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    // A zero-length entry is left as an empty string without calling zip_fread.
    if (!data.empty()) zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    parts[stat.name] = data;
  }
  // zip_discard closes the archive without writing anything back.
  zip_discard(archive);
  return parts;
}

// The parts packed again as the library packs whatever its part files hold: each with a
// checksum of its own bytes.
std::string Zip(const Parts& parts) {
  // Every call writes and truncates the same file, so each result must be read into a string
  // before the next call.
  const std::string path = TempPath("repacked.xlsx");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, data] : parts) {
    // zip_source_buffer refers to each part's bytes without copying until zip_close, which runs
    // while parts is still alive.
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
  }
  // The archive is written only at zip_close, so a nonzero result means no usable file.
  EXPECT_EQ(zip_close(archive), 0);
  return ReadFileBytes(path);
}

TEST(XlsxCheck, AValidSaveOfEveryKindOfContentPassesAndReadsBack) {
  Application app;
  auto book = EverythingWorkbook(app);
  const std::string path = TempPath("everything.xlsx");
  ASSERT_NO_THROW(book->SaveAs(path));
  const std::string bytes = ReadFileBytes(path);
  // CheckWrittenXlsx throws FileError on any problem it finds; a save of everything must raise
  // none.
  EXPECT_NO_THROW(CheckWrittenXlsx(*book, bytes));

  // 0.1 + 0.2 reads back as it was written, to 16 digits, not as it is held.
  Application reader;
  auto read = reader.Open(path);
  EXPECT_EQ(read->Sheet(1)->Range("A1").AsReal(), 0.3);
  EXPECT_EQ(read->Sheet(1)->Range("B6").AsText(), std::string(32767, 'x'));
  EXPECT_FALSE(read->FindName("gone_too"));
}

// Every XML part as a strict parser reads it; pugixml, which the reader uses, takes any
// byte and character.
void ExpectStrictXml(const Parts& parts) {
  for (const auto& [name, data] : parts) {
    // Only .xml and .rels parts are XML; the PNG and other media are skipped.
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    // NONET keeps the parser off the network, and NOERROR and NOWARNING keep libxml2 from
    // printing; the message is taken from xmlGetLastError instead.
    xmlDocPtr document = xmlReadMemory(data.data(), static_cast<int>(data.size()), name.c_str(), nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlError* error = xmlGetLastError();
    EXPECT_NE(document, nullptr) << name << ": " << (error && error->message ? error->message : "");
    xmlFreeDoc(document);
  }
}

TEST(XlsxCheck, TextsXmlCannotHoldAreWrittenSoEveryReaderTakesThemBack) {
  struct Text {
    std::string held;
    std::string readBack;  // empty: as held
  };
  // The "s" suffix makes std::string literals keep their embedded NUL bytes, which a const char*
  // would cut off.
  const Text texts[] = {
      {"\xEF\xBF\xBE"s, ""},                         // U+FFFE, as a pasted byte-order mark
      {"end \xEF\xBF\xBF"s, ""},                     // U+FFFF
      {"\0"s, ""},                                   // U+0000 alone
      {"Deep Lake\0 after the NUL"s, ""},            // a title read with a NUL inside
      {"\x01\0\xEF\xBF\xBE\x1F\r\n\t_x0000_"s, ""},  // beside control characters and an escape typed
      {"_xFFFE_ and _x0000_ as typed"s, ""},
      // A typed "_xHHHH" right before a character written as an escape, whose "_" would
      // otherwise close it.
      {"_x0041\0"s, ""},
      {"_x0041\x01 after"s, ""},
      {"_x00e9\r"s, ""},
      {"_xFFFE\xEF\xBF\xBE"s, ""},
      {"_xabcd\xEF\xBF\xBF"s, ""},
      {"_x0041\x1F_x0042\0_xD800\x0B"s, ""},
      {"_x0041\t and _x0041\n"s, ""},
      {"\xEF\xBF\xBD\xEF\xBF\xBC kept"s, ""},  // U+FFFD and U+FFFC are characters like any
      // Bytes that are no UTF-8 are written as U+FFFD, one for each.
      {"raw \xFF\xFE\xC3"s, "raw \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"s},
      {"cut \xE2\x82 \xED\xA0\x80"s, "cut \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"s},
  };
  Application app;
  auto book = app.AddWorkbook();
  auto sheet = book->Sheet(1);
  int row = 1;
  for (const Text& text : texts) sheet->Cells(row++, 1).SetValue(text.held);
  sheet->Range("B1").SetValue(CellValue(std::string()));  // empty, as the text overload makes it
  EXPECT_TRUE(sheet->Range("B1").IsEmpty());

  const std::string path = TempPath("xml_texts.xlsx");
  ASSERT_NO_THROW(book->SaveAs(path));
  const std::string bytes = ReadFileBytes(path);
  EXPECT_NO_THROW(CheckWrittenXlsx(*book, bytes));
  // The strict parse comes after CheckWrittenXlsx, so it tests parts the library itself has
  // already passed.
  ExpectStrictXml(Unzip(bytes));

  Application reader;
  auto read = reader.Open(path)->Sheet(1);
  row = 1;
  for (const Text& text : texts) {
    // The row is printed as row - 1 because it was already incremented in the comparison.
    EXPECT_EQ(read->Cells(row++, 1).AsText(), text.readBack.empty() ? text.held : text.readBack) << row - 1;
  }
  EXPECT_EQ(read->Range("B1").Value(), CellValue());
}

TEST(XlsxCheck, AnArchiveWithAPartCutOrChangedIsRefused) {
  Application app;
  auto book = EverythingWorkbook(app);
  const std::string path = TempPath("valid.xlsx");
  book->SaveAs(path);
  const Parts valid = Unzip(ReadFileBytes(path));
  // Repacking the undamaged parts must pass, so every refusal below comes from the damage and not
  // from the repacking.
  ASSERT_NO_THROW(CheckWrittenXlsx(*book, Zip(valid)));  // repacking alone changes nothing

  auto cutInside = [](const std::string& element) {
    // Cuts at the last occurrence of the element text plus half its length. For "<c r=\"A5\"",
    // which is 9 characters, 4 are kept, so the part ends in "<c r" inside a start tag.
    return [element](std::string& part) { part.resize(part.rfind(element) + element.size() / 2); };
  };
  struct Damage {
    const char* what;
    std::string part;
    std::function<void(std::string&)> damage;
    // Only a substring of the refusal message is required, so the checker may add detail around
    // it.
    const char* says;  // in the refusal's message
  };
  const Damage damages[] = {
      {"a part the reader skips, emptied", "docProps/core.xml", [](std::string& part) { part.clear(); },
       "docProps/core.xml is not complete XML"},
      {"every part emptied", "", nullptr, "is not complete XML"},
      {"the sheet cut inside an element", "xl/worksheets/sheet1.xml", cutInside("<c r=\"A5\""),
       "sheet1.xml is not complete XML"},
      {"the theme cut inside an element", "xl/theme/theme1.xml", cutInside("<a:latin"),
       "theme1.xml is not complete XML"},
      {"the content types cut between elements", "[Content_Types].xml",
       [](std::string& part) { part.resize(part.rfind("<Override")); }, "[Content_Types].xml is not complete XML"},
      {"the drawing cut at its root's end tag", "xl/drawings/drawing1.xml",
       [](std::string& part) { part.resize(part.rfind("</")); }, "drawing1.xml is not complete XML"},
      {"a number changed in a complete sheet", "xl/worksheets/sheet1.xml",
       [](std::string& part) { part.replace(part.find("<v>0.3</v>"), 10, "<v>0.4</v>"); },
       "cell A1 of sheet Overall Balances reads back otherwise"},
      {"a cell dropped from a complete sheet", "xl/worksheets/sheet1.xml",
       [](std::string& part) {
         const size_t at = part.find("<c r=\"A2\"");
         // Erasing from A2's cell up to B2's cell removes exactly the A2 cell and leaves the XML
         // complete.
         part.erase(at, part.find("<c r=\"B2\"") - at);
       },
       "cell A2 of sheet Overall Balances does not read back"},
      {"a defined name dropped", "xl/workbook.xml",
       [](std::string& part) {
         const size_t at = part.find("<definedName name=\"p_segs\"");
         // 14 is the length of "</definedName>", so the whole element goes and the part stays
         // well-formed.
         part.erase(at, part.find("</definedName>", at) + 14 - at);
       },
       "defined names do not read back"},
      {"a character XML forbids in a complete part", "xl/sharedStrings.xml",
       [](std::string& part) {
         // 12 is the length of "<t>label</t>"; the replacement puts a character XML forbids inside
         // a text that is otherwise valid.
         part.replace(part.find("<t>label</t>"), 12,
                      "<t>la\xEF\xBF\xBE"
                      "bel</t>");
       },
       "sharedStrings.xml holds a character XML forbids"},
      {"a control character in a part the reader skips", "docProps/app.xml",
       [](std::string& part) { part.insert(part.rfind("</"), "\x01"); }, "app.xml holds a character XML forbids"},
      {"bytes that are no UTF-8 in a complete part", "xl/worksheets/sheet2.xml",
       [](std::string& part) { part.insert(part.rfind("</"), "\xFF\xFE"); }, "sheet2.xml is not valid UTF-8"},
      {"the picture cut short", "xl/media/image1.png", [](std::string& part) { part.resize(part.size() / 2); },
       "lacks the picture"},
  };
  for (const Damage& d : damages) {
    // Each damage starts from a fresh copy of the valid parts, so damages never combine.
    Parts parts = valid;
    if (d.part.empty()) {
      for (auto& [name, data] : parts) data.clear();
    } else {
      // A missing part would make the damage meaningless, so the whole test stops.
      ASSERT_TRUE(parts.count(d.part)) << d.what;
      d.damage(parts[d.part]);
    }
    try {
      CheckWrittenXlsx(*book, Zip(parts));
      // Reaching this line means the check accepted damaged bytes.
      ADD_FAILURE() << d.what << ": passed";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(d.says), std::string::npos) << d.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace sheets
