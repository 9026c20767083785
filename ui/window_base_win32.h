// The base of the program's own windows and controls: one window class whose procedure hands
// every message to the object's OnMessage.
#pragma once

#include <vector>

#include "app/windows_support_win32.h"

namespace nimbra::ui {

class DrawnPart;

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

  // The program's own window behind a handle; null for any other window.
  static Window* Of(HWND window);
  // The parts drawn in this window, in the order they were added (the later over the earlier).
  const std::vector<DrawnPart*>& parts() const { return parts_; }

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

  friend class DrawnPart;
  // After the window's own painting: the parts inside what was to be painted.
  void PaintParts(HRGN dirty);
  // A mouse button on a part that takes the mouse; true when one took it.
  bool PartMouse(UINT message, LPARAM lParam);

  HWND hwnd_ = nullptr;
  std::vector<DrawnPart*> parts_;
  DrawnPart* pressed_ = nullptr;  // holds the mouse capture from its press to the release
};

// A control that only shows something (a label, a header, a line, a picture) drawn by the window
// it lies in rather than as a window of its own: it keeps its rectangle in its host's client
// pixels, and the host paints it after its own background and drawing, clipped to that
// rectangle and under every child window. A window costs the system far more than a rectangle.
class DrawnPart {
 public:
  DrawnPart() = default;
  DrawnPart(const DrawnPart&) = delete;
  DrawnPart& operator=(const DrawnPart&) = delete;
  virtual ~DrawnPart();

  // Joins the program's window `host` at `rect`; false when the host is not one of them.
  bool JoinHost(HWND host, const RECT& rect);
  // No longer drawn by the host (the control becomes a window of its own, say).
  void LeaveHost();
  HWND host() const;
  bool drawn() const { return host_ != nullptr; }
  const RECT& rect() const { return rect_; }
  int PartWidth() const { return rect_.right - rect_.left; }
  int PartHeight() const { return rect_.bottom - rect_.top; }
  // Moves within the host; the old and the new place are drawn again.
  void MovePart(const RECT& rect);
  void ShowPart(bool shown);
  bool shown() const { return shown_; }
  // Has the host draw the part again, at once when `now`.
  void InvalidatePart(bool now) const;

 protected:
  // Draws with the origin at the part's top left and the clip on its rectangle.
  virtual void PaintPart(HDC dc) = 0;
  // A mouse button message at `at` (part pixels; captured releases may lie outside); true when
  // the part takes the mouse. Parts that take none let it through to the host.
  virtual bool PartMouse(UINT, POINT) { return false; }

 private:
  friend class Window;
  Window* host_ = nullptr;
  RECT rect_{};
  bool shown_ = true;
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
