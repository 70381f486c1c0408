/*
 * Keeps the whole menu as one static table of entries. Each entry names its parent, caption and
 * help topic, the flags that disable it, the run guard it needs and the handler it runs.
 * RunMenuItem dispatches a chosen item through this table. In order, it checks that the entry has
 * a handler and is enabled for the user mode, that no pending worksheet edit refuses it, and that
 * its run guard passes. Only then does the handler run, reaching the program, prompts and launcher
 * through the MenuWindow. Lookups by name or by parent walk the table linearly.
 */
#include "app/menu_registry.h"

#include "app/case_commands.h"
#include "app/edit_guard.h"
#include "app/list_commands.h"
#include "app/main_window_logic.h"
#include "listings/case_data.h"
#include "listings/diagnostics.h"
#include "listings/hydraulics.h"
#include "listings/overall_balances.h"
#include "listings/profiles.h"
#include "listings/segment_balances.h"
#include "listings/segment_network.h"
#include "listings/summary_balances.h"
#include "listings/t_tests.h"
#include "listings/verify.h"
#include "studies/calibration_listing.h"
#include "workbook/link.h"

namespace app {

using casemodel::Program;

namespace {

// Rows with this guard pass only through StatList, which needs a valid run and clears the output
// workbook before the handler runs.
constexpr RunGuard ValidRun = RunGuard::ValidRun;

// Topic 196 covers the error messages first and the user mode below them.
constexpr const char* UserModeSection = "usermode";

// The handlers, one per kind of command; the rows below bind them to their items.
void Editing(MenuWindow& w, Editor editor) {
  // The refresh follows the editor whatever it ended with, so the summary shows the case as the
  // editor left it.
  w.OpenEditor(editor);
  w.FormUpdate();
}

// A case command refreshes the window whatever it ended with.
template <void (*Command)(Program&, ui::Prompts&)>
void CaseCommand(MenuWindow& w, const MenuEntry&) {
  // Command is a template argument, so each row gets a capture-free function of the handler's
  // signature. The entry itself is not used.
  Command(w.MenuProgram(), w.MenuPrompts());
  w.FormUpdate();
}

// Listing procedures take only the program, so the two diagnostics rows bind the second argument
// here: 0 for Predicted Concentrations, 1 for Predicted + Observed.
bool ListDiagnostics0(Program& p) { return listings::ListDiagnostics(p, 0); }
bool ListDiagnostics1(Program& p) { return listings::ListDiagnostics(p, 1); }

// The listing, sheet and tributary flag are fixed per instantiation, and only the help topic comes
// from the entry. Two rows sharing a listing and sheet, such as the diagnostics pair, therefore
// differ only in what they bind.
template <ListingProcedure Listing, const char* Sheet, bool NeedsTributaries = false>
void ListingCommand(MenuWindow& w, const MenuEntry& e) {
  RunListing(w.MenuProgram(), e.helpId, Listing, Sheet, NeedsTributaries);
}

// These are named arrays rather than literals, because a string literal cannot be a pointer
// template argument. Each sheet ListingCommand uses therefore needs an object of its own.
constexpr char CaseDataSheet[] = "Case Data";
constexpr char NetworkSheet[] = "Segment Network";
constexpr char HydraulicsSheet[] = "Hydraulics";
constexpr char OverallSheet[] = "Overall Balances";
constexpr char SegmentBalancesSheet[] = "Segment Balances";
constexpr char SummarySheet[] = "Summary Balances";
constexpr char VerifySheet[] = "Verify";
constexpr char DiagnosticsSheet[] = "Diagnostics";
constexpr char ProfilesSheet[] = "Profiles";
constexpr char TTestsSheet[] = "T tests";
constexpr char CalibrationsSheet[] = "Calibrations";

// Both the Show and Don't Show rows come here. The log flag is set before the window is told to
// reflect it.
void SetWarnings(MenuWindow& w, bool on) {
  w.MenuProgram().log.showWarnings = on;
  w.CheckWarnings();
}

// The index is passed as the rows give it: 0 from Standard, 1 from Advanced.
void ChooseUserMode(MenuWindow& w, int index) {
  w.SetUserMode(index);
  w.FormUpdate();
}

// Whether a run guard lets the command go on.
bool PassesGuard(Program& program, const MenuEntry& entry) {
  // None goes on at once. ValidRun defers to StatList, which shows its own message when there is
  // no valid run. RebuiltOutput needs no run at all. For example, List Inputs works before any
  // run, yet still starts from an emptied output workbook.
  switch (entry.guard) {
    case RunGuard::None: return true;
    case RunGuard::ValidRun: return StatList(program);
    case RunGuard::RebuiltOutput:
      // The debug text names the item as the menu's code did: "MnuListInputs".
      program.DebugBox("Loading Excel from M" + entry.name.substr(1));
      // The Inputs listing needs no results, but the output workbook is cleared before it is
      // built.
      workbook::ClearOutput(program);
      // An error raised while clearing stops the command, and nothing further is shown here.
      return !program.log.ErrorRaised();
  }
  // Reached only for a guard value outside the three cases, which is then refused.
  return false;
}

}  // namespace

// The table is a function-local static built on the first call, so pointers returned by
// FindMenuEntry stay valid afterwards. Every parent row precedes its children. Rows without a
// handler are headings or submenus, and RunMenuItem ignores them.
const std::vector<MenuEntry>& MenuTree() {
  using W = MenuWindow;
  using E = const MenuEntry&;
  // Fields left out take the MenuEntry defaults. Designated initializers must follow the struct's
  // declaration order, which is why .readyAfter always comes after .handler.
  static const std::vector<MenuEntry> tree = {
      {.name = "mnuCase", .caption = "&Case", .helpId = 17},
      {.name = "mnuRead", .parent = "mnuCase", .caption = "&Read", .helpId = 17},
      {.name = "mnuReadCase",
       .parent = "mnuRead",
       .caption = "Case File (.lvc)",
       .editGuarded = true,
       .handler = CaseCommand<ReadCase>},
      {.name = "mnuReadSheet",
       .parent = "mnuRead",
       .caption = "Spreadsheet (.xlsx)",
       .editGuarded = true,
       .handler = CaseCommand<ReadSheet>},
      {.name = "mnuTranslate",
       .parent = "mnuCase",
       .caption = "&Translate",
       .helpId = 17,
       .editGuarded = true,
       .handler =
           [](W& w, E) {
             // Translate also needs the launcher, so it cannot be bound through the two-argument
             // CaseCommand.
             Translate(w.MenuProgram(), w.MenuPrompts(), w.MenuLauncher());
             w.FormUpdate();
           }},
      {.name = "mnuSave",
       .parent = "mnuCase",
       .caption = "&Save",
       .helpId = 17,
       .editGuarded = true,
       .handler = CaseCommand<Save>},
      {.name = "mnuSaveAs",
       .parent = "mnuCase",
       .caption = "Save &As",
       .helpId = 17,
       .editGuarded = true,
       .handler = CaseCommand<SaveAs>},
      {.name = "mnuNew",
       .parent = "mnuCase",
       .caption = "&New",
       .helpId = 17,
       .editGuarded = true,
       .handler = CaseCommand<NewCase>},
      {.name = "mnuReadDefault",
       .parent = "mnuCase",
       .caption = "Read &Default",
       .helpId = 17,
       .editGuarded = true,
       .handler =
           [](W& w, E) {
             // ReadDefault takes only the program, so it is bound here with its own refresh rather
             // than through CaseCommand.
             ReadDefault(w.MenuProgram());
             w.FormUpdate();
           }},

      {.name = "mnuEdit", .caption = "&Edit", .helpId = 1006},
      // The choice of models invalidates the results whatever the editor ends with.
      {.name = "mnuModels",
       .parent = "mnuEdit",
       .caption = "&Model Selections",
       .helpId = 14,
       .editGuarded = true,
       .handler =
           [](W& w, E) {
             // The results are invalidated before the editor opens, so even a cancelled Model
             // Selections edit leaves no valid results.
             w.MenuProgram().resultsValid = 0;
             Editing(w, Editor::Models);
           }},
      {.name = "mnuGlobals",
       .parent = "mnuEdit",
       .caption = "&Global Variables",
       .helpId = 2,
       .editGuarded = true,
       .handler = [](W& w, E) { Editing(w, Editor::Globals); }},
      {.name = "mnuSegments",
       .parent = "mnuEdit",
       .caption = "&Segments",
       .helpId = 3,
       .editGuarded = true,
       .handler = [](W& w, E) { Editing(w, Editor::Segments); }},
      {.name = "mnuTribs",
       .parent = "mnuEdit",
       .caption = "&Tributaries",
       .helpId = 4,
       .editGuarded = true,
       .handler = [](W& w, E) { Editing(w, Editor::Tributaries); }},
      {.name = "mnuLandUse",
       .parent = "mnuEdit",
       .caption = "&Export Coefficients",
       .helpId = 6,
       .editGuarded = true,
       .handler = [](W& w, E) { Editing(w, Editor::LandUse); }},
      // The channels invalidate the results after the editor, whatever happened in it.
      {.name = "mnuChannels",
       .parent = "mnuEdit",
       .caption = "&Channels",
       .helpId = 8,
       .advanced = true,
       .editGuarded = true,
       .handler =
           [](W& w, E) {
             w.OpenEditor(Editor::Channels);
             w.MenuProgram().resultsValid = 0;
             // The refresh comes after the invalidation, so the summary is built from the state
             // the editor left.
             w.FormUpdate();
           }},
      {.name = "mnuCoefficients",
       .parent = "mnuEdit",
       .caption = "Model &Coefficients",
       .helpId = 5,
       .advanced = true,
       .editGuarded = true,
       .handler = [](W& w, E) { Editing(w, Editor::Coefficients); }},
      {.name = "mnuWorksheet",
       .parent = "mnuEdit",
       .caption = "&Worksheet",
       .helpId = 308,
       .advanced = true,
       .editGuarded = true,
       .handler =
           [](W& w, E e) {
             // Only the help topic is set here, and no FormUpdate follows, unlike the editor rows.
             w.MenuProgram().run.helpTopic = static_cast<casemodel::Int>(e.helpId);
             w.EditWorksheet();
           }},

      {.name = "mnuRun", .caption = "&Run", .helpId = 1008},
      {.name = "mnuRunModel",
       .parent = "mnuRun",
       .caption = "&Model",
       .helpId = 20,
       .editGuarded = true,
       .handler = [](W& w, E) { w.RunModel(); }},
      {.name = "mnuSensitivity",
       .parent = "mnuRun",
       .caption = "&Sensitivity Analysis",
       .helpId = 21,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = [](W& w, E e) { RunSensitivityListing(w.MenuProgram(), e.helpId); }},
      {.name = "mnuLoadResponse",
       .parent = "mnuRun",
       .caption = "&Load Response",
       .helpId = 1009,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler =
           [](W& w, E e) {
             // The topic is set by this handler itself, since no listing runs to set it.
             // readyAfter makes RunMenuItem set the status once it returns.
             w.MenuProgram().run.helpTopic = static_cast<casemodel::Int>(e.helpId);
             w.OpenLoadResponse();
             w.FormUpdate();
           },
       .readyAfter = true},
      {.name = "mnuCalibration",
       .parent = "mnuRun",
       .caption = "&Calibration",
       .helpId = 46,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler =
           [](W& w, E) {
             // The valid run this needs is checked by the ValidRun guard before the handler is
             // reached.
             w.OpenCalibration();
             w.FormUpdate();
           }},

      {.name = "mnuList", .caption = "&List", .helpId = 53},
      {.name = "mnuListInputs",
       .parent = "mnuList",
       .caption = "&Inputs",
       .helpId = 18,
       .guard = RunGuard::RebuiltOutput,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListCaseData, CaseDataSheet>},
      // Needs no run and keeps the listings already in the output workbook.
      {.name = "mnuListNetwork",
       .parent = "mnuList",
       .caption = "Segment &Network",
       .helpId = 315,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListSegmentNetwork, NetworkSheet>},
      {.name = "mnuListHydraulics",
       .parent = "mnuList",
       .caption = "&Hydraulics + Morphometry",
       .helpId = 23,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListHydraulics, HydraulicsSheet>},
      {.name = "mnuMassBalances", .parent = "mnuList", .caption = "&Mass Balances", .helpId = 24},
      {.name = "mnuOverall",
       .parent = "mnuMassBalances",
       .caption = "&Overall",
       .helpId = 24,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListOverallBalances, OverallSheet, true>},
      {.name = "mnuBySegment",
       .parent = "mnuMassBalances",
       .caption = "&By Segment",
       .helpId = 24,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListSegmentBalances, SegmentBalancesSheet, true>},
      {.name = "mnuSummary",
       .parent = "mnuMassBalances",
       .caption = "S&ummary",
       .helpId = 24,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListSummaryBalances, SummarySheet, true>},
      // Nothing shows or enables it; its command stays for the record.
      {.name = "mnuVerify",
       .parent = "mnuMassBalances",
       .caption = "&Errors",
       .helpId = 310,
       .hidden = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListVerify, VerifySheet>},
      {.name = "mnuDiagnostics0",
       .parent = "mnuList",
       .caption = "&Predicted Concentrations",
       .helpId = 26,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<ListDiagnostics0, DiagnosticsSheet>},
      {.name = "mnuDiagnostics1",
       .parent = "mnuList",
       .caption = "Predicted + &Observed",
       .helpId = 26,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<ListDiagnostics1, DiagnosticsSheet>},
      {.name = "mnuProfiles",
       .parent = "mnuList",
       .caption = "Pro&files",
       .helpId = 27,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListProfiles, ProfilesSheet>},
      {.name = "mnuTTests",
       .parent = "mnuList",
       .caption = "&T-Tests",
       .helpId = 25,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<listings::ListTTests, TTestsSheet>},
      {.name = "mnuCalibrationStats",
       .parent = "mnuList",
       .caption = "&Calibration Statistics",
       .helpId = 43,
       .advanced = true,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = ListingCommand<studies::ListCalibrations, CalibrationsSheet>},
      // Shows the message log only: open during an edit.
      {.name = "mnuErrorMessages",
       .parent = "mnuList",
       .caption = "&Error Messages",
       .helpId = 57,
       .handler = [](W& w, E) { w.ShowErrorMessages(); }},
      {.name = "mnuListAll",
       .parent = "mnuList",
       .caption = "All to Workbook",
       .helpId = 1007,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = [](W& w, E) { RunListAll(w.MenuProgram()); }},

      {.name = "mnuPlot",
       .caption = "&Plot",
       .helpId = 22,
       .guard = ValidRun,
       .editGuarded = true,
       .handler = [](W& w, E) { w.OpenPlot(); },
       .readyAfter = true},

      {.name = "mnuOptions", .caption = "O&ptions", .helpId = 51},
      {.name = "mnuWarnings", .parent = "mnuOptions", .caption = "&Warning Messages"},
      {.name = "mnuwarnings0",
       .parent = "mnuWarnings",
       .caption = "&Show",
       .handler = [](W& w, E) { SetWarnings(w, true); }},
      {.name = "mnuwarnings1",
       .parent = "mnuWarnings",
       .caption = "&Don't Show",
       .handler = [](W& w, E) { SetWarnings(w, false); }},
      {.name = "mnuUserMode",
       .parent = "mnuOptions",
       .caption = "&User Mode",
       .helpId = 196,
       .helpSection = UserModeSection},
      {.name = "mnuUser0",
       .parent = "mnuUserMode",
       .caption = "&Standard",
       .helpId = 196,
       .helpSection = UserModeSection,
       .handler = [](W& w, E) { ChooseUserMode(w, 0); }},
      {.name = "mnuUser1",
       .parent = "mnuUserMode",
       .caption = "&Advanced",
       .helpId = 196,
       .helpSection = UserModeSection,
       .handler = [](W& w, E) { ChooseUserMode(w, 1); }},
      {.name = "mnuDebug", .parent = "mnuUserMode", .caption = "&Debug", .alwaysDisabled = true},

      {.name = "mnuHelp", .caption = "&Help", .helpId = 51},
      {.name = "mnuHelpContents",
       .parent = "mnuHelp",
       .caption = "Help Contents",
       .helpId = 195,
       .handler = [](W& w, E) { w.ShowHelp(0); }},
      {.name = "mnuAbout",
       .parent = "mnuHelp",
       .caption = "About",
       .helpId = 195,
       .handler = [](W& w, E) { w.ShowAbout(); }},

      {.name = "mnuQuit", .caption = "&Quit", .helpId = 51, .handler = [](W& w, E) { w.Quit(); }},
  };
  return tree;
}

// The search compares exact, case-sensitive names, so "mnuWarnings" and "mnuwarnings0" differ in
// case. It returns null when no row has the name.
const MenuEntry* FindMenuEntry(const std::string& name) {
  for (const MenuEntry& entry : MenuTree()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// An entry is a submenu when any row names it as its parent. For example, mnuMassBalances has four
// children and mnuOverall has none. Every call walks the whole table.
bool IsSubmenu(const MenuEntry& entry) {
  for (const MenuEntry& other : MenuTree()) {
    if (other.parent == entry.name) return true;
  }
  return false;
}

// Hidden and always-disabled rows lose first, then advanced rows in the standard mode, then
// edit-guarded rows during an edit. Profiles (advanced and guarded) is off in the standard mode
// whatever the edit state, while Error Messages stays on during an edit.
bool MenuItemEnabled(const MenuEntry& entry, bool standardMode, bool editPending) {
  if (entry.hidden || entry.alwaysDisabled) return false;
  if (entry.advanced && standardMode) return false;
  return !(editPending && GuardedWhileEditPending(entry));
}

void RunMenuItem(MenuWindow& window, const MenuEntry& entry) {
  Program& program = window.MenuProgram();
  // editPending is passed as false, so this line checks only the flags and the mode. The edit
  // check is left to the next line, which reads the pending state from the program itself.
  if (!entry.handler || !MenuItemEnabled(entry, program.run.InStandardMode(), false)) return;
  if (RefusedWhileEditPending(program, entry)) return;
  // A failing guard skips the handler but still reaches the status line below. A readyAfter row
  // whose guard fails therefore shows "Ready".
  const bool ran = PassesGuard(program, entry);
  if (ran) entry.handler(window, entry);
  // A load-response study that ended on a failed run leaves no valid results: the
  // status then says so, as after a failed run.
  if (entry.readyAfter) window.ShowStatus(ran && !program.HasValidResults() ? "Errors" : "Ready");
}

}  // namespace app
