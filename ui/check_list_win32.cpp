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

namespace {

// The marks and the current row of rows that show, redrawn once at the end.
void ShowMarks(HWND list, const std::vector<CheckListRow>& rows, int current, bool ensureVisible) {
  for (size_t i = 0; i < rows.size(); ++i) SetCheckMark(list, static_cast<int>(i), rows[i].mark);
  if (current >= 0 && static_cast<size_t>(current) < rows.size()) {
    SelectCheckListRow(list, current);
    if (ensureVisible) ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current), FALSE);
  }
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

void FillCheckList(HWND list, const std::vector<CheckListRow>& rows, int current) {
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (const CheckListRow& row : rows) AppendCheckListRow(list, row);
  ShowMarks(list, rows, current, true);
}

int AppendCheckListRow(HWND list, const CheckListRow& row) {
  std::wstring text = win32::Wide(row.text);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = &text[0];
  item.lParam = row.data;
  const int index =
      static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (index >= 0) SetCheckMark(list, index, row.mark);
  return index;
}

void UpdateCheckMarks(HWND list, const std::vector<CheckListRow>& rows, int current) {
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ShowMarks(list, rows, current, false);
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
