// What a check-list dialog's model answers to: the user's marks in its list, the list's current
// row, Select all, Deselect all, OK and Cancel. The keep-list dialogs' windows forward to it
// through one base, so each window only shows its own model's items.
#pragma once

namespace nimbra::ui {

class CheckListDialogModel {
 public:
  virtual ~CheckListDialogModel() = default;

  // The dialog's controls exist: fill them.
  virtual void Open() = 0;
  // The user checked or unchecked an item.
  virtual void SetChecked(int index, bool checked) = 0;
  // The current item changed; a dialog that shows nothing of its current item has nothing to do.
  virtual void SelectItem(int index) { static_cast<void>(index); }
  virtual void SelectAll() = 0;
  virtual void DeselectAll() = 0;
  virtual void Ok() = 0;
  // Cancel, and every other way of closing.
  virtual void Cancel() = 0;
};

}  // namespace nimbra::ui
