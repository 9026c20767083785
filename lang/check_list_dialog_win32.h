// The base of the keep-list dialogs: a check list of a model's items with Select all, Deselect
// all, OK, Cancel and Help. The buttons, the close box and the user's marks and current row in
// the list go to the model; the window that derives only shows the model's items and texts.
#pragma once

#include <vector>

#include "lang/localised_dialog_win32.h"
#include "ui/check_list_dialog.h"
#include "ui/check_list_win32.h"

namespace nimbra {

class CheckListDialog : public LocalisedDialog {
 protected:
  // `listName` is the design's check list; `helpTopic` the help page of the Help button.
  CheckListDialog(Program& program, const ui::WindowDesign& design, const char* listName,
                  const char* helpTopic)
      : LocalisedDialog(program, design), listName_(listName), helpTopic_(helpTopic) {}

  // The model the derived window owns; asked for once the controls exist.
  virtual ui::CheckListDialogModel& model() = 0;

  // Shows the model's items as `rows` with `current` the current one (none when negative). The
  // same rows again (a mark changed) only get their marks, so the list keeps its place; what the
  // list reports meanwhile is none of the user's doing and does not reach the model.
  void ShowRows(const std::vector<ui::CheckListRow>& rows, int current);
  static ui::CheckMark MarkOf(bool checked) {
    return checked ? ui::CheckMark::kChecked : ui::CheckMark::kUnchecked;
  }

 private:
  void OnBuilt() override;
  void OnCloseAsked() override { model().Cancel(); }
  bool Notify(const NMHDR& header, LRESULT* result) override;

  const char* listName_;
  const char* helpTopic_;
  bool filling_ = false;
};

}  // namespace nimbra
