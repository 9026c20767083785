// The Scripts page without its window: the list of scripts with their check marks, the details
// of the current one, the selection file, select/deselect all, removing and running. A window
// shows what the page tells its view and forwards the user's actions to it.
#pragma once

#include <string>
#include <vector>

#include "scripts/script_file.h"
#include "scripts/script_runner.h"
#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

class Program;

// The page as designed, and its layout: the buttons keep to the right edge and the list fills the
// width beside them. From `kScriptsPageMinHeight` pixels on, the details keep to the bottom and
// the list takes the height left; below it the page keeps its design places and scrolls.
const ui::WindowDesign& ScriptsPageDesign();
inline constexpr int kScriptsPageMinHeight = 273;
void ArrangeScriptsPage(ui::PageArrangement& arrangement);

struct ScriptListItem {
  std::string name;
  bool checked = false;
};

class ScriptPageView {
 public:
  virtual ~ScriptPageView() = default;
  // The list changed (filled, an item added or removed, check marks set): show every item, make
  // `current` the current item (-1: none) and fit the horizontal scroll range.
  virtual void ShowList(const std::vector<ScriptListItem>& items, int current) = 0;
  // The header of the current script, in "Author:", "Version:" and "Description:".
  virtual void ShowDetails(const ScriptHeader& header) = 0;
  // "%1 of %2 items selected".
  virtual void ShowSelectionStatus(const std::string& text) = 0;
};

// What a key pressed on the script list does.
enum class ScriptListKey { kNone, kRemove, kNew, kReload, kEdit, kRun };
// Delete removes, "+" on the numeric keypad adds a new script, F5 reloads, Enter edits and
// Shift+Enter runs the current script.
ScriptListKey ScriptListKeyAction(int virtualKey, bool shift);

class ScriptPage {
 public:
  // `view` may be null (nothing is shown).
  ScriptPage(Program& program, ScriptPageView* view) : program_(program), view_(view) {}

  // Fills the list from the scripts folder and checks the names of the selection file.
  void LoadScriptList();
  // Shows the header of the item at index (-1: the current item) and the selection status;
  // nothing while the list is loading.
  void ShowScriptDetails(int index = -1);

  // --- The user's actions.
  void ItemClicked(int index);
  // A check mark changed: the selection file is written (unless the list is loading).
  void CheckChanged(int index, bool checked);
  // Checks (or unchecks) every item and writes the selection file once.
  void SelectAll(bool checked);
  // Asks, removes the item and deletes its file; false when nothing was removed.
  bool RemoveScript(std::string name, int index);
  // Remove, Run and Reload of the current item.
  bool RemoveCurrent();
  ScriptOutcome RunCurrent();
  void Reload();

  // --- The list, for the editor and the window.
  const std::vector<ScriptListItem>& Items() const { return items_; }
  int Current() const { return current_; }
  // The current item's name; empty when there is none.
  std::string CurrentName() const;
  // Appends an unchecked item; returns its index.
  int AddItem(const std::string& name);
  void RemoveItem(int index);
  bool Loading() const { return loading_; }

 private:
  void SaveSelection();
  void ShowList();

  Program& program_;
  ScriptPageView* view_;
  std::vector<ScriptListItem> items_;
  int current_ = -1;
  bool loading_ = false;
};

}  // namespace nimbra
