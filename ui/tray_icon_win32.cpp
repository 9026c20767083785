// The program's one notification-area icon.
#include "ui/tray_icon_win32.h"

#include <algorithm>

namespace nimbra::win32 {

bool TrayIcon::AddTrayIcon(HWND window, HICON icon, const std::string& tip) {
  if (shown_) return true;
  data_ = NOTIFYICONDATAW{};
  data_.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data_.hWnd = window;
  data_.uID = 0;
  data_.uFlags = NIF_ICON | NIF_MESSAGE;
  data_.uCallbackMessage = WM_MOUSEMOVE;
  data_.hIcon = icon;
  SetTip(tip);
  return AddAgain();
}

bool TrayIcon::AddAgain() {
  if (data_.hWnd == nullptr) return false;
  shown_ = ::Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
  // A shell that kept the icon refuses to add it twice: it is there, so it takes the change.
  if (!shown_) shown_ = ::Shell_NotifyIconW(NIM_MODIFY, &data_) != FALSE;
  return shown_;
}

void TrayIcon::SetTip(const std::string& tip) {
  const std::wstring wide = Wide(tip).substr(0, 63);
  std::fill(std::begin(data_.szTip), std::end(data_.szTip), L'\0');
  std::copy(wide.begin(), wide.end(), data_.szTip);
  if (wide.empty()) {
    data_.uFlags &= ~static_cast<UINT>(NIF_TIP);
  } else {
    data_.uFlags |= NIF_TIP;
  }
  if (shown_) ::Shell_NotifyIconW(NIM_MODIFY, &data_);
}

void TrayIcon::RemoveTrayIcon() {
  if (!shown_) return;
  ::Shell_NotifyIconW(NIM_DELETE, &data_);
  shown_ = false;
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace nimbra::win32
