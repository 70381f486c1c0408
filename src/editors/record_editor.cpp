/*
 * Dispatches toolbar captions to the derived editor's hooks, each only when its command bit is
 * offered. StoreRecord gates every store that depends on the window's box check. As a result, OK,
 * and List when it stores first, keep the window open when a box does not fit.
 */
#include "editors/record_editor.h"

#include <utility>

#include "case/edit_backup.h"

namespace editors {

RecordEditor::RecordEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale,
                           RecordCommands commands)
    : program_(program), prompts_(prompts), locale_(std::move(locale)), commands_(commands) {}

bool RecordEditor::StoreRecord() {
  if (!prompts_.BoxesFit()) return false;
  Store();
  return true;
}

EditorOutcome RecordEditor::Command(const std::string& caption) {
  if (caption == "List" && Offers(ListCommand)) {
    if (commands_.listStoresFirst && !StoreRecord()) return EditorOutcome::Stay;
    DeliverNetworkListing(program_);
  } else if (caption == "Add" && Offers(AddCommand)) {
    AddOrInsert(true);
  } else if (caption == "Insert" && Offers(InsertCommand)) {
    AddOrInsert(false);
  } else if (caption == "Delete" && Offers(DeleteCommand)) {
    DeleteRecord();
  } else if ((caption == "Clear" && Offers(ClearCommand)) || (caption == "Defaults" && Offers(DefaultsCommand))) {
    ClearRecord();
  } else if (caption == "Undo" && Offers(UndoCommand)) {
    // Undo restores the backup written at load and returns to record 1, since the current number
    // may not exist in the restored case. It rebuilds the lists before Show.
    casemodel::EditBackup(program_, casemodel::RestoreEditBackup);
    currentRecord_ = 1;
    RefreshLists();
    Show();
  } else if (caption == "Cancel" && Offers(CancelCommand)) {
    casemodel::EditBackup(program_, casemodel::RestoreEditBackup);
    // Cancel restores the case without storing the boxes.
    return EditorOutcome::Cancelled;
  } else if (caption == "OK" && Offers(OkCommand)) {
    if (!StoreRecord()) return EditorOutcome::Stay;
    // The check runs on the stored record. A failed check leaves the stored values in place and
    // stays.
    if (commands_.okChecks && !CheckRecord()) return EditorOutcome::Stay;
    program_.resultsValid = 0;
    return EditorOutcome::Accepted;
  }
  // Captions that are unknown or not offered, and every command other than Cancel and a successful
  // OK, keep the window open.
  return EditorOutcome::Stay;
}

}  // namespace editors
