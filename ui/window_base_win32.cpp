// The base of the program's own windows: one window class and message dispatch to the object.
#include "ui/window_base_win32.h"

#include <algorithm>
#include <string_view>

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {
namespace {

constexpr const wchar_t* kClassName = L"NimbraWindow";

}  // namespace

Window::~Window() {
  Destroy();
  for (DrawnPart* part : parts_) part->host_ = nullptr;
}

Window* Window::Of(HWND window) {
  wchar_t name[32] = {};
  if (window == nullptr || ::GetClassNameW(window, name, 32) == 0 ||
      std::wstring_view(name) != kClassName) {
    return nullptr;
  }
  auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  return self != nullptr && self->hwnd_ == window ? self : nullptr;
}

void Window::PaintParts(HRGN dirty) {
  RECT box{};
  if (::GetRgnBox(dirty, &box) == NULLREGION) return;
  win32::ScopedWindowDc dc(hwnd_);
  ::SelectClipRgn(dc.get(), dirty);
  for (DrawnPart* part : parts_) {
    RECT overlap{};
    if (!part->shown_ || !::IntersectRect(&overlap, &part->rect_, &box)) continue;
    const int saved = ::SaveDC(dc.get());
    ::IntersectClipRect(dc.get(), part->rect_.left, part->rect_.top, part->rect_.right,
                        part->rect_.bottom);
    ::SetViewportOrgEx(dc.get(), part->rect_.left, part->rect_.top, nullptr);
    part->PaintPart(dc.get());
    ::RestoreDC(dc.get(), saved);
  }
}

bool Window::PartMouse(UINT message, LPARAM lParam) {
  const POINT at = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                    message == WM_MBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  if (!down && !up) return false;
  DrawnPart* part = up ? pressed_ : nullptr;
  if (down) {
    // The part drawn last lies on top.
    for (auto it = parts_.rbegin(); it != parts_.rend() && part == nullptr; ++it) {
      if ((*it)->shown_ && ::PtInRect(&(*it)->rect_, at)) part = *it;
    }
  }
  if (part == nullptr) return false;
  const POINT inside{at.x - part->rect_.left, at.y - part->rect_.top};
  // The capture is settled before the part hears the button: what it does then (a menu, a
  // dialog, closing the window) must find the mouse free and this window's state consistent.
  const HWND self = hwnd_;
  if (up) {
    pressed_ = nullptr;
    ReleaseCaptureOf(self);
    return part->PartMouse(message, inside);
  }
  pressed_ = part;
  ::SetCapture(self);
  if (part->PartMouse(message, inside)) return true;
  if (::IsWindow(self) && pressed_ == part) {
    pressed_ = nullptr;
    ReleaseCaptureOf(self);
  }
  return false;
}

DrawnPart::~DrawnPart() { LeaveHost(); }

void DrawnPart::LeaveHost() {
  if (host_ == nullptr) return;
  InvalidatePart(false);
  auto& parts = host_->parts_;
  parts.erase(std::remove(parts.begin(), parts.end(), this), parts.end());
  if (host_->pressed_ == this) host_->pressed_ = nullptr;
  host_ = nullptr;
}

bool DrawnPart::JoinHost(HWND host, const RECT& rect) {
  Window* window = Window::Of(host);
  if (window == nullptr || host_ != nullptr) return false;
  host_ = window;
  rect_ = rect;
  window->parts_.push_back(this);
  InvalidatePart(false);
  return true;
}

HWND DrawnPart::host() const { return host_ == nullptr ? nullptr : host_->hwnd_; }

void DrawnPart::MovePart(const RECT& rect) {
  if (::EqualRect(&rect, &rect_)) return;
  InvalidatePart(false);
  rect_ = rect;
  InvalidatePart(false);
}

void DrawnPart::ShowPart(bool shown) {
  if (shown == shown_) return;
  shown_ = true;
  InvalidatePart(false);
  shown_ = shown;
}

void DrawnPart::InvalidatePart(bool now) const {
  if (host_ == nullptr || host_->hwnd_ == nullptr || !shown_) return;
  // With the background: a part may leave what lay under it uncovered.
  ::InvalidateRect(host_->hwnd_, &rect_, TRUE);
  if (now) ::UpdateWindow(host_->hwnd_);
}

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
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* owner = static_cast<Window*>(created->lpCreateParams);
    owner->hwnd_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->hwnd_ != window) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    self->hwnd_ = nullptr;
    return result;
  }
  if (self->parts_.empty()) return self->OnMessage(message, wParam, lParam);
  if (message == WM_PAINT) {
    // The window's own painting validates what it paints: the parts take the region first.
    win32::ScopedGdiObject dirty(::CreateRectRgn(0, 0, 0, 0));
    const bool any = ::GetUpdateRgn(window, static_cast<HRGN>(dirty.get()), FALSE) > NULLREGION;
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    if (any && self->hwnd_ == window) self->PaintParts(static_cast<HRGN>(dirty.get()));
    return result;
  }
  if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != window) {
    self->pressed_ = nullptr;
  }
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && self->PartMouse(message, lParam)) {
    return 0;
  }
  return self->OnMessage(message, wParam, lParam);
}

}  // namespace nimbra::ui
