// .xlsx through pugixml, part by part from the archive (sheets/xlsx_archive.h). Reads the
// parts a workbook of cells needs: the workbook (sheets, active tab, defined names),
// shared strings, styles (number formats, bold, underline, alignment, wrap) and each
// worksheet (cells, column widths, gridlines). Everything else (drawings, charts,
// comments) is passed over.

#include <cmath>
#include <map>
#include <sstream>

#include "sheets/errors.h"
#include "sheets/names.h"
#include "sheets/xlsx.h"
#include "sheets/xlsx_archive.h"
#include "sheets/xlsx_xml.h"

namespace sheets {

namespace {

using xml::Attribute;
using xml::Child;
using xml::Children;
using xml::Flag;
using xml::Integer;
using xml::Number;
using xml::Parse;

// Column-width elements of one sheet may span each column a few times over, no more.
constexpr long long kMaxColumnSpan = 4LL * kMaxColumns;

// What the cells read so far hold, against the workbook's limits.
class Budget {
 public:
  // Keeps a reference to the limits, not a copy, so they must outlive the budget. In Fill both
  // live for the whole read, and the one budget is shared by every sheet, so its totals cover the
  // workbook.
  explicit Budget(const ReadLimits& limits) : limits_(limits) {}
  void Cells(size_t count) {
    // Compares against what is left instead of adding first, so cells_ + count cannot overflow.
    // For example, with a limit of 100 and 90 counted, 11 throws and 10 brings the total to
    // exactly 100. This holds because cells_ only grows after the check passes.
    if (count > limits_.cells - cells_) throw FileError("Too many cells in workbook");
    cells_ += count;
  }
  void Text(size_t bytes) {
    // Same remaining-room test as Cells, for bytes of text.
    if (bytes > limits_.textBytes - text_) throw FileError("Too much text in workbook");
    text_ += bytes;
  }

 private:
  const ReadLimits& limits_;
  size_t cells_ = 0;
  size_t text_ = 0;
};

// "worksheets/sheet1.xml" relative to the folder of "xl/workbook.xml", or "/xl/...".
std::string ResolvePart(const std::string& from, std::string_view target) {
  std::vector<std::string> parts;
  std::string path;
  // A leading slash makes the target start at the archive root. Otherwise it is joined to the
  // folder of from, so "xl/workbook.xml" with "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml". An empty from adds no folder.
  if (!target.empty() && target.front() == '/') {
    path = std::string(target.substr(1));
  } else {
    size_t slash = from.find_last_of('/');
    path = (slash == std::string::npos ? "" : from.substr(0, slash + 1)) + std::string(target);
  }
  std::stringstream stream(path);
  std::string piece;
  // Empty and "." pieces drop out, and ".." removes the last kept piece but never climbs above the
  // root: "xl/../../a.xml" resolves to "a.xml".
  while (std::getline(stream, piece, '/')) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(piece);
    }
  }
  std::string resolved;
  // Pieces are joined with single slashes and no leading one, so "/xl/styles.xml" comes out as
  // "xl/styles.xml".
  for (const std::string& p : parts) resolved += (resolved.empty() ? "" : "/") + p;
  return resolved;
}

struct Relationship {
  std::string target;
  std::string type;
};

// Relationship id to target part and type, for the part at path.
std::map<std::string, Relationship> Relationships(Archive& zip, const std::string& path) {
  // The rels part sits in a "_rels" folder beside the part. "xl/workbook.xml" gives
  // "xl/_rels/workbook.xml.rels", and the empty path of the package gives "_rels/.rels".
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string relsPath = folder + "_rels/" + file + ".rels";
  std::map<std::string, Relationship> relationships;
  auto data = zip.Read(relsPath);
  // A part without relationships gives an empty map. Callers then find no styles or strings, and a
  // sheet lookup fails with "has no part".
  if (!data) return relationships;
  pugi::xml_document document = Parse(*data, relsPath);
  Children(Child(document, "Relationships"), "Relationship", [&](pugi::xml_node rel) {
    // External targets name nothing inside the archive, so they are left out. A repeated Id keeps
    // the later entry. Targets resolve against the part itself, not against its rels file.
    if (std::string_view(Attribute(rel, "TargetMode").value()) == "External") return;
    relationships[Attribute(rel, "Id").value()] = {ResolvePart(path, Attribute(rel, "Target").value()),
                                                   Attribute(rel, "Type").value()};
  });
  return relationships;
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
  // An id missing from the table, such as 5 or 41, reads as General.
  auto it = kBuiltIn.find(id);
  return it == kBuiltIn.end() ? std::string("General") : it->second;
}

std::vector<CellFormat> ReadStyles(Archive& zip, const std::string& path) {
  std::vector<CellFormat> formats;
  // With no styles part there are no formats, so every style index is past the end and ReadStyle
  // leaves each cell unstyled.
  if (path.empty()) return formats;
  auto data = zip.Read(path);
  if (!data) return formats;
  pugi::xml_document document = Parse(*data, path);
  pugi::xml_node root = Child(document, "styleSheet");
  std::map<long long, std::string> custom;
  Children(Child(root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
    // A numFmt whose id does not parse is skipped, and a repeated id keeps the later code.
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
    fonts.push_back({xml::On(Child(f, "b")), xml::On(Child(f, "u"))});
  });
  Children(Child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
    CellFormat format;
    // A missing numFmtId counts as 0. The custom codes are searched before the built-in table, so
    // a numFmt in the file overrides a built-in id.
    long long numberFormat = Integer(Attribute(xf, "numFmtId").value()).value_or(0);
    auto it = custom.find(numberFormat);
    format.numberFormat = it != custom.end() ? it->second : BuiltInFormat(numberFormat);
    if (format.numberFormat.empty()) format.numberFormat = "General";
    long long font = Integer(Attribute(xf, "fontId").value()).value_or(0);
    // A font index outside the fonts read leaves bold and underline off.
    if (font >= 0 && font < static_cast<long long>(fonts.size())) {
      format.bold = fonts[font].bold;
      format.underline = fonts[font].underline;
    }
    pugi::xml_node alignment = Child(xf, "alignment");
    std::string_view horizontal = Attribute(alignment, "horizontal").value();
    if (horizontal == "left") format.alignment = HorizontalAlignment::Left;
    if (horizontal == "center") format.alignment = HorizontalAlignment::Center;
    // Other horizontal values, such as "justify", keep the format's default alignment.
    if (horizontal == "right") format.alignment = HorizontalAlignment::Right;
    format.wrapText = Flag(Attribute(alignment, "wrapText"));
    // Formats stay in cellXfs order, because a cell's "s" attribute is a position in this list.
    formats.push_back(format);
  });
  return formats;
}

std::vector<std::string> ReadSharedStrings(Archive& zip, const std::string& path) {
  std::vector<std::string> strings;
  if (path.empty()) return strings;
  auto data = zip.Read(path);
  // Without a shared-strings part the list is empty, so any cell of type "s" with a value throws
  // as a damaged index.
  if (!data) return strings;
  pugi::xml_document document = Parse(*data, path);
  Children(Child(document, "sst"), "si", [&](pugi::xml_node item) { strings.push_back(xml::ItemText(item)); });
  return strings;
}

// Column width in the file back to characters: pixels are 7 a character plus 5 of
// padding from one character on, 12 a character below.
double WidthFromFile(double stored) {
  // Worked example: a stored 8.43 gives round(59.01) = 59 pixels, then (59 - 5) / 7 ≈ 7.71 before
  // quantizing. At 12 pixels both branches agree on 1 character. A stored value of 0 or below
  // gives 0, which the writer turns into a hidden column.
  double pixels = std::round(stored * 7);
  if (pixels <= 0) return 0;
  if (pixels < 12) return QuantizeColumnWidth(pixels / 12);
  return QuantizeColumnWidth((pixels - 5) / 7);
}

// Holds references to the strings, formats and budget that Fill owns, so it must not outlive
// Fill's locals.
struct Context {
  const std::vector<std::string>& strings;
  const std::vector<CellFormat>& formats;
  Budget& budget;
};

void ReadGridlines(pugi::xml_node root, Worksheet& sheet) {
  // Only the first sheetView is read. Without the attribute the sheet keeps its own setting, and
  // any value other than "0" or "false" shows the gridlines.
  pugi::xml_node view = Child(Child(root, "sheetViews"), "sheetView");
  if (pugi::xml_attribute grid = Attribute(view, "showGridLines")) {
    std::string_view text = grid.value();
    sheet.SetDisplayGridlines(text != "0" && text != "false");
  }
}

void ReadColumnWidths(pugi::xml_node root, Worksheet& sheet, const std::string& where, Budget& budget) {
  long long columnsSpanned = 0;
  Children(Child(root, "cols"), "col", [&](pugi::xml_node col) {
    auto min = Integer(Attribute(col, "min").value());
    auto max = Integer(Attribute(col, "max").value());
    // Both ends must lie in 1..kMaxColumns with min no greater than max. That also bounds min from
    // above.
    if (!min || !max || *min < 1 || *max > kMaxColumns || *min > *max) {
      throw FileError("Damaged column widths in " + where);
    }
    // Each element sets every column it spans; many wide ones would take ages.
    columnsSpanned += *max - *min + 1;
    // The limit is the sum over all of the sheet's elements. Four elements each spanning every
    // column reach exactly 4 × kMaxColumns and pass; a fifth throws.
    if (columnsSpanned > kMaxColumnSpan) {
      throw FileError("Too many column widths in " + where);
    }
    // Each spanned column is charged as a cell, so widths draw on the same cell limit as the
    // sheet's cells.
    budget.Cells(static_cast<size_t>(*max - *min + 1));
    double width = kStandardColumnWidth;
    if (pugi::xml_attribute w = Attribute(col, "width")) width = WidthFromFile(Number(w.value(), where));
    // Hidden overrides any width and is stored as 0, the model's hidden column. A later element
    // overwrites earlier ones for the same column.
    if (Flag(Attribute(col, "hidden"))) width = 0;
    for (long long c = *min; c <= *max; ++c) sheet.SetColumnWidth(static_cast<int>(c), width);
  });
}

// Only walks the row and c elements, reading nothing, so the budget can refuse an oversized sheet
// before any cell is stored.
size_t CountCells(pugi::xml_node data) {
  size_t cells = 0;
  Children(data, "row", [&](pugi::xml_node rowNode) { Children(rowNode, "c", [&](pugi::xml_node) { ++cells; }); });
  return cells;
}

// The row's number: its own, or the one after the row before.
int RowNumber(pugi::xml_node rowNode, int before, const std::string& where) {
  // A row without "r" follows the one before. Since ReadSheet starts from 0, a leading unnumbered
  // row is row 1. Rows may go back: "5" after "10" is accepted.
  int row = before + 1;
  if (pugi::xml_attribute r = Attribute(rowNode, "r")) {
    auto number = Integer(r.value());
    if (!number || *number < 1 || *number > kMaxRows) throw FileError("Damaged row in " + where);
    row = static_cast<int>(*number);
  }
  // Catches an unnumbered row after row kMaxRows, whose derived number would be kMaxRows + 1.
  if (row < 1 || row > kMaxRows) throw FileError("Row outside the sheet in " + where);
  return row;
}

// The cell's address: its own, or the cell after the one before in its row. An address
// must lie in its row where the row is numbered.
CellRef CellAt(pugi::xml_node c, int row, bool rowNumbered, int columnBefore, const std::string& where) {
  // A cell without "r" takes the column after the previous cell of its row, so the first one is
  // column 1.
  CellRef at{row, columnBefore + 1};
  if (pugi::xml_attribute r = Attribute(c, "r")) {
    auto ref = TryParseRange(r.value());
    // Only single-cell addresses are accepted; "A1:B2" throws.
    if (!ref || !(ref->first == ref->last)) throw FileError("Damaged cell address in " + where);
    at = ref->first;
    // A cell read at its own address would leave the cell of its row empty, and an
    // empty cell reads as 0.
    if (rowNumbered && at.row != row) {
      throw FileError("Damaged cell address in " + where + ": " + std::string(r.value()) + ", a cell of row " +
                      std::to_string(at.row) + ", in row " + std::to_string(row));
    }
  }
  // Catches an unnumbered cell following one in the last column.
  if (!IsInsideSheet(at)) throw FileError("Cell outside the sheet in " + where);
  return at;
}

void ReadValue(pugi::xml_node c, Range& cell, const Context& context, const std::string& where) {
  // Each text is charged to the budget before it is stored, so an over-limit text throws before it
  // enters the sheet.
  auto setText = [&](std::string_view text) {
    context.budget.Text(text.size());
    cell.SetValue(text);
  };
  std::string_view type = Attribute(c, "t").value();
  pugi::xml_node v = Child(c, "v");
  if (type == "inlineStr") {
    setText(xml::ItemText(Child(c, "is")));
  } else if (type == "s") {
    if (v) {
      auto index = Integer(v.text().get());
      if (!index || *index < 0 || *index >= static_cast<long long>(context.strings.size())) {
        throw FileError("Damaged shared string index in " + where);
      }
      setText(context.strings[static_cast<size_t>(*index)]);
    }
  } else if (type == "str") {
    if (v) setText(xml::DecodeEscapes(v.text().get()));
  } else if (type == "e" || type == "d") {
    // Error and date cells keep their value as the text in the file.
    if (v) setText(v.text().get());
  } else if (type.empty() || type == "n" || type == "b") {
    // Booleans read as the number in their value. A missing or empty value leaves the cell empty.
    if (v && *v.text().get() != '\0') cell.SetValue(Number(v.text().get(), where));
  } else {
    // An unrecognised type stops the read instead of dropping the cell silently.
    throw FileError("Unknown cell type in " + where);
  }
}

// A style index past the styles read leaves the cell as it is.
void ReadStyle(pugi::xml_node c, Range& cell, const Context& context, const std::string& where) {
  pugi::xml_attribute s = Attribute(c, "s");
  if (!s) return;
  auto index = Integer(s.value());
  // An index that does not parse, or is negative, throws. Only an index past the end is tolerated.
  if (!index || *index < 0) throw FileError("Damaged style index in " + where);
  if (*index >= static_cast<long long>(context.formats.size())) return;
  const CellFormat& f = context.formats[static_cast<size_t>(*index)];
  // The number format is charged once per styled cell, even when repeated: 1,000 cells sharing a
  // 10-byte format charge 10,000 bytes.
  context.budget.Text(f.numberFormat.size());
  cell.SetNumberFormat(f.numberFormat);
  cell.SetBold(f.bold);
  cell.SetUnderline(f.underline);
  cell.SetHorizontalAlignment(f.alignment);
  cell.SetWrapText(f.wrapText);
}

void ReadSheet(const pugi::xml_node root, Worksheet& sheet, const Context& context) {
  // Range takes shared ownership of the sheet. This works because AddSheetAt hands the sheet out
  // as a shared_ptr.
  auto shared = sheet.shared_from_this();
  const std::string where = "sheet " + sheet.Name();
  ReadGridlines(root, sheet);
  // Widths are charged to the budget before any cell is counted.
  ReadColumnWidths(root, sheet, where, context.budget);
  pugi::xml_node data = Child(root, "sheetData");
  // All of the sheet's cells are counted before the first is read.
  context.budget.Cells(CountCells(data));
  int row = 0;
  Children(data, "row", [&](pugi::xml_node rowNode) {
    row = RowNumber(rowNode, row, where);
    // Whether the row has "r" is decided per row. CellAt only checks cell addresses against the
    // row in numbered rows.
    const bool rowNumbered = Attribute(rowNode, "r");
    int column = 0;
    Children(rowNode, "c", [&](pugi::xml_node c) {
      const CellRef at = CellAt(c, row, rowNumbered, column, where);
      // The column follows the last cell read, even after an address jump, so a following
      // unaddressed cell comes right after it.
      column = at.column;
      Range cell(shared, {at, at});
      ReadValue(c, cell, context, where);
      ReadStyle(c, cell, context, where);
    });
  });
}

// The workbook's sheets by their position in the file; null where a sheet was passed
// over (a chart sheet), so positions in the file still find their sheet.
using SheetsByPosition = std::vector<std::shared_ptr<Worksheet>>;

std::shared_ptr<Worksheet> AtPosition(const SheetsByPosition& sheets, std::optional<long long> position) {
  // Returns null for a missing, unparsable or out-of-range position, as well as for a chart
  // sheet's null slot.
  if (!position || *position < 0 || *position >= static_cast<long long>(sheets.size())) {
    return nullptr;
  }
  return sheets[static_cast<size_t>(*position)];
}

void ReadNames(pugi::xml_node workbookRoot, Workbook& book, const SheetsByPosition& sheets, int maxNames) {
  int count = 0;
  Children(Child(workbookRoot, "definedNames"), "definedName", [&](pugi::xml_node node) {
    // Every definedName counts toward the limit, including those skipped below.
    if (++count > maxNames) throw FileError("Too many defined names in workbook");
    std::string name = Attribute(node, "name").value();
    auto target = TryParseSheetRange(node.text().get());
    // Constants, formulas, several areas and references to lost sheets have no cell.
    if (!target || target->sheet.empty()) return;
    auto sheet = book.FindSheet(target->sheet);
    if (!sheet) return;
    Range range(sheet, target->range);
    try {
      // localSheetId is a position in the file's sheet list, chart sheets included. That is why it
      // is looked up in sheets and not among the book's worksheets.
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
  // The package relationships name the workbook part. Without an officeDocument relationship, the
  // usual path is kept. If there are several, the last by Id in map order wins.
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
    // Types are matched by their ending. Where several match, the last Id in map order wins.
    if (rel.type.ends_with("/styles")) stylesPath = rel.target;
    if (rel.type.ends_with("/sharedStrings")) stringsPath = rel.target;
  }
  // Styles and strings are read once, before any sheet, and shared through context by every sheet.
  std::vector<CellFormat> formats = ReadStyles(zip, stylesPath);
  std::vector<std::string> strings = ReadSharedStrings(zip, stringsPath);
  Budget budget(limits);
  Context context{strings, formats, budget};

  SheetsByPosition byPosition;
  Children(Child(root, "sheets"), "sheet", [&](pugi::xml_node node) {
    // The limit counts chart sheets too, since they take a slot in byPosition.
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
    // Appended after the sheets the book holds, so the book's order follows the file's.
    auto sheet = book.AddSheetAt(book.SheetCount() + 1, name);
    byPosition.push_back(sheet);
    ReadSheet(sheetRoot, *sheet, context);
  });
  // A workbook whose sheets are all chart or dialog sheets is refused.
  if (book.Sheets().empty()) throw FileError("Workbook file holds no worksheet");
  auto active = Integer(Attribute(Child(Child(root, "bookViews"), "workbookView"), "activeTab").value());
  // activeTab is a file position. If it points at a chart sheet or out of range, no sheet is
  // activated here.
  if (auto sheet = AtPosition(byPosition, active)) sheet->Activate();
  // Names come last so FindSheet can see every sheet read.
  ReadNames(root, book, byPosition, limits.definedNames);
}

}  // namespace

std::shared_ptr<Workbook> ReadXlsx(Application& app, std::string_view bytes, const std::string& path) {
  // Reads with default limits.
  return ReadXlsx(app, bytes, path, ReadLimits{});
}

std::shared_ptr<Workbook> ReadXlsx(Application& app, std::string_view bytes, const std::string& path,
                                   const ReadLimits& limits) {
  size_t slash = path.find_last_of('/');
  // The workbook is named after the last component of the path, split on "/" only.
  auto book = app.NewWorkbook(slash == std::string::npos ? path : path.substr(slash + 1));
  book->path_ = path;
  try {
    Archive zip(bytes, limits);
    Fill(zip, *book, limits);
  } catch (const FileError&) {
    // The partly filled book is closed before the error leaves, so the caller gets no half-read
    // workbook.
    book->Close();
    throw;
  } catch (const std::exception& e) {
    book->Close();
    // Any other standard exception is reported as a FileError carrying its message.
    throw FileError(std::string("Damaged workbook file: ") + e.what());
  }
  return book;
}

}  // namespace sheets
