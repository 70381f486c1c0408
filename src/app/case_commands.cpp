#include "app/case_commands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "case/case_file.h"
#include "case/field_stream.h"
#include "case/helpers.h"
#include "case/reset.h"
#include "case/version5.h"
#include "workbook/input_worksheet.h"
#include "workbook/link.h"

namespace app {

using casemodel::Program;

namespace {

namespace fs = std::filesystem;

constexpr int CaseHelpId = 17;
constexpr const char* DefaultCaseName = "default.lvc";
constexpr const char* ConverterName = "convert.exe";
constexpr const char* ConverterOutput = "bin_lvc.lvc";
// The converter turns one small file; one that hangs is killed at this bound.
constexpr int ConverterTimeoutMs = 60000;

constexpr const char* CaseFilter = "Limnova Files (*.lvc)|*.lvc|";
constexpr const char* WorkbookFilter = "Limnova XLSX Files (*.xlsx)|*.xlsx";
constexpr const char* Version5Filter = "Limnova Version 5 Files (*.bin)|*.bin";
constexpr const char* NewCaseFilter = "Limnova Version 6 Files (*.lvc)|*.lvc|";

constexpr const char* ReadCaseTitle = "Read Case File";
constexpr const char* ReadSheetTitle = "Read Spreadsheet";
constexpr const char* TranslateTitle = "Translate Version 5 Case";
constexpr const char* SaveCaseTitle = "Save Case File";

void Status(Program& program, const std::string& text) { program.host->ShowStatus(text); }

void Box(ui::Prompts& prompts, const std::string& text) { prompts.Message(text, ui::Buttons::Ok, ui::Icon::None, ""); }

bool Yes(ui::Prompts& prompts, const std::string& question, const std::string& title = "") {
  return prompts.Message(question, ui::Buttons::YesNo, ui::Icon::None, title) == ui::Answer::Yes;
}

// Every dialog opens in the folder of the case at hand (the home for the program
// folder's) and on its first filter entry.
ui::FileDialog Dialog(const Program& program, const char* title, const std::string& fileName, const char* filter) {
  ui::FileDialog dialog;
  dialog.title = title;
  dialog.fileName = fileName;
  dialog.folder = casemodel::DialogFolder(program.run.caseFolder, program.run.rootDirectory);
  dialog.filter = filter;
  dialog.filterIndex = 1;
  dialog.helpTopic = program.run.helpTopic;
  return dialog;
}

// The save dialog of Save As, New and Translate: the chosen name, "" after Cancel.
std::string GetOutputFileName(const Program& program, ui::Prompts& prompts, const std::string& proposed) {
  return prompts.SaveFile(Dialog(program, SaveCaseTitle, proposed, NewCaseFilter)).value_or("");
}

// A folder after "..", links and a trailing "/" are resolved, so two spellings of one
// folder compare equal; empty when it cannot be resolved.
fs::path CanonicalFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return {};
  if (!canonical.has_filename() && canonical.has_relative_path()) canonical = canonical.parent_path();
  return canonical;
}

// The program folder's own default case, however the path is spelled; a file of that
// name in another folder is an ordinary case.
bool IsDefaultCase(const Program& program, const std::string& path) {
  const fs::path file(path);
  if (!casemodel::EqualsNoCase(file.filename().string(), DefaultCaseName)) return false;
  const fs::path folder = CanonicalFolder(file.parent_path());
  return !folder.empty() && folder == CanonicalFolder(fs::path(program.run.rootDirectory));
}

// Added to a save's message when a name, the title or a note held characters that the
// case file cannot hold (read from a worksheet, say), so the user knows the file differs.
std::string ReplacedCharactersNote(const Program& program) {
  if (!casemodel::TextsChangeInTheFile(program.caseData)) return {};
  return "\n\nNames, title or notes held characters that a case file cannot hold: a double quote in a name "
         "was saved as a single quote, any other such character as \"?\".";
}

// An answer is a count only when, blanks around it aside, it is an optional minus sign
// and decimal digits: "2.7" and "0.4" are refused, never rounded, like "" and letters.
std::optional<int> WholeNumber(const std::optional<std::string>& answer) {
  if (!answer) return std::nullopt;
  const std::string& text = *answer;
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The count asked for by "Number of " & what & "?": Cancel, a blank answer and one of 0
// or less end the command silently; letters, fractions and counts above limit say what
// is allowed before it ends.
std::optional<int> AskCount(ui::Prompts& prompts, const std::string& what, int limit) {
  const auto answer = prompts.Input("Number of " + what + "?", "", "");
  if (!answer || answer->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
  const auto count = WholeNumber(answer);
  if (count && *count < 1) return std::nullopt;
  if (!count || *count > limit) {
    prompts.Message("Number of " + what + " Must Be a Whole Number from 1 to " + std::to_string(limit), ui::Buttons::Ok,
                    ui::Icon::Exclamation, "");
    return std::nullopt;
  }
  return count;
}

// Translate up to its end: true when the translated case was written and read back,
// false when the closing steps are to follow (a failure has been reported).
bool TranslateCase(Program& program, ui::Prompts& prompts, ui::Launcher& launcher) {
  casemodel::RunState& run = program.run;
  const auto chosen = prompts.OpenFile(Dialog(program, TranslateTitle, "*.bin", Version5Filter));
  if (!chosen) return false;
  const std::string& source = *chosen;
  if (source.empty() || source.find('*') != std::string::npos || !casemodel::FileExists(source)) return false;

  const std::string proposed = source.substr(0, source.size() - std::min<std::size_t>(3, source.size())) + "lvc";
  Box(prompts, "Now specify a new file to store translated case (*.lvc)");
  const std::string chosenOutput = GetOutputFileName(program, prompts, proposed);
  if (!casemodel::IsValidCaseFileName(chosenOutput)) return false;
  // As for Save As, a file whose name differs only in letter case is the one replaced.
  const std::optional<std::string> replaced =
      casemodel::ReplaceTarget(chosenOutput, [&](const std::string& question) { return Yes(prompts, question); });
  if (!replaced) return false;
  const std::string& output = *replaced;

  // The converter writes its output into its working folder, the version-5 file's own.
  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(source), ec).parent_path();
  const std::string converted = (folder / ConverterOutput).string();
  std::string step = "in Convert.exe";
  auto failed = [&](const std::string& cause = "") {
    Box(prompts, "File Not Translated: " + step + " " + source + (cause.empty() ? "" : "\n" + cause));
    program.resultsValid = 0;
    return false;
  };
  fs::remove(converted, ec);
  const std::string converter = casemodel::FindFileNoCase(run.rootDirectory, ConverterName);
  // None ships with the program: the box says where one would have to be.
  if (converter.empty()) {
    return failed("No converter: " + run.rootDirectory + ConverterName + " does not exist");
  }
  // An old output that could not be removed would pass for the converter's own.
  if (casemodel::FileExists(converted)) return failed();
  const ui::RunResult result = launcher.RunProgram(converter, {fs::path(source).filename().string(), ConverterOutput},
                                                   folder.string(), ConverterTimeoutMs);
  if (!result.started) return failed();
  Box(prompts, "Translating File: " + source + " to File: " + output);
  if (result.timedOut) {
    // Killed at the bound: whatever it wrote may be cut short.
    fs::remove(converted, ec);
    return failed();
  }
  if (!casemodel::FileExists(converted)) return failed();

  casemodel::ReadVersion5Case(program, converted);
  step = "in Step 2";
  if (!program.log.ErrorRaised()) {
    fs::remove(converted, ec);
    if (casemodel::WriteCaseFile(program, output)) {
      casemodel::readlvc(program, output);
    } else {
      program.log.errorFlag = 1;
    }
    program.resultsValid = 0;
    if (!program.log.ErrorRaised()) return true;
    // The translated case replaced the old one but is in no file: Save must ask for one.
    run.caseFile.clear();
  }
  return failed();
}

}  // namespace

void ReadCase(Program& program, ui::Prompts& prompts) {
  program.run.helpTopic = CaseHelpId;
  const auto chosen = prompts.OpenFile(Dialog(program, ReadCaseTitle, "*.lvc", CaseFilter));
  if (chosen) {
    if (casemodel::FileExists(*chosen) && casemodel::IsValidCaseFileName(*chosen)) {
      Status(program, "Reading Case File...");
      casemodel::readlvc(program, *chosen);
      if (!program.log.ErrorRaised()) return;
    }
    Box(prompts, "File Not Read: " + *chosen);
  }
  Status(program, "Ready");
  program.resultsValid = 0;
  program.host->FormUpdate();
}

void ReadSheet(Program& program, ui::Prompts& prompts) {
  program.run.helpTopic = CaseHelpId;
  const std::string path = prompts.OpenFile(Dialog(program, ReadSheetTitle, "*.xlsx", WorkbookFilter)).value_or("");
  bool read = false;
  std::string cause;  // stays "" after Cancel
  if (!path.empty()) {
    // The reader is asked also where no regular file is, so that the box can say why.
    if (casemodel::FileExists(path)) Status(program, "Opening Worksheet");
    read = workbook::ReadInputWorkbook(program, path, cause);
    // The case now comes from a workbook, not from a case file a Save could write back.
    if (read && !program.log.ErrorRaised()) program.run.caseFile.clear();
  }
  if (!read) {
    Box(prompts, "Unable to Read Worksheet: ' " + path +
                     "\rBe Sure Named Fields in Inputs Worksheet Conform to Template " + workbook::TemplateFileName +
                     (cause.empty() ? "" : "\r" + cause));
  }
  Status(program, "Ready");
  program.resultsValid = 0;
  program.host->FormUpdate();
}

void Translate(Program& program, ui::Prompts& prompts, ui::Launcher& launcher) {
  program.log.errorFlag = 0;
  program.run.helpTopic = CaseHelpId;
  if (TranslateCase(program, prompts, launcher)) return;
  program.host->FormUpdate();
  Status(program, "Ready");
}

void SaveAs(Program& program, ui::Prompts& prompts) {
  casemodel::RunState& run = program.run;
  run.helpTopic = CaseHelpId;
  const std::string name = GetOutputFileName(program, prompts, "*.lvc");
  auto notSaved = [&] {
    Box(prompts, "File Not Saved: " + name);
    Status(program, "Ready");
  };
  if (!casemodel::IsValidCaseFileName(name)) return notSaved();
  // "DEFAULT.LVC" beside "Default.lvc" is the same case to the program: the save
  // replaces the file that is there, after the question, rather than adding another.
  const std::optional<std::string> replaced =
      casemodel::ReplaceTarget(name, [&](const std::string& question) { return Yes(prompts, question); });
  if (!replaced) return notSaved();
  const std::string& target = *replaced;
  Status(program, "Saving Case...");
  const std::string note = ReplacedCharactersNote(program);
  if (!casemodel::WriteCaseFile(program, target)) return notSaved();
  Box(prompts, target + " saved" + note);
  run.caseFolder = casemodel::GetFolder(target);
  run.caseFile = target;
  program.host->FormUpdate();
  Status(program, "Ready");
}

void Save(Program& program, ui::Prompts& prompts) {
  casemodel::RunState& run = program.run;
  if (run.caseFile.empty()) {
    SaveAs(program, prompts);
    if (run.caseFile.empty()) return;
  }
  Status(program, "Saving File...");
  if (IsDefaultCase(program, run.caseFile) &&
      !Yes(prompts, "THIS OVERWRITES THE DEFAULT CASE, PROCEED ANYWAY", "OverWrite Default?")) {
    return;
  }
  const std::string note = ReplacedCharactersNote(program);
  if (!casemodel::WriteCaseFile(program, run.caseFile)) {
    Box(prompts, "File Not Saved: " + run.caseFile);
    Status(program, "Ready");
    return;
  }
  if (!note.empty()) Box(prompts, run.caseFile + " saved" + note);
  program.host->FormUpdate();
  Status(program, "Ready");
}

void NewCase(Program& program, ui::Prompts& prompts) {
  if (!Yes(prompts, "Create New Case ?")) return;
  const auto segments = AskCount(prompts, "Segments", casemodel::MaxSegments);
  if (!segments) return;
  const auto tributaries = AskCount(prompts, "Tributaries", casemodel::MaxTributaries);
  if (!tributaries) return;
  const std::string title = prompts.Input("Title?", "", "").value_or("");

  casemodel::ResetCase(program);
  casemodel::CaseData& data = program.caseData;
  data.Nseg = static_cast<casemodel::Int>(*segments);
  data.Ntrib = static_cast<casemodel::Int>(*tributaries);
  data.title = title;
  // A chain from segment 1 down to the last, which leaves the water body.
  for (int s = 1; s <= data.Nseg; ++s) {
    data.segments[s].name = "Segname " + std::to_string(s);
    data.segments[s].outflowSegment = static_cast<casemodel::Int>(s < data.Nseg ? s + 1 : 0);
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    data.tributaries[t].name = "Trib " + std::to_string(t);
    data.tributaries[t].tribSegment = 1;
  }
  // The new case is in no file yet: after a cancelled Save As a Save must ask for a name
  // rather than write over the previous case.
  program.run.caseFile.clear();
  SaveAs(program, prompts);
  program.resultsValid = 0;
  program.host->FormUpdate();
}

void ReadDefault(Program& program) {
  const std::string& root = program.run.rootDirectory;
  std::string path = casemodel::FindFileNoCase(root, DefaultCaseName);
  if (path.empty()) path = root + DefaultCaseName;
  casemodel::readlvc(program, path);
}

}  // namespace app
