#pragma once
// The in-process spreadsheet: an Application with open workbooks, each of ordered
// worksheets whose cells are kept sparse. It offers the members the program uses, with
// their codes (window states, calculation mode, file formats, alignment).
//
// Objects are shared: a Workbook is owned by its Application while open, a Worksheet by
// its Workbook while it belongs to it; callers may keep shared_ptrs. A closed workbook or
// deleted sheet stays a valid object that no longer answers: IsOpen()/IsAlive() are the
// cheap liveness probes, and every other member then throws Error.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/address.h"
#include "sheets/cell.h"
#include "sheets/chart.h"

namespace sheets {

class Application;
class Workbook;
class Worksheet;
struct ReadLimits;

// Reads .xlsx bytes into a new workbook of app (xlsx_reader.cpp), within the limits of
// sheets/xlsx.h or the ones given.
std::shared_ptr<Workbook> ReadXlsx(Application& app, std::string_view bytes, const std::string& path);
std::shared_ptr<Workbook> ReadXlsx(Application& app, std::string_view bytes, const std::string& path,
                                   const ReadLimits& limits);

// Codes as the program passes them.
inline constexpr int kWindowMinimized = -4140;
inline constexpr int kWindowNormal = -4143;
inline constexpr int kCalculationManual = -4135;
inline constexpr int kCalculationAutomatic = -4105;
inline constexpr int kFileFormatText = 36;    // formatted text (.prn) of the active sheet
inline constexpr int kFileFormatExcel8 = 56;  // written as .xlsx here
inline constexpr int kFileFormatXlsx = 51;

// Standard column width in characters, before it is kept to the pixel.
inline constexpr double kStandardColumnWidth = 8.43;

// Column widths are kept to the pixel grid (7 pixels a character) as the file stores
// them, so a width read back from a file equals the width that was set.
double QuantizeColumnWidth(double width);

// The standard normal cumulative distribution, the worksheet's NORMSDIST.
double NormSDist(double z);

// Case-insensitive comparison (ASCII letters) for sheet, workbook and defined names.
bool SameName(std::string_view a, std::string_view b);

class Range {
 public:
  Range(std::shared_ptr<Worksheet> sheet, RangeRef ref);

  Worksheet& Sheet() const;
  const std::shared_ptr<Worksheet>& SheetPtr() const { return sheet_; }
  const RangeRef& Ref() const { return ref_; }
  int Row() const { return ref_.first.row; }
  int Column() const { return ref_.first.column; }
  int RowCount() const { return ref_.Rows(); }
  int ColumnCount() const { return ref_.Columns(); }
  std::string Address(bool absolute = true) const;

  // The block of the same size moved by rows and columns; Error when it leaves the sheet.
  Range Offset(int rows, int columns) const;
  // The cell at (row, column) counted from 1 at this range's top left cell.
  Range Cells(int row, int column) const;

  // Values read from the top left cell; writes go to every cell of the block.
  CellValue Value() const;
  bool IsEmpty() const;
  void SetValue(const CellValue& value);  // an empty text leaves the cells empty
  void SetValue(double value);
  void SetValue(float value);  // stored as the double of its shortest decimal text
  void SetValue(int value);
  void SetValue(long value);
  void SetValue(std::string_view text);
  void SetValue(const char* text);
  void SetValue(const std::string& text);

  // Conversions of the top left cell for readers of named cells. Empty reads as 0 or
  // "", text that holds a number converts; anything else throws Error naming the cell.
  // Integers round halves to even and must fit in 32 bits.
  long AsInteger() const;
  double AsReal() const;
  std::string AsText() const;  // numbers as up to 15 significant digits
  // The top left cell as it is shown, through its number format.
  std::string Text() const;

  void Clear();          // values and formats
  void ClearContents();  // values only

  std::string NumberFormat() const;
  // Error when the format is not UTF-8 or holds a character XML forbids.
  void SetNumberFormat(std::string_view format);
  bool Bold() const;
  void SetBold(bool on);
  bool Underline() const;
  void SetUnderline(bool on);
  HorizontalAlignment Alignment() const;
  void SetHorizontalAlignment(HorizontalAlignment alignment);
  void SetHorizontalAlignment(int code);
  bool WrapText() const;
  void SetWrapText(bool on);

  // Copies values and formats to the block of the same size whose top left cell is
  // destination's (on any sheet); the destination block is overwritten as a whole.
  void CopyTo(const Range& destination) const;

  // Makes the top left cell the sheet's selected cell.
  void Select() const;

  // Width of the first column; setting applies to every column of the block.
  double ColumnWidth() const;
  void SetColumnWidth(double width);

 private:
  Worksheet& Live() const;
  template <typename Change>
  void ForEachCell(Change change) const;

  std::shared_ptr<Worksheet> sheet_;
  RangeRef ref_;
};

// A picture placed with its top left corner at a cell; the bytes are an image file
// (PNG or JPEG) as the window layer produced it.
struct Picture {
  std::string name;
  CellRef anchor;
  std::vector<unsigned char> data;
  double widthPoints = 0;
  double heightPoints = 0;
};

struct DefinedName {
  std::string name;
  std::weak_ptr<Worksheet> sheet;
  RangeRef range;
};

class Worksheet : public std::enable_shared_from_this<Worksheet> {
 public:
  Worksheet(std::shared_ptr<Workbook> parent, std::string name);

  bool IsAlive() const;
  std::shared_ptr<Workbook> Parent() const;
  const std::string& Name() const { return name_; }
  // Error when the name is empty, longer than 31, holds one of : \ / ? * [ ], is taken,
  // is not UTF-8 or holds a character XML forbids.
  void SetName(std::string_view name);
  int Index() const;  // from 1

  // "B3", "$A$1:$C$4", or a defined name of this sheet (its own, then a workbook name
  // that refers to this sheet).
  sheets::Range Range(std::string_view addressOrName);
  sheets::Range Cells(int row, int column);
  // The block from the first to the last row and column holding a value or a format;
  // A1 on an empty sheet.
  sheets::Range UsedRange();

  void Activate();
  void Delete();         // Error when it is the workbook's last sheet
  void ClearAllCells();  // values and formats of every cell

  double ColumnWidth(int column) const;
  void SetColumnWidth(int column, double width);
  bool DisplayGridlines() const { return gridlines_; }
  void SetDisplayGridlines(bool on) { gridlines_ = on; }

  // Plain state the program sets and reads: the sheet's selected cell.
  CellRef selectedCell{1, 1};

  void AddName(std::string_view name, const sheets::Range& target);  // sheet scope
  std::optional<sheets::Range> FindName(std::string_view name) const;
  const std::vector<DefinedName>& Names() const { return names_; }

  Picture& AddPicture(const sheets::Range& at, std::vector<unsigned char> data, double widthPoints,
                      double heightPoints);
  const std::vector<Picture>& Pictures() const { return pictures_; }
  void DeletePictures();

  Chart& AddChart(std::string_view name);
  std::deque<Chart>& Charts() { return charts_; }
  const std::deque<Chart>& Charts() const { return charts_; }

  // For the file writers and the text export.
  const std::map<CellRef, Cell>& CellMap() const { return cells_; }
  const Cell* FindCell(CellRef cell) const;
  const std::map<int, double>& ColumnWidths() const { return widths_; }

 private:
  friend class Range;
  friend class Workbook;
  void CheckAlive() const;
  Cell& Touch(CellRef cell);
  void Prune(CellRef cell);

  std::weak_ptr<Workbook> parent_;
  std::string name_;
  bool deleted_ = false;
  bool gridlines_ = true;
  std::map<CellRef, Cell> cells_;  // row-major, only cells with a value or a format
  std::map<int, double> widths_;   // columns whose width differs from the standard
  std::vector<DefinedName> names_;
  std::vector<Picture> pictures_;
  std::deque<Chart> charts_;
};

class Workbook : public std::enable_shared_from_this<Workbook> {
 public:
  Workbook(Application& app, std::string name);

  bool IsOpen() const { return app_ != nullptr; }
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }

  int SheetCount() const;
  std::shared_ptr<Worksheet> Sheet(int index) const;                  // from 1; Error outside
  std::shared_ptr<Worksheet> Sheet(std::string_view name) const;      // Error when missing
  std::shared_ptr<Worksheet> FindSheet(std::string_view name) const;  // null when missing
  const std::vector<std::shared_ptr<Worksheet>>& Sheets() const { return sheets_; }
  std::shared_ptr<Worksheet> ActiveSheet() const;

  // A new empty sheet in front of the active one; it becomes the active sheet.
  std::shared_ptr<Worksheet> AddSheet();
  // A new empty sheet at position index (from 1; SheetCount() + 1 appends).
  std::shared_ptr<Worksheet> AddSheetAt(int index, std::string_view name = {});
  // A copy of source (of this or another workbook) at position index: values, formats,
  // widths, gridlines, pictures, charts and the names that refer to source. Its name is
  // source's, or "name (2)" and so on when taken here. The copy becomes the active sheet.
  std::shared_ptr<Worksheet> CopySheet(const Worksheet& source, int index);

  void AddName(std::string_view name, const Range& target);  // workbook scope
  std::optional<Range> FindName(std::string_view name) const;
  const std::vector<DefinedName>& Names() const { return names_; }
  void DeleteName(std::string_view name);

  // Resolves a reference as charts hold it ("=Sheet!$A$1:$B$2", "$A$1", "name",
  // "Sheet!name"); relative to context when the text names no sheet.
  std::optional<Range> Resolve(std::string_view reference, const Worksheet* context) const;

  // Code kFileFormatText writes the active sheet as formatted text; any other code writes
  // .xlsx. The workbook takes the file's name, as a spreadsheet does. Throws FileError.
  void SaveAs(const std::string& path, int fileFormat = kFileFormatXlsx);
  void Save();
  void Close();  // without saving; the workbook and its sheets stop answering
  // Names a workbook that lives in memory only; Error when another open workbook has it.
  void Rename(std::string_view name);

  // Plain state the program sets and reads; a successful Save or SaveAs sets it.
  bool saved = false;

 private:
  friend class Application;
  friend class Worksheet;
  friend std::shared_ptr<Workbook> ReadXlsx(Application&, std::string_view, const std::string&, const ReadLimits&);
  void CheckOpen() const;
  std::string NextSheetName();
  std::string UniqueCopyName(const std::string& base) const;
  void Remove(Worksheet& sheet);

  Application* app_;
  std::string name_;
  std::string path_;
  int fileFormat_ = kFileFormatXlsx;
  int sheetCounter_ = 0;
  std::vector<std::shared_ptr<Worksheet>> sheets_;
  std::weak_ptr<Worksheet> active_;
  std::vector<DefinedName> names_;
};

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // A new workbook of sheetsInNewWorkbook empty sheets "Sheet1"...; it becomes active.
  std::shared_ptr<Workbook> AddWorkbook();
  // Reads an .xlsx file; throws FileError and then leaves no workbook behind.
  std::shared_ptr<Workbook> Open(const std::string& path);
  std::shared_ptr<Workbook> FindWorkbook(std::string_view name) const;  // null if none
  std::shared_ptr<Workbook> GetWorkbook(std::string_view name) const;   // Error if none
  int WorkbookCount() const { return static_cast<int>(workbooks_.size()); }
  std::shared_ptr<Workbook> ActiveWorkbook() const;

  std::string Version() const { return "16.0"; }
  double NormSDist(double z) const { return sheets::NormSDist(z); }
  // Every chart of every open workbook reads its series again.
  void Calculate();

  // Plain state the program sets and reads.
  bool visible = false;
  int windowState = kWindowNormal;
  bool screenUpdating = true;
  bool displayAlerts = true;
  bool enableEvents = true;
  int calculation = kCalculationAutomatic;
  int sheetsInNewWorkbook = 1;

 private:
  friend class Workbook;
  friend std::shared_ptr<Workbook> ReadXlsx(Application&, std::string_view, const std::string&, const ReadLimits&);
  // A workbook with no sheet yet, for the file reader to fill.
  std::shared_ptr<Workbook> NewWorkbook(std::string name);
  void Forget(const Workbook& workbook);

  int bookCounter_ = 0;
  std::vector<std::shared_ptr<Workbook>> workbooks_;
  std::weak_ptr<Workbook> active_;
};

}  // namespace sheets
