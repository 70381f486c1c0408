/*
 * Draws table cells so that text wider than its cell spills into empty neighbouring cells instead
 * of being elided. paint measures the formatted text plus a margin on each side: when it fits, the
 * stock delegate draws the cell; otherwise it draws the cell without text, then draws the text
 * clipped to the run that Run widens over empty neighbours. textRun repeats the same measurement
 * from the model's roles, so a caller learns where text lands without painting. Both rely on view_
 * having a model set.
 */
#include "ui/sheet_cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTableView>

namespace ui {

SheetCellDelegate::SheetCellDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}

// The style's focus-frame margin plus one pixel, counted on each side of the text by both paint
// and textRun, so measuring and drawing leave the same room.
int SheetCellDelegate::TextMargin() const {
  return view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
}

bool SheetCellDelegate::IsEmpty(int row, int column) const {
  return view_->model()->index(row, column).data(Qt::DisplayRole).toString().isEmpty();
}

// Grows the cell one column at a time while it is narrower than needed; a side closes for good at
// the model's edge or at the first non-empty cell. Left-aligned text only opens right,
// right-aligned only left. For centred text in 100-pixel columns needing 250, right adds one
// (200), then left adds one (300), and the loop stops.
QRect SheetCellDelegate::Run(const QModelIndex& index, QRect cell, int needed, Qt::Alignment alignment) const {
  const int row = index.row();
  const int columns = view_->model()->columnCount();
  bool rightOpen = !(alignment & Qt::AlignRight);
  bool leftOpen = (alignment & (Qt::AlignRight | Qt::AlignHCenter)) != 0;
  int next = index.column() + 1;
  int previous = index.column() - 1;
  QRect run = cell;
  // Centred text takes a cell on each side in turn.
  while (run.width() < needed && (rightOpen || leftOpen)) {
    if (rightOpen) {
      rightOpen = next < columns && IsEmpty(row, next);
      if (rightOpen) run.setRight(run.right() + view_->columnWidth(next++));
    }
    // Checked again so that centred text that already fits after growing right takes no cell on
    // its left.
    if (leftOpen && run.width() < needed) {
      leftOpen = previous >= 0 && IsEmpty(row, previous);
      if (leftOpen) run.setLeft(run.left() - view_->columnWidth(previous--));
    }
  }
  return run;
}

QRect SheetCellDelegate::textRun(const QModelIndex& index) const {
  const QRect cell = view_->visualRect(index);
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return cell;
  QFont font = view_->font();
  if (const QVariant shown = index.data(Qt::FontRole); shown.isValid())
    font = qvariant_cast<QFont>(shown).resolve(font);
  const int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * TextMargin();
  // Text that fits its own cell never consults the neighbours.
  if (needed <= cell.width()) return cell;
  const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
  return Run(index, cell, needed, alignment);
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // Eliding off, so the base class never shortens text that fits and the spilled text is drawn
  // whole.
  cell.textElideMode = Qt::ElideNone;
  const QString text = cell.text;
  const int margin = TextMargin();
  const int needed = cell.fontMetrics.horizontalAdvance(text) + 2 * margin;
  if (text.isEmpty() || needed <= option.rect.width()) {
    QStyledItemDelegate::paint(painter, cell, index);
    return;
  }
  // The cell itself without its text, then the text over the run of free cells.
  cell.text.clear();
  QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
  // option.rect is in the same coordinates as the clip, so the run can be used directly.
  const QRect run = Run(index, option.rect, needed, cell.displayAlignment);
  painter->save();
  // IntersectClip keeps any clip the view already set on the painter.
  painter->setClipRect(run, Qt::IntersectClip);
  painter->setFont(cell.font);
  const bool selected = (cell.state & QStyle::State_Selected) != 0;
  painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(run.adjusted(margin, 0, -margin, 0), static_cast<int>(cell.displayAlignment | Qt::TextSingleLine),
                    text);
  painter->restore();
}

}  // namespace ui
