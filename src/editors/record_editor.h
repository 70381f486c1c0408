#pragma once
// What the four record editors (segments, tributaries, land uses, channels) share below
// their windows: the case, the prompts and the locale they work with, the current record,
// and the toolbar dispatch. Each editor says which commands it offers and how List and OK
// behave, and supplies its own show, store, check, clear, add / insert and delete.

#include <string>

#include "case/program.h"
#include "editors/editor_kit.h"

namespace editors {

// The toolbar commands a record editor may offer; "Help" is the window's own.
enum RecordCommand : unsigned {
  ListCommand = 1U << 0,
  AddCommand = 1U << 1,
  InsertCommand = 1U << 2,
  DeleteCommand = 1U << 3,
  ClearCommand = 1U << 4,
  DefaultsCommand = 1U << 5,
  UndoCommand = 1U << 6,
  CancelCommand = 1U << 7,
  OkCommand = 1U << 8,
};

// How an editor's commands differ from one another.
struct RecordCommands {
  unsigned offered = 0;          // RecordCommand bits
  bool listStoresFirst = false;  // List stores the current record before the listing
  bool okChecks = false;         // OK checks the stored record and stays when it fails
};

class RecordEditor {
 public:
  virtual ~RecordEditor() = default;

  int CurrentRecord() const { return currentRecord_; }

  // The current record into the screen's boxes, and the boxes into the current record.
  virtual void Show() = 0;
  virtual void Store() = 0;

  // A toolbar command by caption; a caption the editor does not offer does nothing.
  EditorOutcome Command(const std::string& caption);

 protected:
  RecordEditor(casemodel::Program& program, EditorPrompts& prompts, BoxLocale locale, RecordCommands commands);

  // Store, unless the window refuses a box whose number its field cannot hold: false
  // then, and the record stays as it was.
  bool StoreRecord();
  // The stored current record: false after the editor's message.
  virtual bool CheckRecord() { return true; }
  // The lists rebuilt after Undo restored the case.
  virtual void RefreshLists() = 0;
  // Clear or Defaults (an editor offers one of them), Add (atEnd) or Insert, Delete.
  virtual void ClearRecord() {}
  virtual void AddOrInsert(bool /*atEnd*/) {}
  virtual void DeleteRecord() {}

  casemodel::Program& program_;
  EditorPrompts& prompts_;
  BoxLocale locale_;
  int currentRecord_ = 1;

 private:
  bool Offers(RecordCommand command) const { return (commands_.offered & command) != 0; }

  RecordCommands commands_;
};

}  // namespace editors
