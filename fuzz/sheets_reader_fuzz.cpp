// Feeds arbitrary bytes to the .xlsx reader: it must either read a workbook or throw
// FileError, and never touch memory it does not own.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/text_export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sheets::Application app;
  try {
    auto book = sheets::ReadXlsx(app, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
    // What was read must be usable: used ranges, text export, names.
    for (const auto& sheet : book->Sheets()) {
      // The text export writes every row and column of the used range, so a lone cell
      // far out costs megabytes of blanks; listing-sized sheets are enough.
      const sheets::Range used = sheet->UsedRange();
      if (used.RowCount() <= 2000 && used.ColumnCount() <= 200) sheets::FormattedText(*sheet);
      for (const auto& name : sheet->Names()) sheet->Range(name.name);
    }
    for (const auto& name : book->Names()) book->FindName(name.name);
  } catch (const sheets::FileError&) {
  }
  return 0;
}
