#include "ui/workbook_window.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/sheet_cell_delegate.h"
#include "ui/sheet_table_model.h"
#include "ui/window_geometry.h"
#include "ui/window_placement.h"

namespace ui {

namespace {

// Room around a column's digits for the cell margins and the grid line.
constexpr int kColumnPadding = 5;
// Room above and below a row's line of text.
constexpr int kRowPadding = 3;
// The window opens at this size; beside the main window it may open smaller, down to
// the least size that still shows a few columns and rows of a listing: on a small screen
// a narrow window the user can widen beats one over the main window's controls.
constexpr QSize kOpeningSize(760, 520);
constexpr ScreenSize kLeastSizeBeside{240, 180};

// A column width in characters of the digit '0' as pixels of font.
int ColumnPixels(const QFontMetrics& font, double characters) {
  return static_cast<int>(std::lround(font.horizontalAdvance(QLatin1Char('0')) * characters)) + kColumnPadding;
}

// The picture's image at the size the sheet gives it in points; a missing size keeps
// the image's own, and one missing side keeps its proportions.
QPixmap PictureImage(const sheets::Picture& picture, const QWidget& screen) {
  QPixmap image;
  if (!image.loadFromData(picture.data.data(), static_cast<uint>(picture.data.size()))) {
    return image;
  }
  int width = static_cast<int>(std::lround(picture.widthPoints * screen.logicalDpiX() / 72.0));
  int height = static_cast<int>(std::lround(picture.heightPoints * screen.logicalDpiY() / 72.0));
  if (width > 0 && height > 0) {
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  if (width > 0) return image.scaledToWidth(width, Qt::SmoothTransformation);
  if (height > 0) return image.scaledToHeight(height, Qt::SmoothTransformation);
  return image;
}

// A sheet's table view: the sheet's column widths, and pictures that sit over the
// viewport at their anchor cells. Scrolling moves the viewport's children with it; a
// resized row or column does not.
class SheetView : public QTableView {
 public:
  bool editing() const { return state() == QAbstractItemView::EditingState; }

  SheetView(SheetTableModel* model, QWidget* parent) : QTableView(parent) {
    model->setParent(this);
    setModel(model);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &SheetView::placePictures);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &SheetView::placePictures);
    // After a reset the sheet may have more columns, which start at the default width.
    connect(model, &QAbstractItemModel::modelReset, this, &SheetView::applyColumnWidths);
    setItemDelegate(new SheetCellDelegate(this));
    setTextElideMode(Qt::ElideNone);
    // Rows of one line of the sheet's font, as a spreadsheet draws them.
    const int rowPixels = fontMetrics().height() + kRowPadding;
    verticalHeader()->setMinimumSectionSize(rowPixels);
    verticalHeader()->setDefaultSectionSize(rowPixels);
  }

  void addPicture(QLabel* label, sheets::CellRef anchor) { pictures_.emplace_back(label, anchor); }

  void applyColumnWidths() {
    const auto& sheet = static_cast<SheetTableModel*>(model())->sheet();
    if (sheet && sheet->IsAlive()) {
      QFontMetrics font(this->font());
      for (int column = 0; column < model()->columnCount(); ++column) {
        setColumnWidth(column, ColumnPixels(font, sheet->ColumnWidth(column + 1)));
      }
    }
    placePictures();
  }

  void placePictures() {
    for (const auto& [label, anchor] : pictures_) {
      if (!label) continue;
      QModelIndex cell = model()->index(anchor.row - 1, anchor.column - 1);
      label->setVisible(cell.isValid());
      if (cell.isValid()) label->move(visualRect(cell).topLeft());
    }
  }

 protected:
  // A cell's text may reach into its neighbours: whatever part of a row needs painting,
  // the whole row's cells are asked to paint, clipped to that part.
  void paintEvent(QPaintEvent* event) override {
    const QRect dirty = event->region().boundingRect();
    QPaintEvent rows(QRect(0, dirty.top(), viewport()->width(), dirty.height()));
    QTableView::paintEvent(&rows);
  }

 private:
  std::vector<std::pair<QPointer<QLabel>, sheets::CellRef>> pictures_;
};

}  // namespace

WorkbookWindow::WorkbookWindow(QWidget* parent) : QWidget(parent, Qt::Window), tabs_(new QTabWidget(this)) {
  setObjectName("workbookWindow");
  tabs_->setObjectName("sheetTabs");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);
  resize(kOpeningSize);
}

void WorkbookWindow::showWorkbook(std::shared_ptr<sheets::Workbook> workbook) {
  rebuildPending_ = false;
  followed_.reset();
  rebuildTabs(workbook);
  if (isHidden() && mainWindow_ && !mainWindow_->isVisible()) {
    // Placed now, it would go where the main window is about to appear.
    waitingForMainWindow_ = true;
    return;
  }
  showBesideMainWindow();
}

void WorkbookWindow::followWorkbook(std::shared_ptr<sheets::Workbook> workbook) {
  if (isHidden() && !waitingForMainWindow_) return;
  followed_ = std::move(workbook);
  if (rebuildPending_) return;
  rebuildPending_ = true;
  // A command may empty, rebuild and fill the workbook in one go: show where it ends.
  QTimer::singleShot(0, this, [this] {
    if (!rebuildPending_) return;
    rebuildPending_ = false;
    rebuildTabs(std::exchange(followed_, nullptr));
  });
}

void WorkbookWindow::openBeside(QWidget* mainWindow) {
  mainWindow_ = mainWindow;
  mainWindow->installEventFilter(this);
}

bool WorkbookWindow::eventFilter(QObject* watched, QEvent* event) {
  if (waitingForMainWindow_ && mainWindow_) {
    // The window system has placed the main window once it shows it: then this one goes
    // beside it.
    QWindow* handle = mainWindow_->windowHandle();
    if (watched == mainWindow_ && event->type() == QEvent::Show && handle) handle->installEventFilter(this);
    if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
      waitingForMainWindow_ = false;
      QTimer::singleShot(0, this, [this] {
        if (isHidden()) showBesideMainWindow();
      });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void WorkbookWindow::showBesideMainWindow() {
  if (isHidden()) placeBesideMainWindow();
  // A dialog that waits keeps the front and the focus: its commands may rebuild the
  // workbook (an editor's Undo rereads the case) without this window hiding it.
  if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this && dialog->isVisible()) {
    if (isHidden()) {
      setAttribute(Qt::WA_ShowWithoutActivating);
      show();
      setAttribute(Qt::WA_ShowWithoutActivating, false);
      dialog->raise();
      dialog->activateWindow();
    }
    return;
  }
  show();
  raise();
  activateWindow();
}

void WorkbookWindow::placeBesideMainWindow() {
  if (!mainWindow_ || !mainWindow_->isVisible() || !mainWindow_->screen()) return;
  if (placed_ && pos() != placedAt_) return;  // where the user put it
  // Not shown yet, this window has no frame to measure; the main window's is the same.
  const QMargins frame = FrameMargins(*mainWindow_);
  const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
  // The size the user gave it, else the opening size even where it was put smaller.
  const QSize wanted = (placed_ && size() != placedSize_ ? size() : kOpeningSize) + extra;
  const ScreenRect placed =
      PlaceBeside(ScreenRectOf(mainWindow_->screen()->availableGeometry()), ScreenRectOf(mainWindow_->frameGeometry()),
                  ControlsOf(*mainWindow_), {wanted.width(), wanted.height()}, kLeastSizeBeside);
  resize(placed.width - extra.width(), placed.height - extra.height());
  // A window's position is that of its frame.
  placedAt_ = QPoint(placed.x, placed.y);
  move(placedAt_);
  placedSize_ = size();
  placed_ = true;
}

void WorkbookWindow::commitEdits() {
  QWidget* editor = QApplication::focusWidget();
  for (int i = 0; editor && i < tabs_->count(); ++i) {
    auto* view = dynamic_cast<SheetView*>(tabs_->widget(i));
    if (view && view->editing() && view->isAncestorOf(editor)) {
      // The view's own slots store the editor's text and close it, as leaving the cell would.
      QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
      QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
  }
}

void WorkbookWindow::rebuildTabs(const std::shared_ptr<sheets::Workbook>& workbook) {
  QSignalBlocker blocker(tabs_);
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    delete page;
  }
  if (workbook) setWindowTitle(QString::fromStdString(workbook->Name()));
  if (!workbook || !workbook->IsOpen()) return;
  auto active = workbook->ActiveSheet();
  for (const auto& sheet : workbook->Sheets()) {
    int index = tabs_->addTab(sheetPage(sheet), QString::fromStdString(sheet->Name()));
    if (sheet == active) tabs_->setCurrentIndex(index);
  }
}

// A table of sheet's cells with the sheet's column widths, gridlines and pictures.
QWidget* WorkbookWindow::sheetPage(const std::shared_ptr<sheets::Worksheet>& sheet) {
  auto* model = new SheetTableModel(sheet);
  model->setEditable(!editableSheet_.empty() && sheets::SameName(sheet->Name(), editableSheet_));
  auto* view = new SheetView(model, tabs_);
  view->setObjectName("sheetView");
  view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  view->setShowGrid(sheet->DisplayGridlines());
  view->setWordWrap(false);  // rows keep one line; longer text runs on into empty cells

  // The grid reaches past each picture, so that the whole picture can be scrolled to.
  QFontMetrics font(view->font());
  int rowPixels = view->verticalHeader()->defaultSectionSize();
  for (const sheets::Picture& picture : sheet->Pictures()) {
    QPixmap image = PictureImage(picture, *view);
    if (image.isNull()) continue;
    int lastRow = picture.anchor.row + (image.height() + rowPixels - 1) / rowPixels - 1;
    int lastColumn = picture.anchor.column;
    for (int covered = 0; lastColumn < sheets::kMaxColumns; ++lastColumn) {
      covered += ColumnPixels(font, sheet->ColumnWidth(lastColumn));
      if (covered >= image.width()) break;
    }
    model->coverCell(std::min(lastRow, sheets::kMaxRows), lastColumn);
    auto* label = new QLabel(view->viewport());
    label->setObjectName("sheetPicture");
    label->setPixmap(image);
    label->resize(image.size());
    label->show();
    view->addPicture(label, picture.anchor);
  }
  view->applyColumnWidths();
  return view;
}

}  // namespace ui
