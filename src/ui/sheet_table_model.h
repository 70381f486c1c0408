#pragma once
// One worksheet as a Qt table model: the cells from A1 to the end of the used range,
// each shown through its number format, alignment, bold and underline. Read-only unless
// made editable (the "Inputs" copy during the worksheet edit). Numbers are shown and
// typed with the user's locale's decimal mark, as a spreadsheet does; the sheet itself
// holds the numbers, never the texts typed.

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sheets/model.h"

namespace ui {

// A cell as the window shows it; Qt-free, so the rules are tested without a display.
struct ShownCell {
  std::string text;
  sheets::HorizontalAlignment alignment = sheets::HorizontalAlignment::Left;
  bool bold = false;
  bool underline = false;
};

// The cell at `at` of sheet: its text through its number format, and an alignment that
// is Left, Center or Right (General puts numbers right and text left). A blank cell, or
// a sheet that no longer answers, gives an empty left-aligned cell. A number shows
// decimalPoint (the user's locale's) in place of the sheet's "."; a text is shown as
// it is.
ShownCell ShowCell(const std::shared_ptr<sheets::Worksheet>& sheet, sheets::CellRef at,
                   const std::string& decimalPoint = ".");

// What the editor of the cell starts from: its stored value, not its rounded display,
// a number with decimalPoint as for ShowCell.
std::string EditText(const std::shared_ptr<sheets::Worksheet>& sheet, sheets::CellRef at,
                     const std::string& decimalPoint = ".");

// The number a text typed into a cell stands for in the present locale, read as the
// number boxes read one (its decimal mark and its signs), or the same with "." as the
// decimal mark; nothing for any other text, which the cell takes as text. Where the
// locale groups thousands with ".", a text that only groups them ("1.000", "-12.500")
// is no number either.
std::optional<double> TypedNumber(const std::string& text);

class SheetTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SheetTableModel(std::shared_ptr<sheets::Worksheet> sheet, QObject* parent = nullptr);

  const std::shared_ptr<sheets::Worksheet>& sheet() const { return sheet_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  bool isEditable() const { return editable_; }
  void setEditable(bool on);

  // The grid reaches at least this cell (from 1), so that a picture placed beyond the
  // used range has cells under it to scroll to.
  void coverCell(int row, int column);

  // Reads the sheet's extent again after the sheet changed.
  void refresh();

 private:
  void measure();
  bool isCell(const QModelIndex& index) const;

  std::shared_ptr<sheets::Worksheet> sheet_;
  bool editable_ = false;
  int rows_ = 1;
  int columns_ = 1;
  int coveredRows_ = 1;
  int coveredColumns_ = 1;
};

}  // namespace ui
