// .xlsx through libxlsxwriter: cells with their formats, column widths, gridlines,
// pictures, the active sheet and defined names at both scopes. Charts stay in the model.
// The archive is checked (xlsx_check.h) before it replaces the file at the path.

#include <xlsxwriter.h>

#include <locale.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <tuple>

#include "files/replace_file.h"
#include "sheets/errors.h"
#include "sheets/number_format.h"
#include "sheets/replace_error.h"
#include "sheets/xlsx.h"
#include "sheets/xlsx_check.h"
#include "sheets/xml_text.h"

namespace sheets {

namespace {

// libxlsxwriter prints numbers with printf, which follows the locale: a comma-decimal
// locale would write "2,675" into the file. The thread uses the C locale while it writes.
class CLocaleScope {
 public:
  CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    if (c_ == static_cast<locale_t>(0)) throw FileError("Cannot switch to the C locale");
    previous_ = uselocale(c_);
  }
  ~CLocaleScope() {
    uselocale(previous_);
    freelocale(c_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t c_;
  locale_t previous_;
};

// Whether the character at text[at] reaches the file as an escape "_xHHHH_": the control
// characters other than tab and line feed (libxlsxwriter escapes those from U+0001 on,
// TextForFile the NUL), U+FFFE and U+FFFF.
bool WrittenEscaped(std::string_view text, size_t at) {
  if (at >= text.size()) return false;
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20) return byte != '\t' && byte != '\n';
  const std::string_view rest = text.substr(at);
  return rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF");
}

// The file writes characters XML cannot hold as _xHHHH_. libxlsxwriter does that for the
// control characters it sees, but it takes C strings, which end at a NUL, and passes
// U+FFFE and U+FFFF: those are escaped here. A user's own "_xHHHH_" gets its underscore
// escaped as _x005F_ so it reads back as typed, and so does a "_xHHHH" right before an
// escaped character, whose escape's "_" would close it. Bytes that are no UTF-8 are
// written as U+FFFD, as a reader of the file would take them.
std::string TextForFile(const std::string& held) {
  const std::string text = IsUtf8(held) ? held : ValidUtf8(held);
  if (text.find("_x") == std::string::npos && text.find('\0') == std::string::npos &&
      text.find("\xEF\xBF") == std::string::npos) {
    return text;
  }
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    bool looksEscaped = at + 6 < text.size() && text[at] == '_' && text[at + 1] == 'x' &&
                        (text[at + 6] == '_' || WrittenEscaped(text, at + 6));
    for (size_t i = at + 2; looksEscaped && i < at + 6; ++i) {
      looksEscaped = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    }
    const std::string_view rest = std::string_view(text).substr(at);
    if (looksEscaped) {
      out += "_x005F_";
    } else if (text[at] == '\0') {
      out += "_x0000_";
    } else if (rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF")) {
      out += rest[2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
      at += 2;
    } else {
      out += text[at];
    }
  }
  return out;
}

std::string ReadBack(const std::string& temporary) {
  std::ifstream file(temporary, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size < 0) throw FileError("it cannot be read back");
  std::string bytes(static_cast<size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), size)) throw FileError("it cannot be read back");
  return bytes;
}

// The library's errors that a failed system call of a file or the archive causes, which
// errno explains: creating the file or a temporary one, reading a temporary one back, and
// the archive's ZIP_ERRNO. The archive's other errors are the zip code's own.
bool IsFileOrArchiveError(lxw_error error) {
  switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION: return true;
    default: return false;
  }
}

// Something of the workbook that the library refuses: the refusal is its own cause.
FileError Refused(const std::string& what) { return FileError(what, what); }

using FormatKey = std::tuple<std::string, bool, bool, bool, int>;

class Writer {
 public:
  Writer(const Workbook& book, const std::string& path) : book_(book) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    handle_ = workbook_new_opt(path.c_str(), &options);
    if (!handle_) throw FileError("Cannot write " + path);
  }
  ~Writer() {
    // Closing writes the file; after a failure it is removed by the caller.
    if (handle_) workbook_close(handle_);
  }

  void Write() {
    std::map<const Worksheet*, lxw_worksheet*> written;
    for (const auto& sheet : book_.Sheets()) {
      lxw_worksheet* ws = workbook_add_worksheet(handle_, sheet->Name().c_str());
      if (!ws) throw Refused("Cannot write sheet " + sheet->Name());
      WriteSheet(*sheet, ws);
      written[sheet.get()] = ws;
    }
    if (auto it = written.find(book_.ActiveSheet().get()); it != written.end()) {
      worksheet_activate(it->second);
    }
    for (const DefinedName& name : book_.Names()) Define(name.name, name);
    for (const auto& sheet : book_.Sheets()) {
      for (const DefinedName& name : sheet->Names()) {
        // libxlsxwriter strips the quotes from the scope but does not undouble them.
        Define("'" + sheet->Name() + "'!" + name.name, name);
      }
    }
  }

  // The library names only its step. Where that step is a file or the archive, errno as
  // the failed write left it says why (a full disk, the file-size limit); any other error
  // is the library's own, and a step that set errno on the way did not cause it.
  void Close(const std::string& path) {
    errno = 0;
    lxw_error error = workbook_close(handle_);
    const int systemError = errno;
    handle_ = nullptr;
    if (error != LXW_NO_ERROR) {
      const bool system = systemError != 0 && IsFileOrArchiveError(error);
      const std::string cause = system ? std::generic_category().message(systemError) : lxw_strerror(error);
      throw FileError("Cannot write " + path + ": " + lxw_strerror(error), cause);
    }
  }

 private:
  void WriteSheet(const Worksheet& sheet, lxw_worksheet* ws) {
    for (const auto& [column, width] : sheet.ColumnWidths()) {
      lxw_col_t c = static_cast<lxw_col_t>(column - 1);
      if (width == 0) {
        lxw_row_col_options hidden{};
        hidden.hidden = LXW_TRUE;
        worksheet_set_column_opt(ws, c, c, LXW_DEF_COL_WIDTH, nullptr, &hidden);
      } else {
        worksheet_set_column(ws, c, c, width, nullptr);
      }
    }
    for (const auto& [at, cell] : sheet.CellMap()) {
      lxw_row_t row = static_cast<lxw_row_t>(at.row - 1);
      lxw_col_t col = static_cast<lxw_col_t>(at.column - 1);
      lxw_format* format = FormatFor(cell.format);
      lxw_error error = LXW_NO_ERROR;
      if (const double* number = std::get_if<double>(&cell.value)) {
        error = worksheet_write_number(ws, row, col, *number, format);
      } else if (const std::string* text = std::get_if<std::string>(&cell.value)) {
        const std::string written = TextForFile(*text);
        error = worksheet_write_string(ws, row, col, written.c_str(), format);
      } else {
        error = worksheet_write_blank(ws, row, col, format);
      }
      if (error != LXW_NO_ERROR) {
        throw Refused("Cannot write cell " + CellAddress(at) + " of " + sheet.Name() + ": " + lxw_strerror(error));
      }
    }
    if (!sheet.DisplayGridlines()) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    for (const Picture& picture : sheet.Pictures()) {
      lxw_error error = worksheet_insert_image_buffer(ws, static_cast<lxw_row_t>(picture.anchor.row - 1),
                                                      static_cast<lxw_col_t>(picture.anchor.column - 1),
                                                      picture.data.data(), picture.data.size());
      if (error != LXW_NO_ERROR) {
        throw Refused("Cannot write " + picture.name + " of " + sheet.Name() + ": " + lxw_strerror(error));
      }
    }
  }

  lxw_format* FormatFor(const CellFormat& f) {
    if (f == CellFormat{}) return nullptr;
    FormatKey key{f.numberFormat, f.bold, f.underline, f.wrapText, static_cast<int>(f.alignment)};
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* format = workbook_add_format(handle_);
    if (f.numberFormat != kGeneral) format_set_num_format(format, f.numberFormat.c_str());
    if (f.bold) format_set_bold(format);
    if (f.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (f.wrapText) format_set_text_wrap(format);
    switch (f.alignment) {
      case HorizontalAlignment::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
      case HorizontalAlignment::Center: format_set_align(format, LXW_ALIGN_CENTER); break;
      case HorizontalAlignment::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
      case HorizontalAlignment::General: break;
    }
    formats_[key] = format;
    return format;
  }

  void Define(const std::string& qualified, const DefinedName& name) {
    auto sheet = name.sheet.lock();
    if (!sheet || !sheet->IsAlive()) return;  // a name whose sheet is gone has no target
    std::string formula = "=" + QuoteSheetName(sheet->Name()) + "!" + RangeAddress(name.range, true);
    lxw_error error = workbook_define_name(handle_, qualified.c_str(), formula.c_str());
    if (error != LXW_NO_ERROR) {
      throw Refused("Cannot write name " + name.name + ": " + lxw_strerror(error));
    }
  }

  const Workbook& book_;
  lxw_workbook* handle_ = nullptr;
  std::map<FormatKey, lxw_format*> formats_;
};

}  // namespace

void WriteXlsx(const Workbook& workbook, const std::string& path) {
  const files::ReplaceResult replaced = files::ReplaceFileWith(path, [&](const std::string& temporary) {
    {
      CLocaleScope cLocale;  // outlives the writer, whose destructor may still close
      Writer writer(workbook, temporary);
      writer.Write();
      writer.Close(path);
    }
    // The library reports no failed write of its parts; what it packed is read back
    // before it may replace the user's file.
    try {
      CheckWrittenXlsx(workbook, ReadBack(temporary));
    } catch (const FileError& e) {
      throw FileError("Cannot write " + path + ": " + e.what(), "the written workbook did not read back");
    }
    return true;
  });
  if (!replaced) throw ReplaceError(path, replaced);
}

}  // namespace sheets
