/*
 * Presents one worksheet as a Qt table model and converts cells to and from what the user sees and
 * types. ShowCell and EditText read a single cell through a one-cell Range and swap in the
 * locale's decimal mark for numbers only; TypedNumber reads typed text back into a number. rows_
 * and columns_ are recomputed by measure from the used range and a covered minimum, and after
 * construction only inside a model reset (coverCell, refresh), so views never see the counts
 * change unannounced. Each data call reads the sheet afresh.
 */
#include "ui/sheet_table_model.h"

#include "sheets/number_format.h"

#include <QFont>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include "sheets/address.h"
#include "sheets/errors.h"
#include "ui/entry_tests.h"

namespace ui {

ShownCell ShowCell(const std::shared_ptr<sheets::Worksheet>& sheet, sheets::CellRef at,
                   const std::string& decimalPoint) {
  ShownCell shown;
  // A missing or dead sheet gives the default ShownCell: empty text, left-aligned.
  if (!sheet || !sheet->IsAlive()) return shown;
  const sheets::Cell* cell = sheet->FindCell(at);
  if (!cell) return shown;
  shown.text = sheets::Range(sheet, {at, at}).Text();
  if (std::holds_alternative<double>(cell->value)) shown.text = WithDecimalPoint(shown.text, decimalPoint);
  shown.bold = cell->format.bold;
  shown.underline = cell->format.underline;
  shown.alignment = cell->format.alignment;
  // General is resolved here so callers only ever see Left, Center or Right.
  if (shown.alignment == sheets::HorizontalAlignment::General) {
    shown.alignment = std::holds_alternative<double>(cell->value) ? sheets::HorizontalAlignment::Right
                                                                  : sheets::HorizontalAlignment::Left;
  }
  return shown;
}

std::string EditText(const std::shared_ptr<sheets::Worksheet>& sheet, sheets::CellRef at,
                     const std::string& decimalPoint) {
  if (!sheet || !sheet->IsAlive()) return {};
  const sheets::Range cell(sheet, {at, at});
  const std::string text = cell.AsText();
  // Only a stored number gets the decimal mark swapped; a text keeps its own dots.
  return std::holds_alternative<double>(cell.Value()) ? WithDecimalPoint(text, decimalPoint) : text;
}

std::optional<double> TypedNumber(const std::string& typed) {
  const QLocale locale;
  QString text = QString::fromStdString(typed).trimmed();
  if (locale.groupSeparator() == QLatin1String(".")) {
    // "1.000" is a thousand here, not 1: the cell keeps the text, and the reader names it.
    const QString minus = locale.negativeSign();
    // A locale minus sign at the start becomes "-" first, so the grouping test sees one sign form.
    if (minus != QLatin1String("-") && text.startsWith(minus)) text.replace(0, minus.size(), QLatin1String("-"));
    // Returns nothing before either reading, so the "." fallback below can never read "1.000" as
    // 1.
    if (sheets::IsDotGroupedWhole(text.toStdString())) return std::nullopt;
  }
  // The locale's own reading first, then "." as the decimal mark.
  if (std::optional<double> number = EntryNumber(text)) return number;
  return EntryNumber(text, QStringLiteral("."));
}

namespace {

Qt::Alignment QtAlignment(sheets::HorizontalAlignment alignment) {
  switch (alignment) {
    case sheets::HorizontalAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case sheets::HorizontalAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Model indices count from 0 and sheet references from 1: index (0, 0) is cell {1, 1}.
sheets::CellRef CellOf(const QModelIndex& index) { return {index.row() + 1, index.column() + 1}; }

}  // namespace

SheetTableModel::SheetTableModel(std::shared_ptr<sheets::Worksheet> sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(std::move(sheet)) {
  measure();
}

void SheetTableModel::measure() {
  // Starts from the covered minimum and only raises it, so a dead sheet leaves the covered size
  // and coverCell's extent is never lost.
  rows_ = coveredRows_;
  columns_ = coveredColumns_;
  if (!sheet_ || !sheet_->IsAlive()) return;
  sheets::RangeRef used = sheet_->UsedRange().Ref();
  rows_ = std::max(rows_, used.last.row);
  columns_ = std::max(columns_, used.last.column);
}

bool SheetTableModel::isCell(const QModelIndex& index) const {
  // Also rejects indices of other models and indices beyond the current counts.
  return index.isValid() && index.model() == this && index.row() < rows_ && index.column() < columns_;
}

// A flat table: a valid parent has no children.
int SheetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int SheetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
  if (!isCell(index)) return {};
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(ShowCell(sheet_, CellOf(index), BoxDecimalPoint()).text);
    case Qt::EditRole: return QString::fromStdString(EditText(sheet_, CellOf(index), BoxDecimalPoint()));
    // Alignment and font ignore the decimal mark, so ShowCell's default "." is enough.
    case Qt::TextAlignmentRole: return static_cast<int>(QtAlignment(ShowCell(sheet_, CellOf(index)).alignment));
    case Qt::FontRole: {
      ShownCell shown = ShowCell(sheet_, CellOf(index));
      // No font for plain cells, so the view's own font applies unchanged.
      if (!shown.bold && !shown.underline) return {};
      QFont font;
      font.setBold(shown.bold);
      font.setUnderline(shown.underline);
      return font;
    }
    default: return {};
  }
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only display text; headers count from 1 (section + 1), columns named by sheets::ColumnLetters.
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    if (section >= columns_) return {};
    return QString::fromStdString(sheets::ColumnLetters(section + 1));
  }
  if (section >= rows_) return {};
  return QString::number(section + 1);
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
  if (!isCell(index)) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Editing also needs a live sheet, so a dead sheet turns an editable model read-only.
  if (editable_ && sheet_ && sheet_->IsAlive()) flags |= Qt::ItemIsEditable;
  return flags;
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Going through flags repeats the isCell and editability checks, so a read-only model refuses
  // here.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  std::string text = value.toString().toStdString();
  sheets::CellRef at = CellOf(index);
  try {
    sheets::Range cell(sheet_, {at, at});
    // A number is tried first; any other text, empty included, is stored as text.
    if (std::optional<double> number = TypedNumber(text)) {
      cell.SetValue(*number);
    } else {
      cell.SetValue(text);  // an empty text empties the cell
    }
  } catch (const sheets::Error&) {
    return false;
  }
  // The cell is already inside the extent, so only it is announced and no reset is needed.
  emit dataChanged(index, index);
  return true;
}

void SheetTableModel::setEditable(bool on) {
  // Views ask for the flags each time an edit would start, so nothing needs to be told.
  editable_ = on;
}

void SheetTableModel::coverCell(int row, int column) {
  // Already covered: no reset. With 10 rows and 5 columns covered, coverCell(8, 3) does nothing.
  if (row <= coveredRows_ && column <= coveredColumns_) return;
  beginResetModel();
  coveredRows_ = std::max(coveredRows_, row);
  coveredColumns_ = std::max(coveredColumns_, column);
  measure();
  endResetModel();
}

// Resets even when the extent is unchanged, so views re-read every cell.
void SheetTableModel::refresh() {
  beginResetModel();
  measure();
  endResetModel();
}

}  // namespace ui
