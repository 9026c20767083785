// The Autorun Manager page without its window: the page's design and layout rules, and what its
// list, detail fields and buttons do with the autorun manager. The window shows what the page
// tells its view and forwards the user's actions.
#pragma once

#include <cstdint>
#include <string>

#include "autorun/autorun_entries.h"
#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

class Program;

// The page as designed. Below this height (pixels) the page scrolls with its controls at their
// design places; from it on, the list grows and everything under it keeps to the bottom.
const ui::WindowDesign& AutorunPageDesign();
inline constexpr int kAutorunPageHeight = 295;
// The controls that keep to the page's bottom: those designed at or below this top.
inline constexpr int kAutorunAnchoredTop = 121;
void ArrangeAutorunPage(ui::PageArrangement& arrangement);
// The longest name the name fields take (of the page and of the add dialog).
inline constexpr int kAutorunNameMaxLength = 255;

class AutorunPageView {
 public:
  virtual ~AutorunPageView() = default;
  // The list changed: every item with its check mark, and the current item.
  virtual void ShowList(const AutorunListModel& list) = 0;
  // The detail fields and the counter.
  virtual void ShowDetails(const AutorunDetails& details) = 0;
  virtual void EnableApply(bool enabled) = 0;
  // Sizes the list's horizontal scroll range to its longest item.
  virtual void FitExtent() = 0;
  virtual intptr_t OwnerWindow() = 0;
};

enum class AutorunKey { kNone, kRemove, kAdd, kReload, kApply, kReset };
// On the list: Delete removes, the numeric keypad's plus adds, F5 reloads.
AutorunKey AutorunListKeyAction(int virtualKey);
// In a detail field: Enter applies, F5 resets.
AutorunKey AutorunFieldKeyAction(int virtualKey);

// The file chooser of the command-line browse buttons (the page's and the add dialog's): the
// chosen program, in double quotes when it holds a blank; empty when the user cancelled.
std::string ChooseAutorunProgram(Program& program, intptr_t owner, const std::string& commandLine);

class AutorunPage {
 public:
  AutorunPage(Program& program, AutorunManager& manager, AutorunPageView& view);

  // Reads every location again (Reload, and after the own entry changed).
  void Load();
  // The language changed: the places are named in the new one and the list is read again.
  void Relabel();
  // The user made another item current; nothing while the list is loading.
  void ItemClicked(int index);
  // The user changed an item's check mark: the entry moves at once (not while the list loads or
  // a language is applied).
  void CheckChanged(int index, bool checked);
  // Select all / Deselect all: every item of the other state moves, then the list is read again.
  void SetEveryCheck(bool checked);
  // A detail field changed; only the user's changes enable Apply.
  void DetailChanged();
  // A key in a detail field; true when it ran Apply or Reset.
  bool FieldKey(int virtualKey, const std::string& name, const std::string& commandLine);
  // Writes the fields into the current entry; true on success.
  bool Apply(const std::string& name, const std::string& commandLine);
  // Shows the stored details again, dropping the edits.
  void Reset();
  // Asks, then removes the current entry.
  void RemoveCurrent();
  // The command-line field's browse button: the field's new text (unchanged when cancelled).
  std::string BrowseCommandLine(const std::string& commandLine);
  // After the add dialog closed.
  void Added();

  const AutorunListModel& List() const { return manager_.List(); }

 private:
  void ShowAll();
  void ShowCurrentDetails();

  Program& program_;
  AutorunManager& manager_;
  AutorunPageView& view_;
};

}  // namespace nimbra
