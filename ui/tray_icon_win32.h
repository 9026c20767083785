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

  // Adds the icon when none is shown; the tip is cut to 63 characters. A failed add (no
  // notification area yet) is kept for AddAgain.
  bool AddTrayIcon(HWND window, HICON icon, const std::string& tip);
  // Adds the icon given to AddTrayIcon once more: after a failed add, and when the shell has
  // started again (its "TaskbarCreated" message) and lost every icon. True when it is shown.
  bool AddAgain();
  // A new tip for the icon, shown at once when the icon is.
  void SetTip(const std::string& tip);
  void RemoveTrayIcon();
  bool shown() const { return shown_; }
  // Whether AddTrayIcon was asked for: the icon is wanted, shown or not.
  bool wanted() const { return data_.hWnd != nullptr; }

  // The message the shell broadcasts to every top-level window when it has started again.
  static UINT TaskbarCreatedMessage();

 private:
  bool shown_ = false;
  NOTIFYICONDATAW data_{};
};

}  // namespace nimbra::win32
