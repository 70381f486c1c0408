/*
 * Workbook methods: a workbook holds its sheets in order with 1-based positions, a weak pointer to
 * its active sheet and its workbook-scope defined names, and each public method starts with
 * CheckOpen. Sheets are added at a position, copied with their cells, chart references and names
 * pointed at the copy, or removed together with the names that point into them. A reference is
 * resolved by splitting off an optional sheet prefix with SplitSheet, then trying an address, the
 * sheet's own names and last the workbook's names. SaveAs writes either the active sheet as
 * formatted text or the whole workbook as .xlsx, then takes the path and its file name.
 */
#include <algorithm>
#include <cmath>

#include "sheets/errors.h"
#include "sheets/model.h"
#include "sheets/names.h"
#include "sheets/text_export.h"
#include "sheets/xlsx.h"

namespace sheets {

namespace {

// Splits "Sheet!rest" or "'Load Response'!rest" into the unquoted sheet and the rest;
// the sheet is empty when the text names none.
std::pair<std::string, std::string_view> SplitSheet(std::string_view text) {
  // Inside quotes a doubled quote stands for one, so "'It''s'!B2" gives the sheet "It's" and the
  // rest "B2".
  if (!text.empty() && text.front() == '\'') {
    std::string sheet;
    for (size_t pos = 1; pos < text.size(); ++pos) {
      if (text[pos] != '\'') {
        sheet += text[pos];
      } else if (pos + 1 < text.size() && text[pos + 1] == '\'') {
        sheet += '\'';
        ++pos;
      } else if (pos + 1 < text.size() && text[pos + 1] == '!') {
        return {sheet, text.substr(pos + 2)};
      } else {
        // A closing quote not followed by '!' means the text names no sheet.
        break;
      }
    }
    // Reached also when the quote never closes; the text is returned whole, with its quotes.
    return {"", text};
  }
  // Unquoted, everything before the first '!' is the sheet: "Data!A1:B4" gives "Data" and "A1:B4".
  size_t bang = text.find('!');
  if (bang == std::string_view::npos) return {"", text};
  return {std::string(text.substr(0, bang)), text.substr(bang + 1)};
}

// The reference pointed at the copy when it named the source sheet.
std::string Retarget(const std::string& reference, const std::string& from, const std::string& to) {
  std::string_view text = reference;
  // A leading '=' is kept on the result; references naming another sheet or none come back
  // unchanged.
  bool equals = !text.empty() && text.front() == '=';
  if (equals) text.remove_prefix(1);
  auto [sheet, rest] = SplitSheet(text);
  if (sheet.empty() || !SameName(sheet, from)) return reference;
  return (equals ? "=" : "") + QuoteSheetName(to) + "!" + std::string(rest);
}

}  // namespace

Workbook::Workbook(Application& app, std::string name) : app_(&app), name_(std::move(name)) {}

void Workbook::CheckOpen() const {
  if (!IsOpen()) throw Error("Workbook " + name_ + " no longer answers");
}

int Workbook::SheetCount() const {
  CheckOpen();
  return static_cast<int>(sheets_.size());
}

std::shared_ptr<Worksheet> Workbook::Sheet(int index) const {
  CheckOpen();
  if (index < 1 || index > static_cast<int>(sheets_.size())) {
    throw Error("Workbook " + name_ + " has no sheet " + std::to_string(index));
  }
  return sheets_[index - 1];
}

std::shared_ptr<Worksheet> Workbook::Sheet(std::string_view name) const {
  auto sheet = FindSheet(name);
  if (!sheet) throw Error("Workbook " + name_ + " has no sheet " + std::string(name));
  return sheet;
}

std::shared_ptr<Worksheet> Workbook::FindSheet(std::string_view name) const {
  CheckOpen();
  for (const auto& sheet : sheets_) {
    if (SameName(sheet->Name(), name)) return sheet;
  }
  return nullptr;
}

std::shared_ptr<Worksheet> Workbook::ActiveSheet() const {
  CheckOpen();
  auto active = active_.lock();
  // When no sheet was activated or the active one has gone, the first sheet stands in.
  return active ? active : sheets_.front();
}

std::string Workbook::NextSheetName() {
  // The counter only grows, so numbers are not reused, and taken names are skipped: with the
  // counter at 2 and "Sheet3" present, the result is "Sheet4".
  for (;;) {
    std::string name = "Sheet" + std::to_string(++sheetCounter_);
    if (!FindSheet(name)) return name;
  }
}

std::shared_ptr<Worksheet> Workbook::AddSheet() {
  CheckOpen();
  // The new sheet takes the active sheet's position, which moves one to the right, and becomes
  // active.
  int index = sheets_.empty() ? 1 : ActiveSheet()->Index();
  auto sheet = AddSheetAt(index);
  active_ = sheet;
  return sheet;
}

std::shared_ptr<Worksheet> Workbook::AddSheetAt(int index, std::string_view name) {
  CheckOpen();
  if (index < 1 || index > static_cast<int>(sheets_.size()) + 1) {
    throw Error("No sheet position " + std::to_string(index));
  }
  auto sheet = std::make_shared<Worksheet>(shared_from_this(), "");
  // Inserted before it is named; the catch below takes it out again, so a refused name leaves the
  // sheet list as it was.
  sheets_.insert(sheets_.begin() + (index - 1), sheet);
  try {
    if (name.empty()) {
      // Set directly, without SetName's checks, as NextSheetName has found a free name already.
      sheet->name_ = NextSheetName();
    } else {
      sheet->SetName(name);
    }
  } catch (...) {
    sheets_.erase(sheets_.begin() + (index - 1));
    throw;
  }
  return sheet;
}

std::string Workbook::UniqueCopyName(const std::string& base) const {
  if (!FindSheet(base)) return base;
  for (int n = 2;; ++n) {
    std::string suffix = " (" + std::to_string(n) + ")";
    // The base is cut so the whole name keeps to 31 characters: a 31-character base with " (2)"
    // keeps its first 27.
    std::string name = base.substr(0, 31 - suffix.size()) + suffix;
    if (!FindSheet(name)) return name;
  }
}

std::shared_ptr<Worksheet> Workbook::CopySheet(const Worksheet& source, int index) {
  CheckOpen();
  source.CheckAlive();
  if (index < 1 || index > static_cast<int>(sheets_.size()) + 1) {
    throw Error("No sheet position " + std::to_string(index));
  }
  auto sourceBook = source.parent_.lock();
  bool sameBook = sourceBook.get() == this;
  auto copy = std::make_shared<Worksheet>(shared_from_this(), UniqueCopyName(source.name_));
  // Cells, widths, gridlines, pictures and charts are taken as the source holds them; only chart
  // references and names are changed below.
  copy->cells_ = source.cells_;
  copy->widths_ = source.widths_;
  copy->gridlines_ = source.gridlines_;
  copy->pictures_ = source.pictures_;
  copy->charts_ = source.charts_;
  for (Chart& chart : copy->charts_) {
    for (Series& series : chart.series) {
      for (std::string* ref :
           {&series.nameRef, &series.categoriesRef, &series.valuesRef, &series.errorPlusRef, &series.errorMinusRef}) {
        *ref = Retarget(*ref, source.name_, copy->name_);
      }
    }
  }
  // The copy's own names follow it; names on other sheets stay only within one workbook.
  for (const DefinedName& name : source.names_) {
    if (name.sheet.lock().get() == &source) {
      copy->names_.push_back({name.name, copy, name.range});
    } else if (sameBook) {
      copy->names_.push_back(name);
    }
  }
  // Workbook names that point into the source come along: as workbook names of another
  // workbook that lacks them, otherwise as names of the copy.
  std::vector<DefinedName> promoted;
  for (const DefinedName& name : sourceBook->names_) {
    if (name.sheet.lock().get() != &source) continue;
    DefinedName moved{name.name, copy, name.range};
    bool taken = false;
    // A sheet-scope name of the same name, copied above, wins over the workbook name.
    for (const DefinedName& own : copy->names_) taken = taken || SameName(own.name, name.name);
    if (taken) continue;
    bool bookHasIt = std::any_of(names_.begin(), names_.end(),
                                 [&](const DefinedName& own) { return SameName(own.name, name.name); });
    if (!sameBook && !bookHasIt) {
      promoted.push_back(moved);
    } else {
      copy->names_.push_back(moved);
    }
  }
  copy->selectedCell = source.selectedCell;
  // The workbook's names and sheet list change only here, after all copying is done; the copy
  // becomes active.
  names_.insert(names_.end(), promoted.begin(), promoted.end());
  sheets_.insert(sheets_.begin() + (index - 1), copy);
  active_ = copy;
  return copy;
}

void Workbook::Remove(Worksheet& sheet) {
  CheckOpen();
  // The last sheet cannot be removed.
  if (sheets_.size() <= 1) throw Error("A workbook keeps at least one sheet");
  auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s.get() == &sheet; });
  if (it == sheets_.end()) throw Error("Sheet " + sheet.Name() + " no longer answers");
  bool wasActive = active_.lock().get() == &sheet;
  size_t position = it - sheets_.begin();
  auto keep = *it;  // the object outlives the erase; it stops answering
  sheets_.erase(it);
  // IsAlive now fails for the sheet, so those still holding it get errors rather than a sheet
  // outside the list.
  keep->deleted_ = true;
  // Names that pointed into the sheet go with it, as they would leave no target.
  auto intoDeleted = [&](const DefinedName& name) {
    auto target = name.sheet.lock();
    // Names whose sheet has already expired are dropped too.
    return !target || target == keep;
  };
  std::erase_if(names_, intoDeleted);
  for (const auto& other : sheets_) std::erase_if(other->names_, intoDeleted);
  // The sheet that moved into the removed one's position becomes active, or the new last sheet:
  // removing the last of three makes the second active.
  if (wasActive) active_ = sheets_[std::min(position, sheets_.size() - 1)];
}

void Workbook::AddName(std::string_view name, const Range& target) {
  CheckOpen();
  // A workbook name must target a sheet of this workbook.
  if (target.Sheet().parent_.lock().get() != this) {
    throw Error("Name " + std::string(name) + " must refer to a sheet of its workbook");
  }
  AddOrReplaceName(names_, name, target);
}

std::optional<Range> Workbook::FindName(std::string_view name) const {
  CheckOpen();
  return LookUpName(names_, name);
}

void Workbook::DeleteName(std::string_view name) {
  CheckOpen();
  std::erase_if(names_, [&](const DefinedName& entry) { return SameName(entry.name, name); });
}

// With a sheet prefix: an address on that sheet, that sheet's names, then a workbook name only
// when it targets that sheet. Without one: the context sheet, if it belongs here, then workbook
// names. An unknown sheet prefix gives nullopt.
std::optional<Range> Workbook::Resolve(std::string_view reference, const Worksheet* context) const {
  CheckOpen();
  if (!reference.empty() && reference.front() == '=') reference.remove_prefix(1);
  auto [sheetName, rest] = SplitSheet(reference);
  std::shared_ptr<Worksheet> sheet;
  if (!sheetName.empty()) {
    sheet = FindSheet(sheetName);
  } else if (context) {
    for (const auto& own : sheets_) {
      // The context is used only when it is one of this workbook's sheets.
      if (own.get() == context) sheet = own;
    }
  }
  if (sheet) {
    if (auto ref = TryParseRange(rest)) return Range(sheet, *ref);
    if (auto named = sheet->FindName(rest)) return named;
  }
  if (!sheetName.empty()) {
    if (auto named = LookUpName(names_, rest); named && sheet && &named->Sheet() == sheet.get()) {
      return named;
    }
    return std::nullopt;
  }
  return LookUpName(names_, rest);
}

void Workbook::Rename(std::string_view name) {
  CheckOpen();
  if (name.empty()) throw Error("A workbook needs a name");
  // Refused when another open workbook answers to the name; renaming to its own name is allowed.
  if (auto other = app_->FindWorkbook(name); other && other.get() != this) {
    throw Error("A workbook named " + std::string(name) + " is open already");
  }
  name_ = std::string(name);
}

void Workbook::SaveAs(const std::string& path, int fileFormat) {
  CheckOpen();
  if (fileFormat == kFileFormatText) {
    // The text format holds only the active sheet.
    WriteFormattedText(*ActiveSheet(), path);
  } else {
    WriteXlsx(*this, path);
  }
  // Reached only when writing succeeded; on a FileError the path, format, name and saved flag stay
  // as they were.
  path_ = path;
  fileFormat_ = fileFormat;
  saved = true;
  size_t slash = path.find_last_of('/');
  // The name becomes the text after the last '/': "/tmp/out.xlsx" gives "out.xlsx".
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
}

void Workbook::Save() {
  CheckOpen();
  if (path_.empty()) throw Error("Workbook " + name_ + " has no file yet");
  // Saves again to the last path in the last format.
  SaveAs(path_, fileFormat_);
}

void Workbook::Close() {
  // A second Close returns at once.
  if (!IsOpen()) return;
  Application* app = app_;
  // app_ is cleared before the application forgets the workbook.
  app_ = nullptr;
  app->Forget(*this);
}

}  // namespace sheets
