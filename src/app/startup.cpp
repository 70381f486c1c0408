/*
 * Brings the program up and takes it down. StartProgram sets the program folder, shows the splash
 * unless in command-line mode, checks that the template and the default case exist, opens the
 * workbook link, fills the label tables, reads the defaults and the start-up case through
 * ReadDefaults, runs the model once and refreshes the window. Every failure goes through one path
 * that sets errorFlag, shows the step that failed and calls EndProgram. EndProgram ignores its own
 * errors and clears the temporary folder path, so a second call removes nothing. MakeRunFolder and
 * StateFolder supply folders for transient files and per-user state, each returning "" when none
 * can be had.
 */
#include "app/startup.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>

#include "case/case_file.h"
#include "case/helpers.h"
#include "case/labels.h"
#include "engine/run_driver.h"
#include "workbook/key_sheet.h"
#include "workbook/link.h"

namespace app {

using casemodel::Program;

namespace {

// Shows the text in a message box through the program's host, with no icon.
void Box(Program& program, const std::string& text) {
  program.host->MessageBox(text, casemodel::MessageIcon::None, "");
}

}  // namespace

void InitialiseProgramFolder(Program& program, StartupWindow& window, const std::string& executableFolder) {
  try {
    // An empty folder still gives a root of "/"; the warning is shown and start-up carries on.
    if (executableFolder.empty()) {
      Box(program, "FrmAbout: WARNING: App.Path is Null - could be read/write privilege issue");
    }
    // The trailing slash lets file names be appended directly, as in root + DefaultCaseFileName.
    program.run.rootDirectory = executableFolder + "/";
  } catch (const std::exception&) {
  }
  try {
    window.SetHelpFolder(program.run.rootDirectory + HelpFolderName);
  } catch (const std::exception&) {
  }
  program.DebugBox("frmAbout: ROOT DIRECTORY is established as " + program.run.rootDirectory);
}

void StartProgram(Program& program, StartupWindow& window, const std::string& executableFolder) {
  std::string step;
  // The lambda reads step when it is called, so step is set before the work it names; once it
  // returns, errorFlag is 1 and EndProgram has already run.
  auto fail = [&] {
    program.log.errorFlag = 1;
    Box(program, "Program Could Not Start: " + step + " Check Installation ");
    EndProgram(program, &window);
  };
  // The trace of this routine numbers the points it passed.
  int passed = 0;
  // The number appended is the count of points passed so far: the first trace ends in 0, the next
  // in 1.
  auto trace = [&](const std::string& text) {
    program.DebugBox(text + std::to_string(passed));
    ++passed;
  };

  InitialiseProgramFolder(program, window, executableFolder);
  if (program.run.InCommandLineMode()) {
    InitialiseProgramFolder(program, window, executableFolder);
  } else {
    // The splash is modal, so start-up waits here until the about box is closed.
    window.ShowSplash();
  }

  const std::string& root = program.run.rootDirectory;
  // The template and the default case must both be under the root, matched without regard to
  // letter case; the first one missing aborts start-up.
  for (const char* critical : {workbook::TemplateFileName, DefaultCaseFileName}) {
    if (casemodel::FindFileNoCase(root, critical).empty()) {
      Box(program, "Limnova Must Abort, Missing Critical File: " + root + critical);
      return fail();
    }
  }

  // Results are marked invalid and the flag is cleared before the first load, so the errorFlag
  // tested below comes only from this start-up.
  program.resultsValid = 0;
  program.log.errorFlag = 0;
  program.host->ShowStatus("Starting Up");
  // An exception from creating or loading the workbooks becomes errorFlag 1 and is caught by the
  // same check as an error the loads raise themselves.
  try {
    program.DebugBox("Loading Excel at Startup to Test Availability");
    workbook::CreateExcel(program);
    workbook::LoadExcel(program);
    trace("DEBUG 03 Excel Load Attempt Completed ");
  } catch (const std::exception&) {
    program.log.errorFlag = 1;
  }
  step = "Error Loading Excel";
  if (program.log.ErrorRaised()) return fail();

  try {
    step = "Initialization Step - Output_Init ";
    casemodel::Output_Init(program.labels, program.log);
    trace("DEBUG 04 @ Module 1 Read Defaults ");

    step = "Unable to Read Defaults";
    // ReadDefaults signals failure through the log rather than by throwing, hence the check
    // straight after it.
    ReadDefaults(program, window);
    if (program.log.ErrorRaised()) return fail();

    program.host->ShowStatus("Ready");
    step = "Unable to Run Model (CALCON)";
    trace("DEBUG 05 @ Module1 RUN ");
    // The model runs once on the start-up case before the window first shows its summary.
    engine::CalCon(program);

    step = "Unable to Update Main Form (FormUpdate)";
    window.FormUpdate();
  } catch (const std::exception&) {
    return fail();
  }
  // Only a completed start-up sets firstEdit, which makes the first worksheet edit show its
  // instructions.
  program.run.firstEdit = 1;
}

void ReadDefaults(Program& program, StartupWindow& window) {
  workbook::ReadKeySheet(program);
  if (program.log.ErrorRaised()) return;
  // The lists and the user mode are set only after the key sheet has loaded; a failure there
  // returns before the window is touched.
  window.FillLists();
  window.SetUserMode(1);
  window.FormUpdate();

  std::string path = program.run.commandLineCase;
  // A case named on the command line wins. Otherwise the default case is looked up in the root
  // without regard to letter case, and when nothing matches, the default name under the root is
  // used as given.
  if (path.empty()) {
    path = casemodel::FindFileNoCase(program.run.rootDirectory, DefaultCaseFileName);
    if (path.empty()) path = program.run.rootDirectory + DefaultCaseFileName;
  }
  program.run.caseFile = path;
  casemodel::readlvc(program, path);
  if (program.log.ErrorRaised()) return;

  auto& dictionary = program.dictionary;
  // Options and coefficients are indexed from 1 to Noptions and ncoef; the copy makes the start-up
  // case's values the defaults.
  for (int o = 1; o <= dictionary.Noptions; ++o) dictionary.optionDefaults[o] = program.caseData.modelOptions[o];
  for (int c = 1; c <= dictionary.ncoef; ++c) dictionary.coefficientDefaults[c] = program.caseData.coefficients[c];
}

void EndProgram(Program& program, StartupWindow* window) {
  try {
    workbook::CloseExcel(program);
  } catch (const std::exception&) {
  }
  try {
    if (window) window->CloseHelp();
  } catch (const std::exception&) {
  }
  // Clearing the path after removal makes a later call skip the removal; the error code is
  // ignored, so a folder that could not be removed is left in place.
  if (!program.run.tempDirectory.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(program.run.tempDirectory, ignored);
    program.run.tempDirectory.clear();
  }
}

std::string MakeRunFolder() {
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  if (ec) return "";
  std::random_device random;
  // create_directory returns false when the name already exists, so up to 100 random names are
  // tried before giving up with "".
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("limnova-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate, ec)) {
      // The folder is narrowed to its owner, then returned with a trailing slash.
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, ec);
      return candidate.string() + "/";
    }
  }
  return "";
}

std::string StateFolder() {
  std::filesystem::path folder;
  // XDG_STATE_HOME counts only when it is an absolute path; an empty or relative value falls
  // through to HOME.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    folder = std::filesystem::path(state) / "limnova";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".local" / "state" / "limnova";
  } else {
    return "";
  }
  std::error_code ec;
  // create_directories also succeeds on an existing folder, so repeated calls return the same
  // path.
  std::filesystem::create_directories(folder, ec);
  if (ec) return "";
  return folder.string() + "/";
}

}  // namespace app
