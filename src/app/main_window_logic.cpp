#include "app/main_window_logic.h"

#include "case/helpers.h"
#include "workbook/link.h"

namespace app {

using casemodel::Program;

namespace {

std::string Number(double value, const char* format) {
  std::string text = casemodel::FormatRight(value, format);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

std::string CaseSummary(const Program& program) {
  const auto& data = program.caseData;
  std::string text = "File: " + casemodel::GetFileName(program.run.caseFile) + "\r\n";
  text += "Title: " + data.title + "\r\n";
  text += "Segments: " + std::to_string(data.Nseg) + "  Tributaries: " + std::to_string(data.Ntrib) + "\r\n";
  if (program.log.messageCount > 0) text += "Error Messages: " + std::to_string(program.log.messageCount) + "\r\n";
  if (program.resultsValid > 0) {
    text += "Predicted Area-Weighted Means:\r\n";
    const auto& whole = program.results.predicted[data.Nseg + 1];
    if (data.modelOptions[2] > 0) text += "---Total P(ppb) = " + Number(whole[2], "###0") + "\r\n";
    if (data.modelOptions[3] > 0) text += "---Total N(ppb) = " + Number(whole[3], "###0") + "\r\n";
    if (data.modelOptions[4] > 0) text += "---Chl-a(ppb)   = " + Number(whole[4], "###0") + "\r\n";
    if (data.modelOptions[5] > 0) text += "---Secchi(m)    = " + Number(whole[5], "#0.0");
  }
  return text;
}

const std::vector<MenuEntry>& MenuTree() {
  static const std::vector<MenuEntry> tree = {
      {"mnuCase", "", "&Case", 17},
      {"mnuRead", "mnuCase", "&Read", 17},
      {"mnuReadCase", "mnuRead", "Case File (.lvc)", 0},
      {"mnuReadSheet", "mnuRead", "Spreadsheet (.xlsx)", 0},
      {"mnuTranslate", "mnuCase", "&Translate", 17},
      {"mnuSave", "mnuCase", "&Save", 17},
      {"mnuSaveAs", "mnuCase", "Save &As", 17},
      {"mnuNew", "mnuCase", "&New", 17},
      {"mnuReadDefault", "mnuCase", "Read &Default", 17},
      {"mnuEdit", "", "&Edit", 1006},
      {"mnuModels", "mnuEdit", "&Model Selections", 14},
      {"mnuGlobals", "mnuEdit", "&Global Variables", 2},
      {"mnuSegments", "mnuEdit", "&Segments", 3},
      {"mnuTribs", "mnuEdit", "&Tributaries", 4},
      {"mnuLandUse", "mnuEdit", "&Export Coefficients", 6},
      {"mnuChannels", "mnuEdit", "&Channels", 8, true},
      {"mnuCoefficients", "mnuEdit", "Model &Coefficients", 5, true},
      {"mnuWorksheet", "mnuEdit", "&Worksheet", 308, true},
      {"mnuRun", "", "&Run", 1008},
      {"mnuRunModel", "mnuRun", "&Model", 20},
      {"mnuSensitivity", "mnuRun", "&Sensitivity Analysis", 21, true},
      {"mnuLoadResponse", "mnuRun", "&Load Response", 1009, true},
      {"mnuCalibration", "mnuRun", "&Calibration", 46, true},
      {"mnuList", "", "&List", 53},
      {"mnuListInputs", "mnuList", "&Inputs", 18},
      {"mnuListNetwork", "mnuList", "Segment &Network", 315},
      {"mnuListHydraulics", "mnuList", "&Hydraulics + Morphometry", 23},
      {"mnuMassBalances", "mnuList", "&Mass Balances", 24},
      {"mnuOverall", "mnuMassBalances", "&Overall", 24},
      {"mnuBySegment", "mnuMassBalances", "&By Segment", 24},
      {"mnuSummary", "mnuMassBalances", "S&ummary", 24, true},
      {"mnuVerify", "mnuMassBalances", "&Errors", 310, false, true},
      {"mnuDiagnostics0", "mnuList", "&Predicted Concentrations", 26},
      {"mnuDiagnostics1", "mnuList", "Predicted + &Observed", 26},
      {"mnuProfiles", "mnuList", "Pro&files", 27, true},
      {"mnuTTests", "mnuList", "&T-Tests", 25, true},
      {"mnuCalibrationStats", "mnuList", "&Calibration Statistics", 43, true},
      {"mnuErrorMessages", "mnuList", "&Error Messages", 57},
      {"mnuListAll", "mnuList", "All to Workbook", 1007},
      {"mnuPlot", "", "&Plot", 22},
      {"mnuOptions", "", "O&ptions", 51},
      {"mnuWarnings", "mnuOptions", "&Warning Messages", 0},
      {"mnuwarnings0", "mnuWarnings", "&Show", 0},
      {"mnuwarnings1", "mnuWarnings", "&Don't Show", 0},
      {"mnuUserMode", "mnuOptions", "&User Mode", 196},
      {"mnuUser0", "mnuUserMode", "&Standard", 196},
      {"mnuUser1", "mnuUserMode", "&Advanced", 196},
      {"mnuDebug", "mnuUserMode", "&Debug", 0, false, false, true},
      {"mnuHelp", "", "&Help", 51},
      {"mnuHelpContents", "mnuHelp", "Help Contents", 195},
      {"mnuAbout", "mnuHelp", "About", 195},
      {"mnuQuit", "", "&Quit", 51},
  };
  return tree;
}

const MenuEntry* FindMenuEntry(const std::string& name) {
  for (const MenuEntry& entry : MenuTree()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool MenuItemEnabled(const MenuEntry& entry, bool commandExists, bool standardMode) {
  if (entry.hidden || entry.alwaysDisabled || !commandExists) return false;
  return !(entry.advanced && standardMode);
}

const char* const WorksheetEditInstructions =
    "Click On the Limnova <CONTINUE> Button When Done Editing in the Workbook Window\r"
    "          When Done Editing, No Worksheet Cells Can Be Active.\r"
    "                     DO NOT CLOSE THE WORKBOOK WINDOW MANUALLY";
const char* const WorksheetEditCloseRefusal =
    "You Must Exit From Worksheet Editing FIRST\rPlease Press Limnova Continue Button";

bool GuardedWhileEditPending(const MenuEntry& entry) {
  if (entry.name == "mnuErrorMessages") return false;
  for (const MenuEntry* at = &entry; at; at = at->parent.empty() ? nullptr : FindMenuEntry(at->parent)) {
    for (const char* menu : {"mnuCase", "mnuEdit", "mnuRun", "mnuList", "mnuPlot"}) {
      if (at->name == menu) return true;
    }
  }
  return false;
}

bool StatList(Program& program) {
  if (program.resultsValid != 0) {
    workbook::SuspendScreenUpdating(program);
    program.DebugBox("Loading Excel from StatList");
    workbook::ClearOutput(program);
    return true;
  }
  program.host->MessageBox("You Must Run the Model First", casemodel::MessageIcon::Exclamation, "");
  return false;
}

}  // namespace app
