#pragma once
// What the main window shows and decides without a window: the case summary, the menu
// tree with its help ids and user-mode rule, and the guard of the result commands.

#include <string>
#include <vector>

#include "case/program.h"

namespace app {

// The case summary: file, title, counts, messages and the whole water body's predicted
// means of the models that are on. Lines end in CR LF, the Secchi line excepted.
std::string CaseSummary(const casemodel::Program& program);

struct MenuEntry {
  std::string name;     // the item's object name
  std::string parent;   // "" for the menu bar
  std::string caption;
  int helpId = 0;
  bool advanced = false;  // disabled in Standard mode
  bool hidden = false;    // never shown, never enabled
  bool alwaysDisabled = false;
};

// The whole menu tree in order; an entry that is another's parent is a submenu.
const std::vector<MenuEntry>& MenuTree();
const MenuEntry* FindMenuEntry(const std::string& name);

// Whether an item can be chosen: its command exists, it is not hidden or always
// disabled, and Standard mode leaves it on.
bool MenuItemEnabled(const MenuEntry& entry, bool commandExists, bool standardMode);

// The texts of the worksheet edit, worded for this program's own workbook window.
extern const char* const WorksheetEditInstructions;
extern const char* const WorksheetEditCloseRefusal;

// Whether a pending worksheet edit disables the item: every command that changes the
// case or rebuilds, empties or discards the output workbook. Help, the error list, the
// options and Quit stay open.
bool GuardedWhileEditPending(const MenuEntry& entry);

// The guard of every result listing, the plot and the studies: with a valid run, the
// screen updating is suspended and the output workbook rebuilt; else
// "You Must Run the Model First". True when the command may go on.
bool StatList(casemodel::Program& program);

}  // namespace app
