// The "Scripts" page on screen: the script list with its check marks, the buttons beside and
// under it, the current script's details with their copy menu, and the list's keys. The editor
// opens over the main window from New and Edit.
#pragma once

#include "app/program.h"
#include "scripts/script_page.h"
#include "ui/message_hook_win32.h"
#include "ui/page_win32.h"

namespace nimbra {

class ScriptsPage : public ui::PageWindow, private ScriptPageView {
 public:
  explicit ScriptsPage(Program& program);
  // The list is filled and the current script's details shown at the page's first visit.
  void InitOnce() override;
  // The counter of selected scripts is composed from the language's text.
  void LanguageChanged() override { page_.ShowScriptDetails(); }
  bool Notify(const NMHDR& header, LRESULT* result) override;

 protected:
  void OnBuilt() override;
  void Arrange(ui::PageArrangement& arrangement, bool horizontal, bool vertical) override;

 private:
  // ScriptPageView
  void ShowList(const std::vector<ScriptListItem>& items, int current) override;
  void ShowDetails(const ScriptHeader& header) override;
  void ShowSelectionStatus(const std::string& text) override;

  void Act(ScriptListKey action);
  void Edit(const std::string& name, int index);
  void SelectAll(bool checked);
  void OfferCopy(int detail);
  // The list's single column is as wide as its longest name, and never narrower than the list.
  void FitColumn();
  // Leaving the bottom anchoring: the controls it moved go back to their design places.
  void RestoreDesignTops();
  HWND List() { return built().Handle("lbScripts"); }

  Program& program_;
  ScriptPage page_;
  ui::MessageHook listHook_;
  bool filling_ = false;  // the list is being filled, not clicked
  bool anchored_ = false;
};

}  // namespace nimbra
