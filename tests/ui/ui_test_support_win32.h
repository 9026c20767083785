// Shared by the controls' tests: a visible host window, mouse and key messages, pixels read back
// and message pumping.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/windows_support_win32.h"
#include "tests/ravlin/ravlin_test_support_win32.h"
#include "ui/window_base_win32.h"

namespace nimbra::test {

// Whether ravlin's classes could be made creatable (set by the test program's main).
bool RavlinAvailable();
// Where the gallery is saved ("" for nowhere).
const std::wstring& GalleryPath();

// The one visible top-level window of the test program: making and ending top-level windows
// is slow under Wine, child windows are not.
inline HWND Stage() {
  static ui::Window stage;
  if (stage.hwnd() == nullptr) {
    stage.CreateTopLevel(L"ui test", WS_POPUP | WS_VISIBLE, 0, 0, 700, 520);
    ::UpdateWindow(stage.hwnd());
  }
  return stage.hwnd();
}

// A plain visible window at the top left of the stage that hosts the controls under test.
class HostWindow : public ui::Window {
 public:
  explicit HostWindow(int width = 400, int height = 300) {
    CreateChild(Stage(), 0, 0, width, height, WS_CHILD | WS_VISIBLE);
    ::SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::UpdateWindow(hwnd());
  }
};

inline LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

inline void MouseMove(HWND window, int x, int y, WPARAM keys = 0) {
  ::SendMessageW(window, WM_MOUSEMOVE, keys, At(x, y));
}
inline void LeftDown(HWND window, int x, int y) {
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
}
inline void LeftUp(HWND window, int x, int y) { ::SendMessageW(window, WM_LBUTTONUP, 0, At(x, y)); }

// The pixel of a window's surface.
inline COLORREF PixelOf(HWND window, int x, int y) {
  win32::ScopedWindowDc dc(window);
  return ::GetPixel(dc.get(), x, y);
}

inline void Pump(DWORD milliseconds, const std::function<bool()>& done = nullptr) {
  PumpMessages(milliseconds, done);
}

// Counts the pixels of `colour` in a rectangle of a device context.
inline int CountPixels(HDC dc, const RECT& rect, COLORREF colour) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) count += ::GetPixel(dc, x, y) == colour ? 1 : 0;
  }
  return count;
}

// Saves what a window shows as a 24-bit BMP file; false when it cannot be written.
bool SaveWindowBitmap(HWND window, const std::wstring& path);

}  // namespace nimbra::test
