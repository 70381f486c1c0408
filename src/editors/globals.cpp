/*
 * Maps the globals window's 19 boxes onto the case. Box 0 is the averaging period's mean, box
 * pairs 1..16 are the mean and CV of rows 1..8 through RowField, then come the title and the
 * notes. Load writes the edit backup that Undo and Cancel restore, so Load must run before either
 * of them. GlobalsOk fixes the order of OK: the window's range check, the notes line check, the
 * store (which may stop at the period question), the period check, and last the invalidation of
 * results. The notes are joined with CR LF on show and split back into ten lines on store.
 */
#include "editors/globals.h"

#include <algorithm>

#include "case/edit_backup.h"
#include "case/field_stream.h"

namespace editors {

using casemodel::CaseData;
using casemodel::Program;
using casemodel::Real;

namespace {

// Each note line ends with CR LF in the notes box, so the ten shown lines end with a break.
constexpr const char* LineEnd = "\r\n";

struct GlobalRow {
  const char* caption;
  const char* meanDefinition;
  const char* cvDefinition;  // empty for the averaging period, whose CV is not edited here
};

// Row 0 has no CV text because it has no CV box.
constexpr GlobalRow Rows[GlobalRows] = {
    {"Averaging Period (yrs):", "Length of Averaging Period for Mass Balance (years)", ""},
    {"Precip. (m)/Avr Period:", "Total Precipitation (m)", "CV of Total Preciptation"},
    {"Evap (m)/Avr Period:", "Evaporation(m)", "CV of Evaporation"},
    {"Storage Gain (m)/ Avr Period:", "Increase in Water Surface Elevation (m)", "CV of Storage Increase"},
    {"Total P:", "Atmospheric Load of Total P (mg/m2-yr)", "CV of Atmospheric Total P Load"},
    {"Ortho P:", "Atmospheric Load of Ortho P (mg/m2-yr)", "CV of Atmospheric Ortho P Load"},
    {"Total N:", "Atmospheric Load of Total N (mg/m2-yr)", "CV of Atmospheric Total N Load"},
    {"Inorganic N:", "Atmospheric Load of Inorganic N (mg/m2-yr)", "CV of Atmospheric Inorganic N Load"},
    {"Conservative Substance:", "Atmospheric Load of Conservative Substance (mg/m2-yr)",
     "CV of Atmospheric Conservative Substance Load"},
};

// The field of row r: the four global inputs, then the loads in the window's order.
template <class Data>
auto& RowField(Data& data, int row) {
  using namespace casemodel;
  // The same template serves const and non-const case data. Any row past 7 falls to the
  // conservative substance load.
  switch (row) {
    case 0: return data.globalInputs[AveragingPeriod];
    case 1: return data.globalInputs[PrecipitationDepth];
    case 2: return data.globalInputs[EvaporationDepth];
    case 3: return data.globalInputs[StorageGain];
    case 4: return data.atmosLoads[TotalP];
    case 5: return data.atmosLoads[OrthoP];
    case 6: return data.atmosLoads[TotalN];
    case 7: return data.atmosLoads[InorganicN];
    default: return data.atmosLoads[ConservativeSubstance];
  }
}

// The title is one raw line of the case file: a line break that reached its box
// becomes a blank.
std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // CR LF counts as one break and gives one blank. Example: "A\r\nB" becomes "A B".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return line;
}

}  // namespace

std::string GlobalCaption(int row) { return row >= 0 && row < GlobalRows ? Rows[row].caption : ""; }

std::string GlobalDefinition(int box) {
  if (box == 0) return Rows[0].meanDefinition;
  if (box >= 1 && box <= 16) {
    // Example: boxes 1 and 2 map to row 1 (precipitation) as mean and CV; box 16 maps to (16 + 1)
    // / 2 = row 8 as its CV.
    const GlobalRow& row = Rows[(box + 1) / 2];
    return box % 2 == 1 ? row.meanDefinition : row.cvDefinition;
  }
  if (box == GlobalTitleBox) return "Title for Labeling Output";
  if (box == GlobalNotesBox) return "User Notes";
  return "";
}

bool IsGlobalTextBox(int box) { return box == GlobalTitleBox || box == GlobalNotesBox; }

BoxTexts LoadGlobalValues(Program& program, const BoxLocale& locale) {
  // The backup is written before the show; Undo and Cancel restore this snapshot of the whole
  // case.
  casemodel::EditBackup(program, casemodel::WriteEditBackup);
  return ShowGlobalValues(program, locale);
}

BoxTexts UndoGlobalValues(Program& program, const BoxLocale& locale) {
  casemodel::EditBackup(program, casemodel::RestoreEditBackup);
  return ShowGlobalValues(program, locale);
}

void CancelGlobalValues(Program& program) { casemodel::EditBackup(program, casemodel::RestoreEditBackup); }

BoxTexts ShowGlobalValues(const Program& program, const BoxLocale& locale) {
  const CaseData& data = program.caseData;
  BoxTexts boxes(GlobalBoxes);
  // Only the period's mean gets a box; its CV is neither shown nor stored here.
  boxes[0] = ShowReal(RowField(data, 0).mean, locale);
  for (int row = 1; row < GlobalRows; ++row) {
    boxes[2 * row - 1] = ShowReal(RowField(data, row).mean, locale);
    boxes[2 * row] = ShowReal(RowField(data, row).cv, locale);
  }
  boxes[GlobalTitleBox] = data.title;
  // Example: ten notes each "a" show as "a\r\n" ten times, so the text ends with a break.
  for (int n = 1; n <= casemodel::NoteLines; ++n) boxes[GlobalNotesBox] += data.notes[n] + LineEnd;
  return boxes;
}

BoxTexts ClearedGlobalValues() {
  BoxTexts boxes(GlobalBoxes);
  boxes[0] = "1";
  // Boxes 1..16 get "0"; the title and notes boxes stay empty.
  std::fill(boxes.begin() + 1, boxes.begin() + GlobalTitleBox, "0");
  return boxes;
}

std::array<std::string, casemodel::NoteLines> SplitNoteLines(const std::string& text) {
  std::array<std::string, casemodel::NoteLines> lines{};
  std::size_t line = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      lines[line] += c;
      continue;
    }
    // Example: "A\nB\r\nC" gives lines A, B and C.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // the pair is one break
    if (++line == lines.size()) break;
  }
  return lines;
}

bool NotesFitNoteLines(const std::string& text) {
  int breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      // A non-break character after ten breaks would land in an eleventh line. The ten CR LF-ended
      // lines from ShowGlobalValues have nothing after their tenth break, so they fit.
      if (breaks >= casemodel::NoteLines) return false;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++breaks;
  }
  return true;
}

bool StoreGlobalValues(Program& program, const BoxTexts& boxes, Real periodAtLoad,
                       const std::function<bool()>& confirmPeriod, const BoxLocale& locale) {
  CaseData& data = program.caseData;
  // A box past the end of the vector reads as empty text, which stores 0 into a number and empty
  // into the title or notes.
  auto box = [&](int b) -> const std::string& {
    static const std::string none;
    return b < static_cast<int>(boxes.size()) ? boxes[b] : none;
  };
  RowField(data, 0).mean = StoreReal(box(0), locale);
  // The period is already written when the question is answered. A No, or a missing confirmPeriod,
  // leaves every other field as it was.
  if (RowField(data, 0).mean != periodAtLoad && !(confirmPeriod && confirmPeriod())) return false;
  for (int row = 1; row < GlobalRows; ++row) {
    RowField(data, row).mean = StoreReal(box(2 * row - 1), locale);
    RowField(data, row).cv = StoreReal(box(2 * row), locale);
  }
  data.title = casemodel::AsFileLine(OneLine(box(GlobalTitleBox)));
  const auto lines = SplitNoteLines(box(GlobalNotesBox));
  for (int n = 1; n <= casemodel::NoteLines; ++n) data.notes[n] = casemodel::AsFileLine(lines[n - 1]);
  return true;
}

bool CheckGlobalValues(const Program& program, EditorPrompts& prompts) {
  // This reads the stored value, so it must run after StoreGlobalValues. A period of 0 or below is
  // refused.
  if (program.caseData.globalInputs[casemodel::AveragingPeriod].mean > 0) return true;
  prompts.Refuse(PeriodRefusal);
  return false;
}

EditorOutcome GlobalsOk(Program& program, const BoxTexts& boxes, Real periodAtLoad,
                        const std::function<bool()>& confirmPeriod, EditorPrompts& prompts, const BoxLocale& locale) {
  if (!prompts.BoxesFit()) return EditorOutcome::Stay;
  // Dropping typed text without a word would lose it; the user shortens it instead.
  if (boxes.size() > GlobalNotesBox && !NotesFitNoteLines(boxes[GlobalNotesBox])) {
    prompts.Refuse(NotesRefusal);
    return EditorOutcome::Stay;
  }
  if (!StoreGlobalValues(program, boxes, periodAtLoad, confirmPeriod, locale)) return EditorOutcome::Stay;
  if (!CheckGlobalValues(program, prompts)) return EditorOutcome::Stay;
  // Results are invalidated only after both the store and the check pass.
  program.resultsValid = 0;
  return EditorOutcome::Accepted;
}

}  // namespace editors
