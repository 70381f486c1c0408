#pragma once
// The global inputs editor below its window: the boxes and the fields they show, the
// captions and definitions, show, store with the averaging-period question, Clear, the
// check, and the note lines that the notes box is split into.

#include <array>
#include <functional>
#include <string>

#include "case/program.h"
#include "editors/editor_kit.h"

namespace editors {

// Box 0 the averaging period; 1..16 mean and CV of precipitation, evaporation, storage
// increase and the five atmospheric loads; 17 the title; 18 the notes.
constexpr int GlobalBoxes = 19;
constexpr int GlobalTitleBox = 17;
constexpr int GlobalNotesBox = 18;
// The mean storage increase, the one box that may be negative.
constexpr int GlobalStorageBox = 5;
constexpr int GlobalsHelpTopic = 2;

constexpr const char* GlobalsClearQuestion = "Clear All Values?";
constexpr const char* PeriodQuestion = "Remember that Precipitation, Evaporation, and Storage Are PER AVERAGING PERIOD";
constexpr const char* PeriodQuestionTitle = "Averaging Period Changed";
constexpr const char* PeriodRefusal = "Averaging period must be > 0";
constexpr const char* NotesRefusal = "Notes Hold 10 Lines: Shorten the Text to 10 Lines";

// The row captions in box order: row 0 is box 0, row r of the others boxes 2r - 1 and 2r.
constexpr int GlobalRows = 9;
std::string GlobalCaption(int row);
// Box b's definition, its tool tip.
std::string GlobalDefinition(int box);
// Free-text boxes are the title and the notes.
bool IsGlobalTextBox(int box);

// Load: writes the edit backup of the case as it stands, then mode 1.
BoxTexts LoadGlobalValues(casemodel::Program& program, const BoxLocale& locale = PlainBoxLocale());
// Undo: the whole case back from the edit backup, then mode 1.
BoxTexts UndoGlobalValues(casemodel::Program& program, const BoxLocale& locale = PlainBoxLocale());
// Cancel: the whole case back from the edit backup.
void CancelGlobalValues(casemodel::Program& program);

// Mode 1: the case's global inputs, title and notes as box texts; the notes are lines
// 1..10, each followed by CR LF.
BoxTexts ShowGlobalValues(const casemodel::Program& program, const BoxLocale& locale = PlainBoxLocale());
// Mode 3: 1 in box 0, 0 in boxes 1..16, title and notes empty.
BoxTexts ClearedGlobalValues();

// The notes box's text as note lines 1..10 (index 0 is line 1). CR LF, LF and a lone
// CR each end a line; a break that would begin an eleventh line drops the rest; lines
// the text does not reach are empty.
std::array<std::string, casemodel::NoteLines> SplitNoteLines(const std::string& text);
// True when SplitNoteLines keeps all of the text: past the tenth line it has nothing but
// line breaks (the box shows each of the ten lines ended, so an empty eleventh is usual).
bool NotesFitNoteLines(const std::string& text);

// Mode 2. Stores box 0 as the averaging period; when that differs from periodAtLoad,
// confirmPeriod asks the period question and false (Cancel) ends the store there, with
// false. Otherwise stores boxes 1..17 and the note lines and gives true.
bool StoreGlobalValues(casemodel::Program& program, const BoxTexts& boxes, casemodel::Real periodAtLoad,
                       const std::function<bool()>& confirmPeriod, const BoxLocale& locale = PlainBoxLocale());

// True when the stored averaging period is above 0; else refuses with PeriodRefusal.
bool CheckGlobalValues(const casemodel::Program& program, EditorPrompts& prompts);

// OK: store (unless the window refuses a box out of range, or notes that run past the
// tenth line are refused with NotesRefusal), then check; Accepted (results invalid) when
// both pass, else Stay. A refusal stores nothing.
EditorOutcome GlobalsOk(casemodel::Program& program, const BoxTexts& boxes, casemodel::Real periodAtLoad,
                        const std::function<bool()>& confirmPeriod, EditorPrompts& prompts,
                        const BoxLocale& locale = PlainBoxLocale());

}  // namespace editors
