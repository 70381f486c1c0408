/*
 * The main window: a menu bar built from the menu table, a status line, the user-mode list, the
 * Run, Errors and Continue buttons, a read-only case summary and the output-destination group.
 * During start-up it is the StartupWindow, and afterwards it is the MenuWindow that menu commands
 * call back into. Every menu click goes through RunMenuItem, and ApplyMenuState works out each
 * action's enabled state again from the table, the user mode and whether a worksheet edit is
 * pending. A worksheet edit happens in two steps: EditWorksheet opens it and shows Continue, and
 * continueClicked or a click on the window surface finishes it, while closing and quitting are
 * refused in between.
 */
#include "app/windows/frm_menu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/command_line.h"
#include "app/main_window_logic.h"
#include "app/menu_registry.h"
#include "app/windows/frm_about.h"
#include "case/helpers.h"
#include "editors/windows/frm_channels.h"
#include "editors/windows/frm_coefficients.h"
#include "editors/windows/frm_globals.h"
#include "editors/windows/frm_land_use.h"
#include "editors/windows/frm_models.h"
#include "editors/windows/frm_segments.h"
#include "editors/windows/frm_tribs.h"
#include "engine/run_driver.h"
#include "listings/windows/frm_plot.h"
#include "studies/windows/frm_calibration.h"
#include "studies/windows/frm_response.h"
#include "ui/help_context.h"
#include "ui/help_facility.h"
#include "ui/prompts.h"
#include "ui/qt_host.h"
#include "ui/twips.h"
#include "ui/workbook_window.h"
#include "workbook/link.h"
#include "workbook/windows/frm_box.h"
#include "workbook/windows/output_destination_group.h"
#include "workbook/windows/workbook_window_connection.h"
#include "workbook/worksheet_edit.h"

namespace app {

using casemodel::Program;

namespace {

// Point size shared by the window's controls.
constexpr double kControlPoints = 9.6;

// The colours of the status line: inactive borders for "Ready", highlighted text else.
const QColor kReadyColour(212, 208, 200);
const QColor kBusyColour(255, 255, 255);

void SetPoints(QWidget& widget, double points, bool bold = false) {
  QFont font = widget.font();
  font.setPointSizeF(points);
  font.setBold(bold);
  widget.setFont(font);
}

}  // namespace

// Menus are built before the controls, and ApplyMenuState runs last, once the Run button and the
// output group exist.
frmMenu::frmMenu(Program& program, ui::Prompts& prompts, ui::HelpFacility& help, ui::Launcher& launcher,
                 QWidget* parent)
    // Minimise and close, no maximise: the window has a fixed size.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      program_(program),
      prompts_(prompts),
      help_(help),
      launcher_(launcher) {
  setObjectName("frmMenu");
  BuildMenus();
  BuildControls();
  ApplyMenuState();
}

// EndProgram runs here as well; it allows repeats after Quit or closeEvent has already run it.
frmMenu::~frmMenu() {
  EndProgram(program_, this);
  // The host may outlive the window; from now on it shows only its message boxes.
  if (host_) host_->SetWindow(nullptr);
}

// Each parent must come earlier in MenuTree than its children, because menus.at throws for a
// parent menu not yet made.
void frmMenu::BuildMenus() {
  std::map<std::string, QMenu*> menus;
  for (const MenuEntry& entry : MenuTree()) {
    QAction* action = nullptr;
    const QString caption = QString::fromStdString(entry.caption);
    if (IsSubmenu(entry)) {
      QMenu* menu = entry.parent.empty() ? menuBar()->addMenu(caption) : menus.at(entry.parent)->addMenu(caption);
      menu->setObjectName(QString::fromStdString(entry.name));
      menus[entry.name] = menu;
      action = menu->menuAction();
    } else {
      action = entry.parent.empty() ? menuBar()->addAction(caption) : menus.at(entry.parent)->addAction(caption);
      // The entry is captured by reference, so the table MenuTree returns must outlive this
      // window.
      connect(action, &QAction::triggered, this, [this, &entry] { RunMenuItem(*this, entry); });
    }
    action->setObjectName(QString::fromStdString(entry.name));
    action->setVisible(!entry.hidden);
    ui::SetHelpContext(*action, entry.helpId, entry.helpSection);
    actions_[entry.name] = action;
  }
  // The warnings pair and the user-mode pair are checkable; CheckWarnings and SetUserMode keep the
  // two items of each pair opposite.
  for (const char* name : {"mnuwarnings0", "mnuwarnings1", "mnuUser0", "mnuUser1"}) actions_[name]->setCheckable(true);
  actions_["mnuwarnings0"]->setChecked(true);
}

void frmMenu::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName("frmMenuSurface");
  setCentralWidget(central);

  // The output group comes first so the controls placed over its area stay on top.
  outputGroup_ = new workbook::OutputDestinationGroup(program_, prompts_, central);
  ui::PlaceTwips(*outputGroup_, 0, 3840, 5676, 2100);
  // The lambda reads txtReport_ only when it is called, so it may refer to the report box created
  // further down.
  outputGroup_->focusReport = [this] { txtReport_->setFocus(); };

  auto* statusLabel = new QLabel("Status:", central);
  statusLabel->setObjectName("StatusLabel");
  SetPoints(*statusLabel, kControlPoints, true);
  ui::PlaceTwips(*statusLabel, 240, 240, 735, 375);
  ui::WidenToFit(*statusLabel);

  lblStatus_ = new QLabel(central);
  lblStatus_->setObjectName("lblStatus");
  lblStatus_->setFrameShape(QFrame::Box);
  lblStatus_->setAlignment(Qt::AlignCenter);
  lblStatus_->setToolTip("Program Activity");
  // Auto fill makes the label paint its Window colour, which ShowStatus switches between the two
  // colours.
  lblStatus_->setAutoFillBackground(true);
  SetPoints(*lblStatus_, kControlPoints, true);
  ui::PlaceTwips(*lblStatus_, 1080, 240, 2895, 375);

  cmbUserMode_ = new QComboBox(central);
  cmbUserMode_->setObjectName("cmbUserMode");
  cmbUserMode_->setToolTip("Select user mode (standard or advanced)");
  SetPoints(*cmbUserMode_, kControlPoints);
  ui::PlaceTwips(*cmbUserMode_, 120, 840, 1935, 360);
  // FillLists blocks this signal while it refills the list.
  connect(cmbUserMode_, &QComboBox::currentIndexChanged, this, &frmMenu::userModeChosen);

  btnRun_ = new QPushButton("Run", central);
  btnRun_->setObjectName("btnRun");
  btnRun_->setToolTip("Run the model");
  SetPoints(*btnRun_, kControlPoints);
  ui::PlaceTwips(*btnRun_, 2280, 773, 855, 495);
  connect(btnRun_, &QPushButton::clicked, this, &frmMenu::runClicked);

  btnErrorMessages_ = new QPushButton("Errors", central);
  btnErrorMessages_->setObjectName("btnErrorMessages");
  btnErrorMessages_->setToolTip("List error messages");
  SetPoints(*btnErrorMessages_, kControlPoints);
  ui::PlaceTwips(*btnErrorMessages_, 3120, 773, 1095, 495);
  // Errors stays hidden until FormUpdate finds messages in the log; Continue stays hidden until an
  // edit is pending.
  btnErrorMessages_->hide();
  connect(btnErrorMessages_, &QPushButton::clicked, this, &frmMenu::errorsClicked);

  continueBtn_ = new QPushButton("Continue", central);
  continueBtn_->setObjectName("ContinueBtn");
  continueBtn_->setStyleSheet("background-color: rgb(0, 255, 0);");
  SetPoints(*continueBtn_, kControlPoints);
  ui::PlaceTwips(*continueBtn_, 4200, 773, 1095, 495);
  continueBtn_->hide();
  connect(continueBtn_, &QPushButton::clicked, this, &frmMenu::continueClicked);
  // A click on the window's own surface ends a pending worksheet edit as Continue does.
  central->installEventFilter(this);

  txtReport_ = new QPlainTextEdit(central);
  txtReport_->setObjectName("txtReport");
  txtReport_->setReadOnly(true);
  txtReport_->setToolTip("Description of current case");
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(9);
  txtReport_->setFont(fixed);
  QPalette palette = txtReport_->palette();
  palette.setColor(QPalette::Base, kReadyColour);
  txtReport_->setPalette(palette);
  txtReport_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui::PlaceTwips(*txtReport_, 120, 1440, 5415, 2175);

  // The workbook layer of this program stands where a spreadsheet's version stood.
  auto* versionLabel = new QLabel("Sheets Version:", central);
  versionLabel->setObjectName("ExcelVersionLabel");
  SetPoints(*versionLabel, kControlPoints);
  ui::PlaceTwips(*versionLabel, 120, 4920, 1695, 255);
  ui::WidenToFit(*versionLabel);
  versionOfExcel_ = new QLabel(central);
  versionOfExcel_->setObjectName("VersionofExcel");
  SetPoints(*versionOfExcel_, kControlPoints);
  ui::PlaceTwips(*versionOfExcel_, 2040, 4920, 1695, 255);

  // The fixed size is the client area from twips plus the menu bar's height.
  const QSize client(ui::TwipsToPixelsX(5676, this), ui::TwipsToPixelsY(6132, this));
  setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height());
}

// The host reports to this window until the destructor detaches it.
void frmMenu::ConnectHost(ui::QtHost& host, ui::WorkbookWindow& workbookWindow) {
  workbookConnection_ = std::make_unique<workbook::WorkbookWindowConnection>(program_, workbookWindow);
  workbookWindow_ = &workbookWindow;
  host.SetWindow(this);
  host_ = &host;
}

void frmMenu::ClearOutput() { workbook::ClearOutput(program_); }

void frmMenu::CheckOutputDest() { outputGroup_->Check_OutputDest(); }

void frmMenu::ShowWorkbookWindow() {
  if (workbookConnection_) workbookConnection_->Show();
}

void frmMenu::OutputWorkbookChanged() {
  if (workbookConnection_) workbookConnection_->Follow();
}

// Resets the run flags, takes the mode flags and case path from the parsed command line, sets the
// caption and starts the program. It returns false when start-up raised an error, by which time
// EndProgram has already run.
bool frmMenu::Load(const std::string& commandLine, const std::string& executableFolder) {
  txtReport_->setPlainText(" ");
  casemodel::RunState& run = program_.run;
  run.debugMode = run.commandLineMode = run.batchMode = run.editPending = 0;
  run.commandLineCase.clear();
  const CommandLine line = ParseCommandLine(commandLine);
  run.debugMode = line.debugMode;
  run.commandLineMode = line.commandLineMode;
  run.batchMode = line.batchMode;
  run.commandLineCase = line.casePath;
  QString caption = QString("Limnova Version ") + casemodel::ProgramVersion;
  if (run.InCommandLineMode()) caption += " (VORDA Mode)";
  setWindowTitle(caption);
  StartProgram(program_, *this, executableFolder);
  return !program_.log.ErrorRaised();
}

// Only when StatList returns true are the help topic taken from the mnuLoadResponse entry and the
// load-response window opened; the status goes back to Ready either way.
void frmMenu::AutoLoadResponse() {
  if (StatList(program_)) {
    program_.run.helpTopic = static_cast<casemodel::Int>(FindMenuEntry("mnuLoadResponse")->helpId);
    // In batch mode the window starts its metamodel batch as it opens.
    OpenLoadResponse();
    FormUpdate();
  }
  ShowStatus("Ready");
}

void frmMenu::ShowSplash() {
  frmAbout about([this](int topic) { ShowHelp(topic); }, this);
  about.SetVersionTitle(QString("Limnova for Windows Version ") + casemodel::ProgramVersion);
  prompts_.RunModal(about);
}

// The list is filled with its signal blocked and left at index -1. Index 1 is then set with the
// signal live, so userModeChosen runs once, for Advanced Mode, just as a user's choice would.
void frmMenu::FillLists() {
  {
    QSignalBlocker blocker(cmbUserMode_);
    cmbUserMode_->clear();
    cmbUserMode_->addItems({"Standard Mode", "Advanced Mode"});
    cmbUserMode_->setCurrentIndex(-1);
  }
  cmbUserMode_->setCurrentIndex(1);
  outputGroup_->FillList();
  outputGroup_->SelectDestination(1);
}

void frmMenu::SetUserMode(int index) {
  const bool standard = index == 0;
  actions_["mnuUser0"]->setChecked(standard);
  actions_["mnuUser1"]->setChecked(!standard);
  program_.run.standardMode = standard;
  ApplyMenuState();
}

void frmMenu::FormUpdate() {
  ShowCaseSummary();
  // The sheet of a pending worksheet edit stays until Continue.
  if (!program_.HasValidResults() && !program_.run.EditIsPending()) workbook::EmptyOutputWorkbook(program_);
  CheckWarnings();
  // The Errors button is shown only while the log holds messages.
  btnErrorMessages_->setVisible(program_.log.messageCount > 0);
  // The selection follows the case's output option, so reading in a case moves it.
  outputGroup_->SelectDestination(program_.caseData.modelOptions[casemodel::OutputDestinationOption]);
}

void frmMenu::ShowCaseSummary() {
  txtReport_->setPlainText(QString::fromStdString(CaseSummary(program_)));
  // Every update re-establishes the workbook link: a template that stopped answering is
  // opened again and a missing output workbook made anew, so the name shown is the live one.
  workbook::LoadExcel(program_);
  auto output = workbook::OutputWorkbook(program_);
  outputGroup_->ShowWorkbookName(output ? output->Name() : std::string());
  // The whole-water-body slot is Nseg + 1, so it moves with every change of Nseg (a read,
  // New, a segment insert or delete); the summary follows each of them and names it before
  // any run does, for the listings and the plot that show it.
  program_.caseData.segments[program_.caseData.Nseg + 1].name = "Area-Wtd Mean";
  // Setting the index it already has emits nothing, so this loops back into userModeChosen only
  // when the mode differs; before FillLists the list is empty and nothing is set.
  const int mode = program_.run.InStandardMode() ? 0 : 1;
  if (cmbUserMode_->count() > mode) cmbUserMode_->setCurrentIndex(mode);
}

void frmMenu::SetHelpFolder(const std::string& folder) { help_.CHMFile = folder; }

void frmMenu::CloseHelp() { help_.HHClose(); }

void frmMenu::ShowHelp(int topic) { help_.ShowHelp(topic); }

void frmMenu::ShowStatus(const std::string& text) {
  QPalette palette = lblStatus_->palette();
  // Only the exact text "Ready" gets the inactive colour; any other text, "Errors" included, is
  // shown highlighted.
  palette.setColor(QPalette::Window, text == "Ready" ? kReadyColour : kBusyColour);
  lblStatus_->setPalette(palette);
  lblStatus_->setText(QString::fromStdString(text));
}

void frmMenu::ShowErrorMessages() {
  // Topic 196 is stored as the current help topic and also given to the page.
  program_.run.helpTopic = 196;
  ShowTextWindow({"Error Messages", 196, program_.log.messageText});
}

void frmMenu::ShowTextWindow(const casemodel::TextWindowPage& page) {
  // The text window belongs to the window that asked for it (the plot window's List
  // Data, an editor's List), and closed it hands the focus back there: this window is
  // not brought up over the asker.
  QPointer<QWidget> asker = this;
  // Walks up the active window's parent chain. If it reaches this window, the active window is one
  // of its children and becomes the asker; otherwise this window is the asker.
  for (QWidget* up = QApplication::activeWindow(); up; up = up->parentWidget()) {
    if (up == this) {
      asker = QApplication::activeWindow();
      break;
    }
  }
  // Owned by another window, the box would go with it should that window go first.
  QPointer<workbook::frmBox> box = new workbook::frmBox(
      prompts_, [this](int topic) { ShowHelp(topic); }, page.helpTopic, asker);
  ui::SetHelpContext(*box, page.helpTopic);
  box->SetSaveFolder(casemodel::DialogFolder(program_.run.caseFolder, program_.run.rootDirectory));
  box->ShowText(page.caption, page.text);
  prompts_.RunModal(*box);
  // The QPointer becomes null if the box was destroyed during the modal run, and deleting a null
  // pointer does nothing.
  delete box;
  if (asker && asker->isVisible()) asker->activateWindow();
}

void frmMenu::ShowVersion(const std::string& version) { versionOfExcel_->setText(QString::fromStdString(version)); }

void frmMenu::CheckWarnings() {
  actions_["mnuwarnings0"]->setChecked(program_.log.ShowsWarnings());
  actions_["mnuwarnings1"]->setChecked(!program_.log.ShowsWarnings());
}

// Returns null for a name that is not present, where actions_[] would insert one.
QAction* frmMenu::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// Index -1 comes from a cleared list and is ignored.
void frmMenu::userModeChosen(int index) {
  if (index < 0) return;
  SetUserMode(index);
  FormUpdate();
  txtReport_->setFocus();
}

void frmMenu::runClicked() { RunModel(); }

void frmMenu::errorsClicked() { ShowErrorMessages(); }

void frmMenu::RunModel() {
  engine::CalCon(program_);
  FormUpdate();
}

// Each editor is built as a temporary and run modally within one full expression, so it is
// destroyed as soon as its dialog closes.
void frmMenu::OpenEditor(Editor editor) {
  auto help = [this](int topic) { ShowHelp(topic); };
  auto run = [&](auto&& window) { prompts_.RunModal(window); };
  switch (editor) {
    case Editor::Models: return run(editors::frmModels(program_, prompts_, help, this));
    case Editor::Globals: return run(editors::frmGlobals(program_, prompts_, help, this));
    case Editor::Segments: return run(editors::frmSegments(program_, prompts_, help, this));
    case Editor::Tributaries: return run(editors::frmTribs(program_, prompts_, help, this));
    case Editor::LandUse: return run(editors::frmLandUse(program_, prompts_, help, this));
    case Editor::Channels: return run(editors::frmChannels(program_, prompts_, help, this));
    case Editor::Coefficients: return run(editors::frmCoefficients(program_, prompts_, help, this));
  }
}

void frmMenu::OpenCalibration() {
  studies::frmCalibration window(
      program_, prompts_, [this](int topic) { ShowHelp(topic); }, this);
  prompts_.RunModal(window);
}

void frmMenu::OpenLoadResponse() {
  studies::frmResponse window(
      program_, prompts_, [this](int topic) { ShowHelp(topic); }, this);
  prompts_.RunModal(window);
}

void frmMenu::OpenPlot() {
  // The plot window is made once and kept, so reopening shows the same window; closeEvent closes
  // it together with this window.
  if (!plot_)
    plot_ = std::make_unique<listings::frmPlot>(
        program_, [this](int topic) { ShowHelp(topic); }, this);
  plot_->Open();
}

void frmMenu::EditWorksheet() {
  // Does nothing while an edit is already pending. When the edit cannot begin, the window is
  // refreshed and the status reset to Ready.
  if (program_.run.EditIsPending()) return;
  if (!workbook::BeginWorksheetEdit(program_)) {
    FormUpdate();
    ShowStatus("Ready");
    return;
  }
  // firstEdit is set only by a completed start-up, so the instructions appear once per run.
  if (program_.run.IsFirstEdit()) {
    prompts_.Message(WorksheetEditInstructions, ui::Buttons::Ok, ui::Icon::None, "");
    program_.run.firstEdit = 0;
  }
  // No loop waits here: Continue finishes the edit, and the window stays usable meanwhile.
  ShowPendingEdit();
}

// Shows Continue and disables the edit-guarded items. The workbook window is moved to the Inputs
// sheet only when it is hidden or showing another sheet, so an open edit view is not reloaded.
void frmMenu::ShowPendingEdit() {
  continueBtn_->show();
  ApplyMenuState();
  if (workbookWindow_ && (!workbookWindow_->isVisible() || workbookWindow_->editableSheet() != "Inputs")) {
    workbookWindow_->setEditableSheet("Inputs");
    workbookWindow_->showWorkbook(workbook::OutputWorkbook(program_));
  }
}

void frmMenu::continueClicked() {
  if (!program_.run.EditIsPending()) return;
  // Open cell edits are committed before the question, so the copy that is read back holds them;
  // keepEdits is reset first so that any answer other than Yes discards.
  if (workbookWindow_) workbookWindow_->commitEdits();
  program_.run.keepEdits = 0;
  if (prompts_.Message("Keep Edits ?", ui::Buttons::YesNo, ui::Icon::None, "") == ui::Answer::Yes) {
    program_.run.keepEdits = 1;
  }
  continueBtn_->hide();  // while the copy is read back
  if (!workbook::FinishWorksheetEdit(program_, program_.run.KeepsEdits())) {
    // The copy did not read: it stays open with every edit until it is mended or dropped.
    ShowPendingEdit();
    return;
  }
  // Once the edit has finished, no sheet is editable and an open workbook window is reloaded with
  // the output workbook.
  if (workbookWindow_) {
    workbookWindow_->setEditableSheet("");
    if (workbookWindow_->isVisible()) workbookWindow_->showWorkbook(workbook::OutputWorkbook(program_));
  }
  // Menus are re-enabled before FormUpdate, which may now empty the output workbook because no
  // edit is pending.
  ApplyMenuState();
  FormUpdate();
  ShowStatus("Ready");
}

void frmMenu::ApplyMenuState() {
  const bool standard = program_.run.InStandardMode();
  const bool pending = program_.run.EditIsPending();
  for (const MenuEntry& entry : MenuTree()) {
    // Actions are looked up by name, so an entry without an action is skipped.
    if (QAction* action = Action(entry.name)) action->setEnabled(MenuItemEnabled(entry, standard, pending));
  }
  // The Run button is Run > Model.
  if (btnRun_) btnRun_->setEnabled(MenuItemEnabled(*FindMenuEntry("mnuRunModel"), standard, pending));
  // While an edit is pending, the output destination cannot be changed.
  if (outputGroup_) outputGroup_->SetChangesEnabled(!pending);
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event) {
  // continueClicked returns at once when no edit is pending; the event still goes on to the base
  // filter.
  if (watched == centralWidget() && event->type() == QEvent::MouseButtonPress) continueClicked();
  return QMainWindow::eventFilter(watched, event);
}

void frmMenu::ShowAbout() {
  frmAbout about([this](int topic) { ShowHelp(topic); }, this);
  about.SetVersionTitle(QString("Limnova for Windows Version ") + casemodel::ProgramVersion);
  prompts_.RunModal(about);
}

// When an edit is pending, shows the refusal and returns true, and the caller stops there.
bool frmMenu::EditPendingRefusal() {
  if (!program_.run.EditIsPending()) return false;
  prompts_.Message(WorksheetEditCloseRefusal, ui::Buttons::Ok, ui::Icon::Exclamation, "");
  return true;
}

void frmMenu::Quit() {
  // The user is asked first, and a pending edit can still refuse afterwards. close() leads to
  // closeEvent, which runs EndProgram a second time.
  if (prompts_.Message("Quit?", ui::Buttons::YesNo, ui::Icon::Question, "End Program") != ui::Answer::Yes) return;
  if (EditPendingRefusal()) return;
  EndProgram(program_, this);
  close();
}

void frmMenu::closeEvent(QCloseEvent* event) {
  // An ignored event keeps the window open with the edit still pending.
  if (EditPendingRefusal()) {
    event->ignore();
    return;
  }
  EndProgram(program_, this);
  event->accept();
  // The program ends with this window, whatever else is open.
  if (plot_) plot_->close();
  if (workbookWindow_) workbookWindow_->close();
}

}  // namespace app
