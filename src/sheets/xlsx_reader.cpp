// .xlsx through libzip and pugixml. Reads the parts a workbook of cells needs: the
// workbook (sheets, active tab, defined names), shared strings, styles (number formats,
// bold, underline, alignment, wrap) and each worksheet (cells, column widths,
// gridlines). Everything else (drawings, charts, comments) is passed over.

#include <zip.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "files/read_file.h"
#include "sheets/errors.h"
#include "sheets/names.h"
#include "sheets/xlsx.h"
#include "sheets/xml_text.h"

namespace sheets {

namespace {

// Column-width elements of one sheet may span each column a few times over, no more.
constexpr long long kMaxColumnSpan = 4LL * kMaxColumns;

class Archive {
 public:
  Archive(std::string_view bytes, const ReadLimits& limits) : limits_(limits) {
    // libzip opens no bytes at all as an archive without parts.
    if (bytes.empty()) throw FileError("Empty file");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) throw FileError("Not a workbook file");
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) {
      zip_source_free(source);
      zip_error_fini(&error);
      // A workbook cut short still starts with a part's header; its directory, at the
      // end, is what libzip looks for.
      if (bytes.starts_with(std::string_view("PK\3\4", 4))) {
        throw FileError("Damaged workbook file (its archive directory is missing: the file may be cut short)");
      }
      throw FileError("Not a workbook file (no zip archive)");
    }
    zip_error_fini(&error);
  }
  ~Archive() { zip_discard(archive_); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // The part's bytes; nullopt when the archive has no such part. The size the archive
  // gives is checked before anything is unpacked, and no more than that is read.
  std::optional<std::string> Read(const std::string& name) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_, name.c_str(), 0, &stat) != 0) return std::nullopt;
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > limits_.partBytes) {
      throw FileError("Workbook part too large: " + name);
    }
    if (stat.size > limits_.workbookBytes - unpacked_) {
      throw FileError("Workbook too large at part " + name);
    }
    unpacked_ += static_cast<size_t>(stat.size);
    zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
    if (!file) throw FileError("Damaged workbook part: " + name);
    std::string data(static_cast<size_t>(stat.size), '\0');
    zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
      throw FileError("Damaged workbook part: " + name);
    }
    return data;
  }

 private:
  const ReadLimits& limits_;
  zip_t* archive_ = nullptr;
  size_t unpacked_ = 0;  // bytes of the parts read so far, a part read twice counted twice
};

// What the cells read so far hold, against the workbook's limits.
class Budget {
 public:
  explicit Budget(const ReadLimits& limits) : limits_(limits) {}
  void Cells(size_t count) {
    if (count > limits_.cells - cells_) throw FileError("Too many cells in workbook");
    cells_ += count;
  }
  void Text(size_t bytes) {
    if (bytes > limits_.textBytes - text_) throw FileError("Too much text in workbook");
    text_ += bytes;
  }

 private:
  const ReadLimits& limits_;
  size_t cells_ = 0;
  size_t text_ = 0;
};

std::string_view LocalName(const char* name) {
  std::string_view text(name);
  size_t colon = text.find(':');
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

// Element names may carry any namespace prefix; match on the local name.
pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_node child : node.children()) {
    if (LocalName(child.name()) == name) return child;
  }
  return {};
}

template <typename Visit>
void Children(pugi::xml_node node, std::string_view name, Visit visit) {
  for (pugi::xml_node child : node.children()) {
    if (LocalName(child.name()) == name) visit(child);
  }
}

pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    if (LocalName(attribute.name()) == name) return attribute;
  }
  return {};
}

// A part in UTF-16 starts with its byte-order mark or with "<" as a 16-bit unit.
bool IsUtf16(std::string_view data) {
  return data.starts_with("\xFF\xFE") || data.starts_with("\xFE\xFF") || data.starts_with(std::string_view("<\0", 2)) ||
         data.starts_with(std::string_view("\0<", 2));
}

pugi::xml_document Parse(const std::string& data, const std::string& part) {
  // pugixml passes any byte through; an XML part is UTF-8 or UTF-16.
  if (!IsUtf16(data) && !IsUtf8(data)) throw FileError("Workbook part " + part + " is not valid UTF-8");
  pugi::xml_document document;
  // A cell text of spaces alone is a value; keep it.
  if (!document.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
    throw FileError("Damaged workbook part: " + part);
  }
  return document;
}

std::optional<long long> Integer(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double Number(std::string_view text, const std::string& where) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    throw FileError("Damaged number in " + where);
  }
  return value;
}

bool On(pugi::xml_node flag) {
  if (!flag) return false;
  pugi::xml_attribute value = Attribute(flag, "val");
  if (!value) return true;
  std::string_view text = value.value();
  return text != "0" && text != "false" && text != "none";
}

std::optional<unsigned> EscapedUnit(std::string_view text, size_t at) {
  if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') {
    return std::nullopt;
  }
  unsigned unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  std::from_chars(text.data() + at + 2, text.data() + at + 6, unit, 16);
  return unit;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Strings in the file write characters XML cannot hold as _xHHHH_ (a UTF-16 unit);
// "_x005F_" is the underscore that keeps a literal "_xHHHH_" from being read as one.
std::string DecodeEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    auto unit = EscapedUnit(text, at);
    if (!unit) {
      out += text[at++];
      continue;
    }
    unsigned code = *unit;
    size_t used = 7;
    if (code >= 0xD800 && code < 0xDC00) {
      auto low = EscapedUnit(text, at + 7);
      if (low && *low >= 0xDC00 && *low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        used = 14;
      }
    }
    if (code >= 0xD800 && code < 0xE000) {
      out += text.substr(at, used);  // a lone surrogate has no UTF-8 form: kept as written
    } else {
      AppendUtf8(out, code);
    }
    at += used;
  }
  return out;
}

// The text of a string item: its own <t>, or the <t> of each rich-text run.
std::string ItemText(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node child : item.children()) {
    std::string_view name = LocalName(child.name());
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      text += Child(child, "t").text().get();
    }
  }
  return DecodeEscapes(text);
}

// "worksheets/sheet1.xml" relative to the folder of "xl/workbook.xml", or "/xl/...".
std::string ResolvePart(const std::string& from, std::string_view target) {
  std::vector<std::string> parts;
  std::string path;
  if (!target.empty() && target.front() == '/') {
    path = std::string(target.substr(1));
  } else {
    size_t slash = from.find_last_of('/');
    path = (slash == std::string::npos ? "" : from.substr(0, slash + 1)) + std::string(target);
  }
  std::stringstream stream(path);
  std::string piece;
  while (std::getline(stream, piece, '/')) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(piece);
    }
  }
  std::string resolved;
  for (const std::string& p : parts) resolved += (resolved.empty() ? "" : "/") + p;
  return resolved;
}

struct Relationship {
  std::string target;
  std::string type;
};

// Relationship id to target part and type, for the part at path.
std::map<std::string, Relationship> Relationships(Archive& zip, const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string relsPath = folder + "_rels/" + file + ".rels";
  std::map<std::string, Relationship> relationships;
  auto data = zip.Read(relsPath);
  if (!data) return relationships;
  pugi::xml_document document = Parse(*data, relsPath);
  Children(Child(document, "Relationships"), "Relationship", [&](pugi::xml_node rel) {
    if (std::string_view(Attribute(rel, "TargetMode").value()) == "External") return;
    relationships[Attribute(rel, "Id").value()] = {ResolvePart(path, Attribute(rel, "Target").value()),
                                                   Attribute(rel, "Type").value()};
  });
  return relationships;
}

bool Flag(pugi::xml_attribute attribute) {
  std::string_view text = attribute.value();
  return text == "1" || text == "true";
}

std::string BuiltInFormat(long long id) {
  static const std::map<long long, std::string> kBuiltIn = {{0, "General"},
                                                            {1, "0"},
                                                            {2, "0.00"},
                                                            {3, "#,##0"},
                                                            {4, "#,##0.00"},
                                                            {9, "0%"},
                                                            {10, "0.00%"},
                                                            {11, "0.00E+00"},
                                                            {12, "# ?/?"},
                                                            {13, "# \?\?/\?\?"},
                                                            {14, "mm-dd-yy"},
                                                            {15, "d-mmm-yy"},
                                                            {16, "d-mmm"},
                                                            {17, "mmm-yy"},
                                                            {18, "h:mm AM/PM"},
                                                            {19, "h:mm:ss AM/PM"},
                                                            {20, "h:mm"},
                                                            {21, "h:mm:ss"},
                                                            {22, "m/d/yy h:mm"},
                                                            {37, "#,##0 ;(#,##0)"},
                                                            {38, "#,##0 ;[Red](#,##0)"},
                                                            {39, "#,##0.00;(#,##0.00)"},
                                                            {40, "#,##0.00;[Red](#,##0.00)"},
                                                            {45, "mm:ss"},
                                                            {46, "[h]:mm:ss"},
                                                            {47, "mmss.0"},
                                                            {48, "##0.0E+0"},
                                                            {49, "@"}};
  auto it = kBuiltIn.find(id);
  return it == kBuiltIn.end() ? std::string("General") : it->second;
}

std::vector<CellFormat> ReadStyles(Archive& zip, const std::string& path) {
  std::vector<CellFormat> formats;
  if (path.empty()) return formats;
  auto data = zip.Read(path);
  if (!data) return formats;
  pugi::xml_document document = Parse(*data, path);
  pugi::xml_node root = Child(document, "styleSheet");
  std::map<long long, std::string> custom;
  Children(Child(root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
    if (auto id = Integer(Attribute(f, "numFmtId").value())) {
      custom[*id] = Attribute(f, "formatCode").value();
    }
  });
  struct Font {
    bool bold = false;
    bool underline = false;
  };
  std::vector<Font> fonts;
  Children(Child(root, "fonts"), "font", [&](pugi::xml_node f) {
    fonts.push_back({On(Child(f, "b")), On(Child(f, "u"))});
  });
  Children(Child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
    CellFormat format;
    long long numberFormat = Integer(Attribute(xf, "numFmtId").value()).value_or(0);
    auto it = custom.find(numberFormat);
    format.numberFormat = it != custom.end() ? it->second : BuiltInFormat(numberFormat);
    if (format.numberFormat.empty()) format.numberFormat = "General";
    long long font = Integer(Attribute(xf, "fontId").value()).value_or(0);
    if (font >= 0 && font < static_cast<long long>(fonts.size())) {
      format.bold = fonts[font].bold;
      format.underline = fonts[font].underline;
    }
    pugi::xml_node alignment = Child(xf, "alignment");
    std::string_view horizontal = Attribute(alignment, "horizontal").value();
    if (horizontal == "left") format.alignment = HorizontalAlignment::Left;
    if (horizontal == "center") format.alignment = HorizontalAlignment::Center;
    if (horizontal == "right") format.alignment = HorizontalAlignment::Right;
    format.wrapText = Flag(Attribute(alignment, "wrapText"));
    formats.push_back(format);
  });
  return formats;
}

std::vector<std::string> ReadSharedStrings(Archive& zip, const std::string& path) {
  std::vector<std::string> strings;
  if (path.empty()) return strings;
  auto data = zip.Read(path);
  if (!data) return strings;
  pugi::xml_document document = Parse(*data, path);
  Children(Child(document, "sst"), "si", [&](pugi::xml_node item) { strings.push_back(ItemText(item)); });
  return strings;
}

// Column width in the file back to characters: pixels are 7 a character plus 5 of
// padding from one character on, 12 a character below.
double WidthFromFile(double stored) {
  double pixels = std::round(stored * 7);
  if (pixels <= 0) return 0;
  if (pixels < 12) return QuantizeColumnWidth(pixels / 12);
  return QuantizeColumnWidth((pixels - 5) / 7);
}

struct Context {
  const std::vector<std::string>& strings;
  const std::vector<CellFormat>& formats;
  Budget& budget;
};

void ReadSheet(const pugi::xml_node root, Worksheet& sheet, const Context& context) {
  auto shared = sheet.shared_from_this();
  const std::string where = "sheet " + sheet.Name();
  pugi::xml_node view = Child(Child(root, "sheetViews"), "sheetView");
  if (pugi::xml_attribute grid = Attribute(view, "showGridLines")) {
    std::string_view text = grid.value();
    sheet.SetDisplayGridlines(text != "0" && text != "false");
  }
  long long columnsSpanned = 0;
  Children(Child(root, "cols"), "col", [&](pugi::xml_node col) {
    auto min = Integer(Attribute(col, "min").value());
    auto max = Integer(Attribute(col, "max").value());
    if (!min || !max || *min < 1 || *max > kMaxColumns || *min > *max) {
      throw FileError("Damaged column widths in " + where);
    }
    // Each element sets every column it spans; many wide ones would take ages.
    columnsSpanned += *max - *min + 1;
    if (columnsSpanned > kMaxColumnSpan) {
      throw FileError("Too many column widths in " + where);
    }
    context.budget.Cells(static_cast<size_t>(*max - *min + 1));
    double width = kStandardColumnWidth;
    if (pugi::xml_attribute w = Attribute(col, "width")) width = WidthFromFile(Number(w.value(), where));
    if (Flag(Attribute(col, "hidden"))) width = 0;
    for (long long c = *min; c <= *max; ++c) sheet.SetColumnWidth(static_cast<int>(c), width);
  });
  pugi::xml_node data = Child(root, "sheetData");
  // All of the sheet's cells are counted before the first is read.
  size_t cells = 0;
  Children(data, "row", [&](pugi::xml_node rowNode) { Children(rowNode, "c", [&](pugi::xml_node) { ++cells; }); });
  context.budget.Cells(cells);
  int row = 0;
  Children(data, "row", [&](pugi::xml_node rowNode) {
    if (pugi::xml_attribute r = Attribute(rowNode, "r")) {
      auto number = Integer(r.value());
      if (!number || *number < 1 || *number > kMaxRows) throw FileError("Damaged row in " + where);
      row = static_cast<int>(*number);
    } else {
      ++row;
    }
    if (row < 1 || row > kMaxRows) throw FileError("Row outside the sheet in " + where);
    const bool rowNumbered = Attribute(rowNode, "r");
    int column = 0;
    Children(rowNode, "c", [&](pugi::xml_node c) {
      CellRef at{row, column + 1};
      if (pugi::xml_attribute r = Attribute(c, "r")) {
        auto ref = TryParseRange(r.value());
        if (!ref || !(ref->first == ref->last)) throw FileError("Damaged cell address in " + where);
        at = ref->first;
        // A cell read at its own address would leave the cell of its row empty, and an
        // empty cell reads as 0.
        if (rowNumbered && at.row != row) {
          throw FileError("Damaged cell address in " + where + ": " + std::string(r.value()) + ", a cell of row " +
                          std::to_string(at.row) + ", in row " + std::to_string(row));
        }
      }
      if (!IsInsideSheet(at)) throw FileError("Cell outside the sheet in " + where);
      column = at.column;
      Range cell(shared, {at, at});
      auto setText = [&](std::string_view text) {
        context.budget.Text(text.size());
        cell.SetValue(text);
      };
      std::string_view type = Attribute(c, "t").value();
      pugi::xml_node v = Child(c, "v");
      if (type == "inlineStr") {
        setText(ItemText(Child(c, "is")));
      } else if (type == "s") {
        if (v) {
          auto index = Integer(v.text().get());
          if (!index || *index < 0 || *index >= static_cast<long long>(context.strings.size())) {
            throw FileError("Damaged shared string index in " + where);
          }
          setText(context.strings[static_cast<size_t>(*index)]);
        }
      } else if (type == "str") {
        if (v) setText(DecodeEscapes(v.text().get()));
      } else if (type == "e" || type == "d") {
        if (v) setText(v.text().get());
      } else if (type.empty() || type == "n" || type == "b") {
        if (v && *v.text().get() != '\0') cell.SetValue(Number(v.text().get(), where));
      } else {
        throw FileError("Unknown cell type in " + where);
      }
      if (pugi::xml_attribute s = Attribute(c, "s")) {
        auto index = Integer(s.value());
        if (!index || *index < 0) throw FileError("Damaged style index in " + where);
        if (*index < static_cast<long long>(context.formats.size())) {
          const CellFormat& f = context.formats[static_cast<size_t>(*index)];
          context.budget.Text(f.numberFormat.size());
          cell.SetNumberFormat(f.numberFormat);
          cell.SetBold(f.bold);
          cell.SetUnderline(f.underline);
          cell.SetHorizontalAlignment(f.alignment);
          cell.SetWrapText(f.wrapText);
        }
      }
    });
  });
}

// The workbook's sheets by their position in the file; null where a sheet was passed
// over (a chart sheet), so positions in the file still find their sheet.
using SheetsByPosition = std::vector<std::shared_ptr<Worksheet>>;

std::shared_ptr<Worksheet> AtPosition(const SheetsByPosition& sheets, std::optional<long long> position) {
  if (!position || *position < 0 || *position >= static_cast<long long>(sheets.size())) {
    return nullptr;
  }
  return sheets[static_cast<size_t>(*position)];
}

void ReadNames(pugi::xml_node workbookRoot, Workbook& book, const SheetsByPosition& sheets, int maxNames) {
  int count = 0;
  Children(Child(workbookRoot, "definedNames"), "definedName", [&](pugi::xml_node node) {
    if (++count > maxNames) throw FileError("Too many defined names in workbook");
    std::string name = Attribute(node, "name").value();
    auto target = TryParseSheetRange(node.text().get());
    // Constants, formulas, several areas and references to lost sheets have no cell.
    if (!target || target->sheet.empty()) return;
    auto sheet = book.FindSheet(target->sheet);
    if (!sheet) return;
    Range range(sheet, target->range);
    try {
      if (pugi::xml_attribute local = Attribute(node, "localSheetId")) {
        auto scope = AtPosition(sheets, Integer(local.value()));
        if (!scope) return;
        scope->AddName(name, range);
      } else {
        book.AddName(name, range);
      }
    } catch (const FileError&) {
      throw;
    } catch (const Error&) {
      // A name this model cannot hold (e.g. one with characters it refuses) is left out.
    }
  });
}

void Fill(Archive& zip, Workbook& book, const ReadLimits& limits) {
  std::string workbookPath = "xl/workbook.xml";
  for (const auto& [id, rel] : Relationships(zip, "")) {
    if (rel.type.ends_with("/officeDocument")) workbookPath = rel.target;
  }
  auto workbookData = zip.Read(workbookPath);
  if (!workbookData) throw FileError("Not a workbook file (no workbook part)");
  pugi::xml_document workbookDocument = Parse(*workbookData, workbookPath);
  pugi::xml_node root = Child(workbookDocument, "workbook");
  if (!root) throw FileError("Not a workbook file (no workbook element)");

  auto rels = Relationships(zip, workbookPath);
  std::string stylesPath, stringsPath;
  for (const auto& [id, rel] : rels) {
    if (rel.type.ends_with("/styles")) stylesPath = rel.target;
    if (rel.type.ends_with("/sharedStrings")) stringsPath = rel.target;
  }
  std::vector<CellFormat> formats = ReadStyles(zip, stylesPath);
  std::vector<std::string> strings = ReadSharedStrings(zip, stringsPath);
  Budget budget(limits);
  Context context{strings, formats, budget};

  SheetsByPosition byPosition;
  Children(Child(root, "sheets"), "sheet", [&](pugi::xml_node node) {
    if (byPosition.size() >= static_cast<size_t>(limits.sheets)) {
      throw FileError("Too many sheets in workbook");
    }
    std::string name = Attribute(node, "name").value();
    auto it = rels.find(Attribute(node, "id").value());
    if (it == rels.end()) throw FileError("Sheet " + name + " has no part");
    auto data = zip.Read(it->second.target);
    if (!data) throw FileError("Sheet " + name + " is missing");
    pugi::xml_document document = Parse(*data, it->second.target);
    pugi::xml_node sheetRoot = Child(document, "worksheet");
    if (!sheetRoot) {  // a chart sheet or dialog sheet holds no cells for us
      byPosition.push_back(nullptr);
      return;
    }
    auto sheet = book.AddSheetAt(book.SheetCount() + 1, name);
    byPosition.push_back(sheet);
    ReadSheet(sheetRoot, *sheet, context);
  });
  if (book.Sheets().empty()) throw FileError("Workbook file holds no worksheet");
  auto active = Integer(Attribute(Child(Child(root, "bookViews"), "workbookView"), "activeTab").value());
  if (auto sheet = AtPosition(byPosition, active)) sheet->Activate();
  ReadNames(root, book, byPosition, limits.definedNames);
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const files::ReadResult read = files::ReadRegularFile(path, bytes, kMaxWorkbookFileBytes);
  // The cause alone: the message that shows it names the path already.
  if (!read) throw FileError(files::FailureText(read, kMaxWorkbookFileBytes));
  return bytes;
}

std::shared_ptr<Workbook> ReadXlsx(Application& app, std::string_view bytes, const std::string& path) {
  return ReadXlsx(app, bytes, path, ReadLimits{});
}

std::shared_ptr<Workbook> ReadXlsx(Application& app, std::string_view bytes, const std::string& path,
                                   const ReadLimits& limits) {
  size_t slash = path.find_last_of('/');
  auto book = app.NewWorkbook(slash == std::string::npos ? path : path.substr(slash + 1));
  book->path_ = path;
  try {
    Archive zip(bytes, limits);
    Fill(zip, *book, limits);
  } catch (const FileError&) {
    book->Close();
    throw;
  } catch (const std::exception& e) {
    book->Close();
    throw FileError(std::string("Damaged workbook file: ") + e.what());
  }
  return book;
}

}  // namespace sheets
