// The base of the program's own windows: one window class and message dispatch to the object.
#include "ui/window_base_win32.h"

namespace nimbra::ui {
namespace {

constexpr const wchar_t* kClassName = L"NimbraWindow";

}  // namespace

Window::~Window() { Destroy(); }

// The link from the window to the object is cut before DestroyWindow, so the messages sent during
// destruction go to the default procedure and not to an object that may be half destroyed. The
// local copy is needed because hwnd_ is already null by then. A second call does nothing.
void Window::Destroy() {
  if (hwnd_ != nullptr) {
    const HWND window = hwnd_;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    ::DestroyWindow(window);
  }
}

bool Window::Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
                    int width, int height) {
  // Registration runs once, at the first window, and its result is kept: if it fails, every later
  // Create returns false. A class that already exists counts as success.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Window::Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // The system expects a colour index plus one when a class brush is given as a colour.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  // An object holds one window at a time; call Destroy before creating another.
  if (hwnd_ != nullptr || !registered) return false;
  // The procedure finds the object through the creation parameter (WM_NCCREATE).
  const HWND window =
      ::CreateWindowExW(exStyle, kClassName, title, style, x, y, width, height, parent, nullptr,
                        ::GetModuleHandleW(nullptr), this);
  if (window == nullptr) return false;
  // hwnd_ was already set by Procedure during CreateWindowExW, so OnMessage sees the creation
  // messages before OnCreated runs.
  OnCreated();
  return true;
}

bool Window::CreateChild(HWND parent, int x, int y, int width, int height, DWORD style,
                         DWORD exStyle) {
  return Create(parent, L"", style | WS_CHILD, exStyle, x, y, width, height);
}

bool Window::CreateTopLevel(const wchar_t* title, DWORD style, int x, int y, int width,
                            int height) {
  return Create(nullptr, title, style, 0, x, y, width, height);
}

bool Window::CreateOwned(HWND owner, const wchar_t* title, DWORD style, DWORD exStyle, int x,
                         int y, int width, int height) {
  // The system treats the parent handle as an owner only for a window without WS_CHILD, so that
  // bit is taken out of whatever style is passed.
  return Create(owner, title, style & ~static_cast<DWORD>(WS_CHILD), exStyle, x, y, width, height);
}

int Window::ClientWidth() const {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  return r.right - r.left;
}

int Window::ClientHeight() const {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  return r.bottom - r.top;
}

// Keeps the stacking order and does not activate the window, so a layout pass does not move the
// focus.
void Window::Place(int x, int y, int width, int height) {
  ::SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Default(message, wParam, lParam);
}

LRESULT Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // From this message on the window knows its object. hwnd_ is set here because handlers use it,
  // through Default for one, before CreateWindowExW has returned.
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* owner = static_cast<Window*>(created->lpCreateParams);
    owner->hwnd_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE or after Destroy has cut the link have no object and get
  // the default handling.
  if (self == nullptr || self->hwnd_ != window) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  // The last message of a window, which also comes when the parent takes its children down. hwnd_
  // is cleared only after OnMessage, because Default still needs it; afterwards Destroy finds
  // nothing left to do.
  if (message == WM_NCDESTROY) {
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    self->hwnd_ = nullptr;
    return result;
  }
  return self->OnMessage(message, wParam, lParam);
}

}  // namespace nimbra::ui
