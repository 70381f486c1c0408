#pragma once
// How the workbook window draws a cell's text, as a spreadsheet does: text wider than its
// cell runs on into the empty cells beside it (to the right when left-aligned, to the
// left when right-aligned, both ways when centred) and stops at the first cell that holds
// something. Nothing is elided, so a number always shows its whole formatted text.

#include <QStyledItemDelegate>

class QTableView;

namespace ui {

class SheetCellDelegate : public QStyledItemDelegate {
 public:
  explicit SheetCellDelegate(QTableView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the cell's text is drawn, in viewport coordinates: its own cell, widened over
  // empty neighbours as far as the text needs and its alignment lets it run.
  QRect textRun(const QModelIndex& index) const;

 private:
  QRect Run(const QModelIndex& index, QRect cell, int needed, Qt::Alignment alignment) const;
  bool IsEmpty(int row, int column) const;
  int TextMargin() const;

  QTableView* view_;
};

}  // namespace ui
