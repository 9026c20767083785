// The program's one notification-area icon.
#pragma once

#include <string>

#include "app/windows_support_win32.h"

namespace nimbra::win32 {

// Mouse actions on the icon arrive at the owner as WM_MOUSEMOVE messages whose horizontal
// coordinate carries the mouse message number.
class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { RemoveTrayIcon(); }

  // Adds the icon when none is shown; the tip is cut to 63 characters.
  bool AddTrayIcon(HWND window, HICON icon, const std::string& tip);
  void RemoveTrayIcon();
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
  NOTIFYICONDATAW data_{};
};

}  // namespace nimbra::win32
