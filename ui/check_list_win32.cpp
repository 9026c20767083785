// The check-box list of the pages and dialogs.
#include "ui/check_list_win32.h"

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {

void SetCheckMark(HWND list, int row, CheckMark mark) {
  LVITEMW state{};
  state.stateMask = LVIS_STATEIMAGEMASK;
  state.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(mark));
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
}

void SelectCheckListRow(HWND list, int row) {
  LVITEMW focus{};
  focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  focus.state = LVIS_FOCUSED | LVIS_SELECTED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&focus));
}

void FillCheckList(HWND list, const std::vector<CheckListRow>& rows, int current) {
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    std::wstring text = win32::Wide(rows[i].text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = &text[0];
    item.lParam = rows[i].data;
    ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SetCheckMark(list, static_cast<int>(i), rows[i].mark);
  }
  if (current >= 0 && static_cast<size_t>(current) < rows.size()) {
    SelectCheckListRow(list, current);
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current), FALSE);
  }
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

void AddMixedCheckMark(HWND list) {
  const auto images = reinterpret_cast<HIMAGELIST>(
      ::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_STATE, 0));
  if (images == nullptr || ::ImageList_GetImageCount(images) != 2) return;
  int width = 0;
  int height = 0;
  ::ImageList_GetIconSize(images, &width, &height);
  HDC screen = ::GetDC(nullptr);
  ScopedDc dc(::CreateCompatibleDC(screen));
  win32::ScopedGdiObject picture(::CreateCompatibleBitmap(screen, width, height));
  ::ReleaseDC(nullptr, screen);
  {
    ScopedSelection selected(dc.get(), picture.get());
    RECT whole{0, 0, width, height};
    FillSolid(dc.get(), whole, ::GetSysColor(COLOR_WINDOW));
    // Drawn as the list draws its own two: a flat box a little inside the picture.
    RECT box{2, 2, width - 2, height - 2};
    ::DrawFrameControl(dc.get(), &box, DFC_BUTTON,
                       DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT | DFCS_MONO);
  }
  ::ImageList_Add(images, static_cast<HBITMAP>(picture.get()), nullptr);
}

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
    SetCheckMark(list, static_cast<int>(i), checked[i] ? CheckMark::kChecked : CheckMark::kUnchecked);
  }
}

bool CheckMarkTurned(const NMLISTVIEW& change, int* row, bool* checked) {
  if (change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return false;
  const UINT was = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
  if (was == now || now == 0 || was == 0) return false;
  *row = change.iItem;
  *checked = now == INDEXTOSTATEIMAGEMASK(static_cast<UINT>(CheckMark::kChecked));
  return true;
}

}  // namespace nimbra::ui
