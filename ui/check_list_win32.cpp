// The dialogs' check lists.
#include "ui/check_list_win32.h"

namespace nimbra::ui {

void ShowCheckListRows(HWND list, const std::vector<std::string>& texts,
                       const std::vector<bool>& checked) {
  if (static_cast<size_t>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) != texts.size()) {
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
      std::wstring text = win32::Wide(texts[i]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      item.pszText = &text[0];
      ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  for (size_t i = 0; i < checked.size(); ++i) {
    LVITEMW state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(checked[i] ? 2 : 1);
    ::SendMessageW(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
  }
}

bool CheckMarkTurned(const NMLISTVIEW& change, int* row, bool* checked) {
  if (change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return false;
  const UINT was = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
  if (was == now || now == 0 || was == 0) return false;
  *row = change.iItem;
  *checked = now == INDEXTOSTATEIMAGEMASK(2);
  return true;
}

}  // namespace nimbra::ui
