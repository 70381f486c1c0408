// The .xlsx reader on small files that unpack to far more than any workbook of this
// program: each must be refused quickly and without much memory, and the largest
// workbook the reader accepts must still read. The counter "peak_MB" is the process's
// peak resident memory so far, so run one benchmark at a time (--benchmark_filter) to
// read it for that case.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/xlsx.h"

namespace {

// A part made piece by piece while it is compressed, so that a part of hundreds of
// megabytes is never held whole by the benchmark itself.
struct StreamedPart {
  StreamedPart(std::string head, std::size_t pieces, std::function<std::string(std::size_t)> piece, std::string tail)
      : head(std::move(head)), pieces(pieces), piece(std::move(piece)), tail(std::move(tail)) {}

  std::string head;
  std::size_t pieces;
  std::function<std::string(std::size_t)> piece;
  std::string tail;

  std::size_t next = 0;  // pieces made so far; pieces + 1 once the tail is out
  std::string buffer;
  std::size_t at = 0;

  bool Refill() {
    buffer.clear();
    at = 0;
    if (next == 0 && !head.empty()) buffer = head;
    while (buffer.size() < (1u << 16) && next < pieces) buffer += piece(next++);
    if (next == pieces) {
      buffer += tail;
      ++next;
    }
    return !buffer.empty();
  }
};

zip_int64_t ReadStreamed(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& part = *static_cast<StreamedPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      part.next = 0;
      part.buffer.clear();
      part.at = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      if (part.at == part.buffer.size() && (part.next > part.pieces || !part.Refill())) return 0;
      std::size_t n = std::min<std::size_t>(length, part.buffer.size() - part.at);
      std::memcpy(data, part.buffer.data() + part.at, n);
      part.at += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_STAT: zip_stat_init(static_cast<zip_stat_t*>(data)); return sizeof(zip_stat_t);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(nullptr, data, length);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string SheetHead() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + kMain + "\"><sheetData>";
}
const char* const kSheetTail = "</sheetData></worksheet>";

// A workbook whose sheets (named S1, S2, ...) all take their cells from the part
// "xl/worksheets/sheet1.xml", made by sheet; shared strings and defined names are
// optional. Written through a file, as libzip writes archives, and returned as bytes.
std::string MakeWorkbook(StreamedPart& sheet, int sheetCount = 1, const std::string& sharedStrings = "",
                         const std::string& definedNames = "") {
  std::map<std::string, std::string> parts;
  parts["_rels/.rels"] = std::string(
                             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                             "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"") +
                         kRels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  std::string rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
      "relationships\"><Relationship Id=\"rId1\" Type=\"" +
      std::string(kRels) + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  if (!sharedStrings.empty()) {
    rels +=
        "<Relationship Id=\"rId2\" Type=\"" + std::string(kRels) + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts["xl/sharedStrings.xml"] =
        std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kMain + "\">" + sharedStrings + "</sst>";
  }
  parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
  std::string book =
      std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels + "\"><sheets>";
  for (int s = 1; s <= sheetCount; ++s) {
    book += "<sheet name=\"S" + std::to_string(s) + "\" sheetId=\"" + std::to_string(s) + "\" r:id=\"rId1\"/>";
  }
  book += "</sheets>";
  if (!definedNames.empty()) book += "<definedNames>" + definedNames + "</definedNames>";
  parts["xl/workbook.xml"] = book + "</workbook>";

  const std::string path =
      (std::filesystem::temp_directory_path() / ("xlsx_read_bench_" + std::to_string(getpid()) + ".xlsx")).string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return {};
  for (const auto& [name, data] : parts) {
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
  }
  zip_file_add(archive, "xl/worksheets/sheet1.xml", zip_source_function(archive, ReadStreamed, &sheet),
               ZIP_FL_OVERWRITE);
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return {};
  }
  std::string bytes = sheets::ReadFileBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// Rows of 100 numeric cells without addresses, 15 bytes a cell: the densest a sheet gets.
StreamedPart DenseCells(std::size_t rows) {
  std::string row = "<row>";
  for (int c = 0; c < 100; ++c) row += "<c><v>1</v></c>";
  row += "</row>";
  return {SheetHead(), rows, [row](std::size_t) { return row; }, kSheetTail};
}

void ReadAndReport(benchmark::State& state, const std::string& bytes) {
  if (bytes.empty()) {
    state.SkipWithError("the workbook could not be made");
    return;
  }
  std::size_t cells = 0;
  bool refused = false;
  for (auto _ : state) {
    sheets::Application app;
    try {
      auto book = sheets::ReadXlsx(app, bytes, "bench.xlsx");
      cells = 0;
      for (const auto& sheet : book->Sheets()) cells += sheet->CellMap().size();
      book->Close();
    } catch (const sheets::FileError& error) {
      refused = true;
      state.SetLabel(std::string("refused: ") + error.what());
    }
  }
  if (!refused) state.SetLabel("read");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_KB"] = static_cast<double>(bytes.size()) / 1024;
  state.counters["cells_read"] = static_cast<double>(cells);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// One sheet part of 163,000 rows of 100 cells: 16.3 million cells, 246 MB unpacked.
void BM_OversizedSheetPart(benchmark::State& state) {
  StreamedPart sheet = DenseCells(163000);
  ReadAndReport(state, MakeWorkbook(sheet));
}
BENCHMARK(BM_OversizedSheetPart)->Unit(benchmark::kMillisecond);

// A million rows of one addressed cell each, 54 MB unpacked.
void BM_MillionRows(benchmark::State& state) {
  StreamedPart sheet{SheetHead(), 1000000,
                     [](std::size_t i) {
                       std::string r = std::to_string(i + 1);
                       return "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c></row>";
                     },
                     kSheetTail};
  ReadAndReport(state, MakeWorkbook(sheet));
}
BENCHMARK(BM_MillionRows)->Unit(benchmark::kMillisecond);

// One shared string of 16 KB held by 100,000 cells: 1.6 GB of cell text from a 70 KB file.
void BM_SharedStringInEveryCell(benchmark::State& state) {
  std::string row = "<row>";
  for (int c = 0; c < 100; ++c) row += "<c t=\"s\"><v>0</v></c>";
  row += "</row>";
  StreamedPart sheet{SheetHead(), 1000, [row](std::size_t) { return row; }, kSheetTail};
  ReadAndReport(state, MakeWorkbook(sheet, 1, "<si><t>" + std::string(16384, 'x') + "</t></si>"));
}
BENCHMARK(BM_SharedStringInEveryCell)->Unit(benchmark::kMillisecond);

// 100,000 sheets on one small part: each new sheet's name is checked against all others.
void BM_ManySheets(benchmark::State& state) {
  StreamedPart sheet{SheetHead(), 0, nullptr, kSheetTail};
  ReadAndReport(state, MakeWorkbook(sheet, 100000));
}
BENCHMARK(BM_ManySheets)->Unit(benchmark::kMillisecond);

// 160,000 defined names: each is checked against all names before it.
void BM_ManyNames(benchmark::State& state) {
  StreamedPart sheet{SheetHead(), 0, nullptr, kSheetTail};
  std::string names;
  for (int n = 0; n < 160000; ++n) {
    names += "<definedName name=\"nm_" + std::to_string(n) + "\">S1!$A$1</definedName>";
  }
  ReadAndReport(state, MakeWorkbook(sheet, 1, "", names));
}
BENCHMARK(BM_ManyNames)->Unit(benchmark::kMillisecond);

// The largest sheet the reader takes: 500,000 numeric cells in one 7.5 MB part.
void BM_LargestAcceptedSheet(benchmark::State& state) {
  StreamedPart sheet = DenseCells(5000);
  ReadAndReport(state, MakeWorkbook(sheet));
}
BENCHMARK(BM_LargestAcceptedSheet)->Unit(benchmark::kMillisecond);

// The most XML elements a part within the limits holds: 2 million empty ones in 8 MB.
void BM_LargestAcceptedPartOfElements(benchmark::State& state) {
  const std::size_t bytes = sheets::kMaxPartBytes - SheetHead().size() - std::strlen(kSheetTail);
  StreamedPart sheet{SheetHead(), bytes / 4, [](std::size_t) { return std::string("<a/>"); }, kSheetTail};
  ReadAndReport(state, MakeWorkbook(sheet));
}
BENCHMARK(BM_LargestAcceptedPartOfElements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
