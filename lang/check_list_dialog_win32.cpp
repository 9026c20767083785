// The keep-list dialogs' base: buttons and list notifications handed to the model.
#include "lang/check_list_dialog_win32.h"

#include "lang/help.h"

namespace nimbra {

// Connects each button to the model or the help page, then opens the model last, when all handlers
// are in place. The user's marks and focus moves reach the model through Notify, the model's rows
// reach the list through ShowRows, and filling_ keeps the second from setting off the first.
void CheckListDialog::OnBuilt() {
  Prepare(program_.values.palette.HeaderColour);
  OnClick("fbOK", -1, [this] { model().Ok(); });
  OnClick("fbCancel", -1, [this] { model().Cancel(); });
  OnClick("fbSelAll", -1, [this] { model().SelectAll(); });
  OnClick("fbDeselect", -1, [this] { model().DeselectAll(); });
  OnClick("fbHelp", -1, [this] { ShowHelp(program_, helpTopic_); });
  model().Open();
}

bool CheckListDialog::Notify(const NMHDR& header, LRESULT* result) {
  if (header.hwndFrom != built().Handle(listName_) || header.code != LVN_ITEMCHANGED) {
    return false;
  }
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  *result = 0;
  // An iItem of -1 speaks for the whole list, so there is no row to pass on.
  if (filling_ || change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return true;
  int row = 0;
  bool checked = false;
  if (ui::CheckMarkTurned(change, &row, &checked)) model().SetChecked(row, checked);
  // Only gaining the focus selects; a row that already had it is not selected again.
  if ((change.uNewState & LVIS_FOCUSED) != 0 && (change.uOldState & LVIS_FOCUSED) == 0) {
    model().SelectItem(change.iItem);
  }
  return true;
}

void CheckListDialog::ShowRows(const std::vector<ui::CheckListRow>& rows, int current) {
  HWND list = built().Handle(listName_);
  if (list == nullptr) return;
  filling_ = true;
  if (static_cast<size_t>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) == rows.size()) {
    ui::UpdateCheckMarks(list, rows, current);
  } else {
    ui::FillCheckList(list, rows, current);
  }
  filling_ = false;
}

}  // namespace nimbra
