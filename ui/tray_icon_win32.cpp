// The program's one notification-area icon.
#include "ui/tray_icon_win32.h"

#include <algorithm>

namespace nimbra::win32 {

bool TrayIcon::AddTrayIcon(HWND window, HICON icon, const std::string& tip) {
  // A second call leaves the present icon and its tip as they are; remove the icon first to change
  // them.
  if (shown_) return true;
  data_ = NOTIFYICONDATAW{};
  data_.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data_.hWnd = window;
  data_.uID = 0;
  data_.uFlags = NIF_ICON | NIF_MESSAGE;
  data_.uCallbackMessage = WM_MOUSEMOVE;
  data_.hIcon = icon;
  if (!tip.empty()) {
    const std::wstring wide = Wide(tip).substr(0, 63);
    std::copy(wide.begin(), wide.end(), data_.szTip);
    data_.szTip[wide.size()] = L'\0';
    data_.uFlags |= NIF_TIP;
  }
  // data_ is kept because the removal must name the same window and id. When the shell refuses,
  // shown_ stays false and a later call tries again.
  shown_ = ::Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
  return shown_;
}

void TrayIcon::RemoveTrayIcon() {
  if (!shown_) return;
  ::Shell_NotifyIconW(NIM_DELETE, &data_);
  shown_ = false;
}

}  // namespace nimbra::win32
