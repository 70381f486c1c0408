#pragma once
// The main window's menu as one table: each entry's object name, caption, help id, the
// user-mode and visibility flags, the guard its command passes first, whether a pending
// worksheet edit disables it, and its handler. Building the menus, enabling them, the
// edit guards and dispatch all read this table.

#include <string>
#include <vector>

#include "case/program.h"
#include "ui/launcher.h"
#include "ui/prompts.h"

namespace app {

// What a command needs before its handler runs.
enum class RunGuard {
  None,
  ValidRun,       // StatList: a valid run, the output workbook rebuilt
  RebuiltOutput,  // the output workbook rebuilt, no run needed
};

enum class Editor { Models, Globals, Segments, Tributaries, LandUse, Channels, Coefficients };

// What the handlers ask of the main window; the window implements it, and the Qt-free
// commands reach the program and its prompts through it.
class MenuWindow {
 public:
  virtual ~MenuWindow() = default;
  virtual casemodel::Program& MenuProgram() = 0;
  virtual ui::Prompts& MenuPrompts() = 0;
  virtual ui::Launcher& MenuLauncher() = 0;
  virtual void FormUpdate() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void SetUserMode(int index) = 0;
  virtual void CheckWarnings() = 0;
  virtual void RunModel() = 0;
  virtual void ShowErrorMessages() = 0;
  virtual void ShowHelp(int topic) = 0;
  virtual void ShowAbout() = 0;
  virtual void Quit() = 0;
  virtual void OpenEditor(Editor editor) = 0;
  virtual void OpenCalibration() = 0;
  virtual void OpenLoadResponse() = 0;
  virtual void OpenPlot() = 0;
  virtual void EditWorksheet() = 0;
};

struct MenuEntry;
using MenuHandler = void (*)(MenuWindow& window, const MenuEntry& entry);

struct MenuEntry {
  std::string name{};    // the item's object name
  std::string parent{};  // "" for the menu bar
  std::string caption{};
  int helpId = 0;
  std::string helpSection{};    // the anchor on the topic's page that F1 opens at; "": its top
  bool advanced = false;        // disabled in Standard mode
  bool hidden = false;          // never shown, never enabled
  bool alwaysDisabled = false;  // shown, never enabled, no command
  RunGuard guard = RunGuard::None;
  bool editGuarded = false;       // disabled and refused while a worksheet edit is pending
  MenuHandler handler = nullptr;  // none for a submenu and an item without a command
  bool readyAfter = false;        // status "Ready" afterwards, also when the guard stopped it;
                                  // "Errors" when it ran and left no valid results
};

// The whole menu tree in order; an entry that is another's parent is a submenu.
const std::vector<MenuEntry>& MenuTree();
const MenuEntry* FindMenuEntry(const std::string& name);
bool IsSubmenu(const MenuEntry& entry);

// Whether the item can be chosen in the given mode and edit state: not hidden or always
// disabled, left on by Standard mode, not waiting for a pending worksheet edit.
bool MenuItemEnabled(const MenuEntry& entry, bool standardMode, bool editPending);

// Runs the item's command as its click does: nothing when it cannot be chosen, then its
// guard, its handler, and the status line where the entry says.
void RunMenuItem(MenuWindow& window, const MenuEntry& entry);

}  // namespace app
