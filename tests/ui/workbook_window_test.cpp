/*
 * Tests for a sheet's table model and for the workbook window that shows it. Each test builds a
 * workbook through sheets::Application and sets cell values, formats and alignments. It then reads
 * the result back through SheetTableModel, or through the table views that WorkbookWindow places
 * in its "sheetTabs" tab widget. The model is checked for display text, alignment, font, headers
 * and extent, for locale decimal marks, and for how typed text is stored. The window is checked
 * for tab order, pictures, editing and text runs from SheetCellDelegate. The model-tester test
 * shares the global testerWarnings list with CollectWarning while that handler is installed.
 */
#include "ui/workbook_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "grab.h"
#include "locale_scope.h"
#include "sheets/model.h"
#include "ui/sheet_cell_delegate.h"
#include "ui/sheet_table_model.h"

namespace ui {
namespace {

using sheets::CellValue;
using sheets::HorizontalAlignment;

// Warnings of the model tester, collected so that a test fails on any of them.
std::vector<std::string> testerWarnings;

// Installed as the Qt message handler while the model tester runs. The tester runs in Warning
// mode, so its failures arrive as warnings; everything except debug and info messages is kept so
// the test can fail on it.
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) testerWarnings.push_back(message.toStdString());
}

// Encodes a solid-colour image of the given pixel size as PNG in memory and returns its bytes. The
// shown size of a picture comes from the AddPicture arguments, not from these pixels.
std::vector<unsigned char> PngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// Returns the page of the given tab as a table view. It returns nullptr when there is no
// "sheetTabs" widget, when the tab index has no page, or when the page is not a QTableView.
QTableView* SheetViewAt(WorkbookWindow& window, int tab) {
  auto* tabs = window.findChild<QTabWidget*>("sheetTabs");
  return tabs ? qobject_cast<QTableView*>(tabs->widget(tab)) : nullptr;
}

TEST(SheetTableModel, PassesTheModelTesterThroughResetsAndEdits) {
  sheets::Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  sheet->Range("A1").SetValue(1.5);
  sheet->Range("A1").SetNumberFormat("0.00");
  sheet->Range("B1").SetValue(0.256);
  sheet->Range("B1").SetNumberFormat("0.0%");
  sheet->Range("A2").SetValue("Total phosphorus");
  sheet->Range("B2").SetBold(true);
  sheet->Range("C3").SetValue(7.0);
  sheet->Range("C3").SetHorizontalAlignment(HorizontalAlignment::Center);

  SheetTableModel model(sheet);
  testerWarnings.clear();
  // The handler goes in after the model exists and before the tester is built, so every check the
  // tester makes on construction and afterwards is collected.
  QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
  {
    // The tester watches the model's signals and answers while each call below changes its data or
    // shape. That includes closing the workbook under the model and refreshing it afterwards.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setEditable(true);
    model.setData(model.index(1, 1), "12.5");
    sheet->Range("E6").SetValue("later");
    model.refresh();
    model.coverCell(9, 8);
    sheet->Parent()->Close();
    model.refresh();
  }
  // The previous handler is restored only after the tester's scope has ended, so warnings from its
  // destruction are still collected.
  qInstallMessageHandler(previous);
  // The streamed message is evaluated only when the expectation fails, so front() is reached only
  // when the list holds at least one warning.
  EXPECT_TRUE(testerWarnings.empty()) << testerWarnings.front();
}

// One cell's setup (address, value, number format, alignment, bold, underline) and what the model
// must show for it: the display text and the horizontal alignment.
struct ShownCase {
  const char* address;
  CellValue value;
  const char* format;
  HorizontalAlignment alignment;
  bool bold;
  bool underline;
  const char* text;
  Qt::Alignment shownAlignment;
};

// The General alignment puts numbers on the right and text or empty cells on the left; an explicit
// alignment overrides that. For example, 2.675 under "0.00" shows as "2.68".
TEST(SheetTableModel, MapsEachCellToTextAlignmentAndFont) {
  const std::vector<ShownCase> cases = {
      {"A1", 2.675, "0.00", HorizontalAlignment::General, false, false, "2.68", Qt::AlignRight},
      {"B1", 0.256, "0.0%", HorizontalAlignment::General, false, false, "25.6%", Qt::AlignRight},
      {"C1", 12345.0, "0.00E+00", HorizontalAlignment::General, false, false, "1.23E+04", Qt::AlignRight},
      {"D1", std::string("Lake"), "General", HorizontalAlignment::General, false, false, "Lake", Qt::AlignLeft},
      {"E1", std::string("Segment"), "General", HorizontalAlignment::General, true, false, "Segment", Qt::AlignLeft},
      {"F1", 3.0, "0", HorizontalAlignment::Center, true, true, "3", Qt::AlignHCenter},
      {"G1", -0.04, "0.0", HorizontalAlignment::Left, false, false, "-0.0", Qt::AlignLeft},
      {"H1", std::string("Units"), "General", HorizontalAlignment::Right, false, true, "Units", Qt::AlignRight},
      {"B2", CellValue{}, "General", HorizontalAlignment::General, false, false, "", Qt::AlignLeft},
      {"I2", 1.0, "0", HorizontalAlignment::General, false, false, "1", Qt::AlignRight},
  };
  sheets::Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  for (const ShownCase& c : cases) {
    sheets::Range cell = sheet->Range(c.address);
    cell.SetValue(c.value);
    cell.SetNumberFormat(c.format);
    cell.SetHorizontalAlignment(c.alignment);
    cell.SetBold(c.bold);
    cell.SetUnderline(c.underline);
  }
  SheetTableModel model(sheet);
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.address);
    sheets::CellRef at = sheet->Range(c.address).Ref().first;
    // CellRef rows and columns count from 1 and model indices from 0, so "C3" becomes index(2, 2).
    QModelIndex index = model.index(at.row - 1, at.column - 1);
    EXPECT_EQ(model.data(index).toString().toStdString(), c.text);
    auto alignment = Qt::Alignment(model.data(index, Qt::TextAlignmentRole).toInt());
    // Only the horizontal bits are compared, so whatever vertical alignment the model adds does
    // not matter.
    EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c.shownAlignment);
    QVariant font = model.data(index, Qt::FontRole);
    // When the model returns no font, the cell counts as neither bold nor underlined.
    EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), c.bold);
    EXPECT_EQ(font.isValid() && font.value<QFont>().underline(), c.underline);
  }
}

TEST(SheetTableModel, CoversTheUsedRangeFromA1AndLabelsItsHeaders) {
  sheets::Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  SheetTableModel empty(sheet);
  // A sheet with nothing on it still gives a one-by-one grid.
  EXPECT_EQ(empty.rowCount(), 1);
  EXPECT_EQ(empty.columnCount(), 1);

  sheet->Range("C3").SetValue(1.0);
  sheet->Range("AB7").SetBold(true);  // a format alone widens the used range
  SheetTableModel model(sheet);
  // The extent runs from A1 to the furthest used row and column. C3 and AB7 give 7 rows and 28
  // columns, since AB is the 28th column.
  EXPECT_EQ(model.rowCount(), 7);
  EXPECT_EQ(model.columnCount(), 28);
  EXPECT_EQ(model.data(model.index(2, 2)).toString(), "1");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "A");
  // Header section 26 is the 27th column, which is labelled "AA".
  EXPECT_EQ(model.headerData(26, Qt::Horizontal).toString(), "AA");
  EXPECT_EQ(model.headerData(6, Qt::Vertical).toString(), "7");

  // The model keeps its extent until told the sheet changed.
  sheet->Range("A12").SetValue("note");
  EXPECT_EQ(model.rowCount(), 7);
  model.refresh();
  EXPECT_EQ(model.rowCount(), 12);

  // A deleted sheet shows as empty, before and after a refresh.
  sheet->Parent()->AddSheet();
  sheet->Delete();
  EXPECT_EQ(model.data(model.index(2, 2)).toString(), "");
  // With its sheet deleted, the model refuses edits as well as showing the cell empty.
  EXPECT_FALSE(model.setData(model.index(2, 2), "2"));
  model.refresh();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 1);
}

using testsupport::LocaleScope;

// The two locales whose decimal marks the tests below compare: "." and ",".
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// One cell's value and format, with its expected display text under each of the two locales.
struct ShownNumberCase {
  const char* address;
  CellValue value;
  const char* format;
  const char* english;
  const char* german;
};

// A number cell shows the locale's decimal mark, and its editor starts from the stored
// value with that mark; a text cell is shown as it is.
TEST(SheetTableModel, NumbersShowTheLocalesDecimalMark) {
  const std::vector<ShownNumberCase> cases = {
      {"A1", 0.95, "General", "0.95", "0,95"},
      {"B1", 2.675, "0.00", "2.68", "2,68"},
      {"C1", 0.256, "0.0%", "25.6%", "25,6%"},
      {"D1", 12345.0, "0.00E+00", "1.23E+04", "1,23E+04"},
      {"E1", -0.04, "0.0", "-0.0", "-0,0"},
      {"F1", 3.0, "0", "3", "3"},
      {"G1", std::string("1.5 m"), "General", "1.5 m", "1.5 m"},
  };
  sheets::Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  for (const ShownNumberCase& c : cases) {
    sheet->Range(c.address).SetValue(c.value);
    sheet->Range(c.address).SetNumberFormat(c.format);
  }
  SheetTableModel model(sheet);
  for (const ShownNumberCase& c : cases) {
    SCOPED_TRACE(c.address);
    const sheets::CellRef at = sheet->Range(c.address).Ref().first;
    const QModelIndex index = model.index(at.row - 1, at.column - 1);
    // ShowCell is given "," as the decimal mark and produces the German text; with no mark given,
    // it produces the English text.
    EXPECT_EQ(ShowCell(sheet, at, ",").text, c.german);
    EXPECT_EQ(ShowCell(sheet, at).text, c.english);
    for (const auto& [locale, text] : {std::pair{English, c.english}, std::pair{German, c.german}}) {
      // The model's display text follows the locale that the scope sets, and is checked once under
      // each locale.
      LocaleScope scope(locale);
      EXPECT_EQ(model.data(index).toString().toStdString(), text) << locale.name().toStdString();
    }
  }
  // The edit role gives the stored value at full precision with the locale's mark, not the rounded
  // display text. Text cells come back unchanged.
  const QModelIndex precise = model.index(0, 1);  // 2.675 shown as "2.68"
  LocaleScope german(German);
  EXPECT_EQ(model.data(precise, Qt::EditRole).toString().toStdString(), "2,675");
  EXPECT_EQ(model.data(model.index(0, 6), Qt::EditRole).toString().toStdString(), "1.5 m");
}

// The text typed into a cell and the value the model must store for it; an empty CellValue means
// the cell is cleared.
struct TypedCase {
  const char* typed;
  CellValue stored;
};

TEST(SheetTableModel, StoresATypedNumberAsANumberAndOtherTextAsText) {
  const std::vector<TypedCase> english = {
      {"12.5", 12.5},
      {" -0.25 ", -0.25},
      {"+3", 3.0},
      {"1e-3", 0.001},
      {"1,5", std::string("1,5")},  // "," is no decimal mark here
      {"12 mg/m3", std::string("12 mg/m3")},
      {"inf", std::string("inf")},
      {"", CellValue{}},
      {"1.000", 1.0},  // "," groups thousands here, so "." is a decimal mark
      {"-12.500", -12.5},
  };
  // The locale's mark or "."; never the text typed.
  const std::vector<TypedCase> german = {
      {"1,25", 1.25},
      {"1.25", 1.25},
      {" -0,25 ", -0.25},
      {"+1,5e3", 1500.0},
      {",5", 0.5},
      {"1,2,5", std::string("1,2,5")},
      {"1.000,5", std::string("1.000,5")},  // its "." would group thousands here
      {"1,5 mg/m3", std::string("1,5 mg/m3")},
      {",", std::string(",")},
      // "." grouping thousands is a thousand here, not 1: the text stays for the reader
      // to name; every other "." form is a decimal mark.
      {"1.000", std::string("1.000")},
      {"-12.500", std::string("-12.500")},
      {" 1.000.000 ", std::string(" 1.000.000 ")},
      {"0.125", 0.125},
      {"01.000", 1.0},
      {"1.2345", 1.2345},
      {"1.5E3", 1500.0},
      {"1.00", 1.0},
      {"1000.000", 1000.0},
  };
  // The locale's own minus sign, U+2212, as the boxes take it.
  const std::vector<TypedCase> swedish = {
      {"\u22121,5", -1.5},
      {"\u22121.5", -1.5},
      {"-1,5", -1.5},
      {"1.000", 1.0},  // a no-break space groups thousands here
      {"\u2212", std::string("\u2212")},
  };
  sheets::Application app;
  auto sheet = app.AddWorkbook()->Sheet(1);
  sheet->Range("B2").SetValue(9.0);
  SheetTableModel model(sheet);
  QModelIndex cell = model.index(1, 1);

  // The model starts read-only: it reports no editable flag, refuses setData, and leaves the value
  // as it was.
  EXPECT_FALSE(model.flags(cell) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.setData(cell, "4"));
  EXPECT_EQ(sheet->Range("B2").Value(), CellValue(9.0));

  model.setEditable(true);
  EXPECT_TRUE(model.flags(cell) & Qt::ItemIsEditable);
  const QLocale swedishLocale(QLocale::Swedish, QLocale::Sweden);
  // This guards the Swedish cases: unless the locale data really uses U+2212 as its minus sign,
  // those cases would not test that sign.
  ASSERT_EQ(swedishLocale.negativeSign(), QString(QChar(0x2212)));
  for (const auto& [locale, cases] :
       {std::pair{English, english}, std::pair{German, german}, std::pair{swedishLocale, swedish}}) {
    LocaleScope scope(locale);
    for (const TypedCase& c : cases) {
      SCOPED_TRACE(locale.name().toStdString() + " \"" + c.typed + "\"");
      // setData succeeds even when the text is kept as text or the cell is cleared. Every case
      // writes over B2, so each check sees only the value typed last.
      EXPECT_TRUE(model.setData(cell, QString(c.typed)));
      EXPECT_EQ(sheet->Range("B2").Value(), c.stored);
    }
  }
}

TEST(WorkbookWindow, ShowsEverySheetInOrderWithTheActiveOneInFront) {
  sheets::Application app;
  // Set before AddWorkbook so that the new workbook starts with three sheets.
  app.sheetsInNewWorkbook = 3;
  auto book = app.AddWorkbook();
  const char* names[] = {"Inputs", "Overall Balances", "Diagnostics"};
  for (int i = 0; i < 3; ++i) book->Sheet(i + 1)->SetName(names[i]);
  auto second = book->Sheet(2);
  second->Range("A1").SetValue("Overall water and nutrient balances");
  second->Range("A1").SetBold(true);
  second->Range("B3").SetValue(0.0421);
  second->Range("B3").SetNumberFormat("0.000");
  // Sheet columns count from 1, so this widens column A, which is view column 0.
  second->SetColumnWidth(1, 30);
  second->SetDisplayGridlines(false);
  // The second sheet is active, so its tab must come to the front.
  second->Activate();

  WorkbookWindow window;
  window.showWorkbook(book);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.objectName(), "workbookWindow");
  EXPECT_EQ(window.windowTitle().toStdString(), book->Name());
  auto* tabs = window.findChild<QTabWidget*>("sheetTabs");
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->tabText(i).toStdString(), names[i]);
  EXPECT_EQ(tabs->currentIndex(), 1);

  QTableView* view = SheetViewAt(window, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->data(view->model()->index(2, 1)).toString(), "0.042");
  EXPECT_GT(view->columnWidth(0), 2 * view->columnWidth(1));  // 30 against 8.43 characters
  // A column that the sheet gains takes the sheet's width too.
  second->Range("D9").SetValue(1.0);
  qobject_cast<SheetTableModel*>(view->model())->refresh();
  EXPECT_EQ(view->columnWidth(3), view->columnWidth(1));
  // Gridlines are switched off on the second sheet only; the first sheet keeps them.
  EXPECT_FALSE(view->showGrid());
  EXPECT_TRUE(SheetViewAt(window, 0)->showGrid());
  test::Grab(window, "workbook_window");

  // Shown again, the window follows the workbook as it is now.
  book->Sheet(3)->Delete();
  book->Sheet(1)->Activate();
  // Showing the workbook again rebuilds the tabs from its current sheets: two are left, and the
  // reactivated first sheet is in front.
  window.showWorkbook(book);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST(WorkbookWindow, DrawsAPictureAtItsAnchorCellAtItsSize) {
  sheets::Application app;
  auto book = app.AddWorkbook();
  auto sheet = book->Sheet(1);
  sheet->Range("A1").SetValue("Load response");
  // Anchored past the used range: the grid grows so the picture can be scrolled to.
  sheet->AddPicture(sheet->Range("D40"), PngBytes(40, 30), 150, 75);

  WorkbookWindow window;
  window.showWorkbook(book);
  QTableView* view = SheetViewAt(window, 0);
  ASSERT_NE(view, nullptr);
  auto* picture = view->viewport()->findChild<QLabel*>("sheetPicture");
  ASSERT_NE(picture, nullptr);
  ASSERT_FALSE(picture->pixmap().isNull());
  // The picture's size is given in points and converted at the view's logical DPI. At 96 dpi, 150
  // by 75 points becomes 200 by 100 pixels.
  EXPECT_EQ(picture->pixmap().width(), qRound(150 * view->logicalDpiX() / 72.0));
  EXPECT_EQ(picture->pixmap().height(), qRound(75 * view->logicalDpiY() / 72.0));
  // D40 is row 39, column 3 when counted from zero. The index is valid only because the grid grew
  // to include the anchor.
  QModelIndex anchor = view->model()->index(39, 3);
  ASSERT_TRUE(anchor.isValid());
  EXPECT_EQ(picture->pos(), view->visualRect(anchor).topLeft());

  // It keeps to its cell when the view scrolls and when a column before it widens.
  view->scrollTo(view->model()->index(view->model()->rowCount() - 1, 0));
  ASSERT_GT(view->verticalScrollBar()->value(), 0);
  EXPECT_EQ(picture->pos(), view->visualRect(anchor).topLeft());
  // Column B lies before D, so widening it shifts the anchor cell, and the picture must move with
  // it.
  view->setColumnWidth(1, view->columnWidth(1) + 40);
  EXPECT_EQ(picture->pos(), view->visualRect(anchor).topLeft());
}

TEST(WorkbookWindow, AWorkbookThatNoLongerAnswersShowsNoTabs) {
  sheets::Application app;
  app.sheetsInNewWorkbook = 2;
  auto book = app.AddWorkbook();
  book->Sheet(1)->Range("A1").SetValue(1.0);

  WorkbookWindow window;
  window.showWorkbook(book);
  auto* tabs = window.findChild<QTabWidget*>("sheetTabs");
  ASSERT_EQ(tabs->count(), 2);
  // Closed under a window that still shows it: its cells show empty.
  book->Close();
  QTableView* view = SheetViewAt(window, 0);
  EXPECT_EQ(view->model()->data(view->model()->index(0, 0)).toString(), "");
  // The view is also painted over the closed workbook, not just queried.
  view->grab();

  // A workbook that no longer answers, and a null workbook, both leave the tab widget with no
  // tabs.
  window.showWorkbook(book);
  EXPECT_EQ(tabs->count(), 0);
  window.showWorkbook(nullptr);
  EXPECT_EQ(tabs->count(), 0);
}

TEST(WorkbookWindow, ACellTakesATypedNumberOnlyWhenEditable) {
  sheets::Application app;
  auto book = app.AddWorkbook();
  auto sheet = book->Sheet(1);
  sheet->SetName("Inputs");
  sheet->Range("B2").SetValue(1.0);
  sheet->Range("B2").SetNumberFormat("0.00");

  WorkbookWindow window;
  window.showWorkbook(book);
  QTableView* view = SheetViewAt(window, 0);
  ASSERT_NE(view, nullptr);
  auto* model = qobject_cast<SheetTableModel*>(view->model());
  ASSERT_NE(model, nullptr);
  QModelIndex cell = model->index(1, 1);

  view->setCurrentIndex(cell);
  view->edit(cell);
  // While the model is read-only, asking the view to edit opens no line editor.
  EXPECT_EQ(view->viewport()->findChild<QLineEdit*>(), nullptr);

  model->setEditable(true);
  view->edit(cell);
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "1");  // the stored value, not its display
  editor->selectAll();
  QTest::keyClicks(editor, "0.125");
  // The delegate commits on the event loop's next turn.
  QSignalSpy committed(model, &SheetTableModel::dataChanged);
  QTest::keyClick(editor, Qt::Key_Return);
  // The count is checked first because the signal may already have arrived; otherwise the spy
  // waits for it.
  ASSERT_TRUE(committed.count() > 0 || committed.wait());
  EXPECT_EQ(sheet->Range("B2").Value(), CellValue(0.125));
  // The stored 0.125 is shown under "0.00" as "0.13".
  EXPECT_EQ(model->data(cell).toString(), "0.13");
}

// Text wider than its cell runs on into the empty cells beside it, the way its
// alignment points, and stops at the first cell that holds something; a number keeps
// its whole formatted text; text that fits keeps its cell. Rows are one line high.
TEST(WorkbookWindow, LongTextRunsOnIntoEmptyNeighboursInCompactRows) {
  sheets::Application app;
  auto book = app.AddWorkbook();
  auto sheet = book->Sheet(1);
  const std::string name = "Kestrel Reservoir, north basin below the dam";
  sheet->Range("A1").SetValue(name);  // B..E free, F taken
  sheet->Range("F1").SetValue(1.0);
  sheet->Range("A2").SetValue(name);  // B taken
  sheet->Range("B2").SetValue("x");
  sheet->Range("F3").SetValue(name);  // right-aligned, A..E free
  sheet->Range("F3").SetHorizontalAlignment(HorizontalAlignment::Right);
  sheet->Range("C4").SetValue(name);  // centred, B and D free, A and E taken
  sheet->Range("C4").SetHorizontalAlignment(HorizontalAlignment::Center);
  sheet->Range("A4").SetValue("a");
  sheet->Range("E4").SetValue("e");
  sheet->Range("B5").SetValue(1234567.891);  // a number too wide for its narrow column
  sheet->Range("B5").SetNumberFormat("0.00");
  // Column B is set to three characters wide, too narrow for B5's formatted number.
  sheet->SetColumnWidth(2, 3);
  sheet->Range("A6").SetValue("Seg");

  WorkbookWindow window;
  window.showWorkbook(book);
  QTableView* view = SheetViewAt(window, 0);
  ASSERT_NE(view, nullptr);
  auto* delegate = dynamic_cast<SheetCellDelegate*>(view->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // Both helpers take one-based rows and columns, as the sheet does, and convert them to model
  // indices.
  const auto cell = [&](int row, int column) { return view->visualRect(view->model()->index(row - 1, column - 1)); };
  const auto run = [&](int row, int column) { return delegate->textRun(view->model()->index(row - 1, column - 1)); };
  const int nameWidth = view->fontMetrics().horizontalAdvance(QString::fromStdString(name));
  // This guards the overflow checks: unless the name is wider than two cells, they would prove
  // nothing.
  ASSERT_GT(nameWidth, cell(1, 1).width() + cell(1, 2).width());

  EXPECT_EQ(run(1, 1).left(), cell(1, 1).left());
  EXPECT_GE(run(1, 1).width(), nameWidth);
  // A1's run may not pass E1, because F1 holds a value.
  EXPECT_LE(run(1, 1).right(), cell(1, 5).right());
  // B2 holds text, so A2's run is exactly its own cell.
  EXPECT_EQ(run(2, 1), cell(2, 1));
  // Right-aligned text runs leftwards: its right edge stays at F3's right edge.
  EXPECT_EQ(run(3, 6).right(), cell(3, 6).right());
  EXPECT_GE(run(3, 6).width(), nameWidth);
  EXPECT_GE(run(3, 6).left(), cell(3, 1).left());
  // Centred text spreads both ways, but A4 and E4 are taken, so the run covers only B4 to D4.
  EXPECT_EQ(run(4, 3), cell(4, 2).united(cell(4, 4)));
  EXPECT_EQ(view->model()->index(4, 1).data().toString(), "1234567.89");
  // The number is not cut to its narrow column; it runs into A5 while keeping its right edge on
  // B5.
  EXPECT_LT(run(5, 2).left(), cell(5, 2).left());
  EXPECT_EQ(run(5, 2).right(), cell(5, 2).right());
  EXPECT_EQ(run(6, 1), cell(6, 1));
  // No eliding, so a run shows its whole text instead of ending in an ellipsis.
  EXPECT_EQ(view->textElideMode(), Qt::ElideNone);

  // Column widths stay the sheet's; rows are about one line of the font.
  EXPECT_LT(view->columnWidth(1), view->columnWidth(0));
  const int line = view->fontMetrics().height();
  for (int row = 0; row < 6; ++row) {
    EXPECT_GE(view->rowHeight(row), line);
    // Rows stay within four pixels of one line of the view's font, so they are one line high.
    EXPECT_LE(view->rowHeight(row), line + 4);
  }
  test::Grab(window, "workbook_window_overflow");
}

}  // namespace
}  // namespace ui
