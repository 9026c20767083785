// The base of the program's own windows and controls: one window class whose procedure hands
// every message to the object's OnMessage.
#pragma once

#include "app/windows_support_win32.h"

namespace nimbra::ui {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }
  // A child window of `parent` at x, y with the given client size.
  bool CreateChild(HWND parent, int x, int y, int width, int height,
                   DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0);
  // A top-level window with an outer size.
  bool CreateTopLevel(const wchar_t* title, DWORD style, int x, int y, int width, int height);
  // A top-level window owned by `owner` (it stays above it and goes with it), outer size.
  bool CreateOwned(HWND owner, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
                   int width, int height);
  void Destroy();

  int ClientWidth() const;
  int ClientHeight() const;
  // Moves and sizes the window within its parent.
  void Place(int x, int y, int width, int height);

 protected:
  // Every message of the window; the default is the system's default handling.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
  // Called once the window exists.
  virtual void OnCreated() {}

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
              int width, int height);

  HWND hwnd_ = nullptr;
};

inline bool IsButtonUp(UINT message) {
  return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}
// Gives the mouse capture back when `window` holds it.
inline void ReleaseCaptureOf(HWND window) {
  if (::GetCapture() == window) ::ReleaseCapture();
}

// The signed mouse position of a mouse message (captured positions may lie outside).
inline POINT MousePosition(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace nimbra::ui
