#include "sheets/xlsx_check.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "sheets/errors.h"
#include "sheets/xlsx.h"
#include "sheets/xml_text.h"

namespace sheets {

namespace {

using Parts = std::map<std::string, std::string>;

// Every part of the archive, unpacked; libzip checks each part's checksum as it ends.
Parts Unpack(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  zip_error_fini(&error);
  if (!archive) {
    if (source) zip_source_free(source);
    throw FileError("it is no zip archive");
  }
  Parts parts;
  std::string chunk(std::size_t{64} << 10, '\0');
  try {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      const zip_uint64_t at = static_cast<zip_uint64_t>(index);
      if (zip_stat_index(archive, at, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
          !(stat.valid & ZIP_STAT_SIZE)) {
        throw FileError("its part " + std::to_string(index + 1) + " has no name or size");
      }
      zip_file_t* file = zip_fopen_index(archive, at, 0);
      if (!file) throw FileError("its part " + std::string(stat.name) + " does not open");
      // Read in chunks: what is held grows with what the part gives, whatever it declares.
      std::string data;
      zip_int64_t got = 0;
      while ((got = zip_fread(file, chunk.data(), chunk.size())) > 0) data.append(chunk.data(), got);
      zip_fclose(file);
      if (got < 0 || data.size() != stat.size) throw FileError("its part " + std::string(stat.name) + " is damaged");
      parts[stat.name] = std::move(data);
    }
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  zip_discard(archive);
  return parts;
}

bool IsXmlPart(std::string_view name) {
  return name.ends_with(".xml") || name.ends_with(".rels") || name.ends_with(".vml");
}

// A part cut short leaves its root element open; an empty one has none. pugixml takes
// any byte, so what other readers refuse is looked for first.
void CheckXml(const std::string& name, const std::string& data) {
  switch (FindTextFault(data, true)) {
    case TextFault::NotUtf8: throw FileError("its part " + name + " is not valid UTF-8");
    case TextFault::NotXmlCharacter: throw FileError("its part " + name + " holds a character XML forbids");
    case TextFault::None: break;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(data.data(), data.size());
  if (!parsed) throw FileError("its part " + name + " is not complete XML (" + parsed.description() + ")");
}

void CheckPictures(const Workbook& workbook, const Parts& parts) {
  for (const auto& sheet : workbook.Sheets()) {
    for (const Picture& picture : sheet->Pictures()) {
      const bool found = std::any_of(parts.begin(), parts.end(), [&](const auto& part) {
        return part.first.starts_with("xl/media/") &&
               std::equal(part.second.begin(), part.second.end(), picture.data.begin(), picture.data.end(),
                          [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
      });
      if (!found) throw FileError("it lacks the picture " + picture.name + " of sheet " + sheet->Name());
    }
  }
}

// The number the file gives back when the library writes it with "%.16G". A library
// built to write the shortest exact form gives the number itself.
bool SameNumber(double held, double read) {
  if (read == held) return true;
  std::array<char, 40> text;
  const auto written = std::to_chars(text.data(), text.data() + text.size(), held, std::chars_format::general, 16);
  double asWritten = 0;
  std::from_chars(text.data(), written.ptr, asWritten);
  return read == asWritten;
}

bool SameValue(const CellValue& held, const CellValue& read) {
  const double* heldNumber = std::get_if<double>(&held);
  const double* readNumber = std::get_if<double>(&read);
  if (heldNumber && readNumber) return SameNumber(*heldNumber, *readNumber);
  if (held == read) return true;
  // The writer gives bytes that are no UTF-8 as U+FFFD.
  const std::string* heldText = std::get_if<std::string>(&held);
  const std::string* readText = std::get_if<std::string>(&read);
  return heldText && readText && !IsUtf8(*heldText) && *readText == ValidUtf8(*heldText);
}

// The cells holding a value, in the same places with the same values. A cell with a
// format alone is left out: the reader maps some formats the library writes to General.
void CompareCells(const Worksheet& held, const Worksheet& read) {
  const auto& heldCells = held.CellMap();
  const auto& readCells = read.CellMap();
  auto a = heldCells.begin();
  auto b = readCells.begin();
  auto skipEmpty = [](auto& at, auto end) {
    while (at != end && at->second.value.index() == 0) ++at;
  };
  for (;;) {
    skipEmpty(a, heldCells.end());
    skipEmpty(b, readCells.end());
    if (a == heldCells.end() && b == readCells.end()) return;
    if (a == heldCells.end() || b == readCells.end() || a->first != b->first) {
      const CellRef at = b == readCells.end() || (a != heldCells.end() && a->first < b->first) ? a->first : b->first;
      throw FileError("cell " + CellAddress(at) + " of sheet " + held.Name() + " does not read back");
    }
    if (!SameValue(a->second.value, b->second.value)) {
      throw FileError("cell " + CellAddress(a->first) + " of sheet " + held.Name() + " reads back otherwise");
    }
    ++a;
    ++b;
  }
}

// Scope (empty for the workbook), name, target sheet and address.
using NameEntry = std::tuple<std::string, std::string, std::string, std::string>;

std::vector<NameEntry> NamesOf(const Workbook& workbook) {
  std::vector<NameEntry> names;
  auto add = [&](const std::string& scope, const DefinedName& name) {
    auto sheet = name.sheet.lock();
    if (!sheet || !sheet->IsAlive()) return;  // the writer leaves out a name whose sheet is gone
    names.emplace_back(scope, name.name, sheet->Name(), RangeAddress(name.range, true));
  };
  for (const DefinedName& name : workbook.Names()) add("", name);
  for (const auto& sheet : workbook.Sheets()) {
    for (const DefinedName& name : sheet->Names()) add(sheet->Name(), name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void CompareWorkbooks(const Workbook& held, const Workbook& read) {
  if (read.SheetCount() != held.SheetCount()) {
    throw FileError("it reads back with " + std::to_string(read.SheetCount()) + " of " +
                    std::to_string(held.SheetCount()) + " sheets");
  }
  for (int i = 1; i <= held.SheetCount(); ++i) {
    const auto heldSheet = held.Sheet(i);
    const auto readSheet = read.Sheet(i);
    if (readSheet->Name() != heldSheet->Name()) {
      throw FileError("sheet " + heldSheet->Name() + " reads back as " + readSheet->Name());
    }
    CompareCells(*heldSheet, *readSheet);
  }
  if (NamesOf(read) != NamesOf(held)) throw FileError("its defined names do not read back");
}

}  // namespace

void CheckWrittenXlsx(const Workbook& workbook, std::string_view bytes) {
  const Parts parts = Unpack(bytes);
  for (const auto& [name, data] : parts) {
    if (IsXmlPart(name)) CheckXml(name, data);
  }
  CheckPictures(workbook, parts);

  // Every part has unpacked whole above, and the workbook it came from was held in
  // memory: no limit for foreign files applies.
  ReadLimits unlimited;
  unlimited.partBytes = std::numeric_limits<std::size_t>::max();
  unlimited.workbookBytes = std::numeric_limits<std::size_t>::max();
  unlimited.cells = std::numeric_limits<std::size_t>::max();
  unlimited.textBytes = std::numeric_limits<std::size_t>::max();
  unlimited.sheets = std::numeric_limits<int>::max();
  unlimited.definedNames = std::numeric_limits<int>::max();
  Application app;
  std::shared_ptr<Workbook> read;
  try {
    read = ReadXlsx(app, bytes, "written.xlsx", unlimited);
  } catch (const FileError& e) {
    throw FileError(std::string("it does not read back (") + e.what() + ")");
  }
  CompareWorkbooks(workbook, *read);
}

}  // namespace sheets
