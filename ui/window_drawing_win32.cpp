// Window placement, opacity, list-box extents and transparent picture copies.
#include "ui/window_drawing_win32.h"

#include <algorithm>
#include <vector>

namespace nimbra::win32 {
namespace {

// A memory device context, deleted with the scope; the selected object is put back first.
class ScopedMemoryDc {
 public:
  ScopedMemoryDc(HDC like, HGDIOBJ object) : dc_(::CreateCompatibleDC(like)) {
    previous_ = ::SelectObject(dc_, object);
  }
  ScopedMemoryDc(const ScopedMemoryDc&) = delete;
  ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;
  ~ScopedMemoryDc() {
    ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

void CentreOver(HWND target, HWND form) {
  RECT outer{};
  RECT inner{};
  ::GetWindowRect(target ? target : ::GetDesktopWindow(), &outer);
  ::GetWindowRect(form, &inner);
  const int width = inner.right - inner.left;
  const int height = inner.bottom - inner.top;
  const int left = (outer.left + outer.right) / 2 - width / 2;
  const int top = (outer.top + outer.bottom) / 2 - height / 2;
  ::SetWindowPos(form, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool SetWindowOpacity(HWND window, int alpha) {
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
  ::SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
  const BYTE level = static_cast<BYTE>(std::clamp(alpha, 0, 255));
  return ::SetLayeredWindowAttributes(window, 0, level, LWA_ALPHA) != FALSE;
}

int ListBoxFitExtent(HWND listBox, int extra, HDC dc) {
  HWND owner = ::GetParent(listBox);
  ScopedWindowDc ownerDc(dc ? nullptr : owner);
  HDC measuring = dc ? dc : ownerDc.get();
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(listBox, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font ? ::SelectObject(measuring, font) : nullptr;
  int widest = 0;
  const LRESULT count = ::SendMessageW(listBox, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length <= 0) continue;
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
    ::SendMessageW(listBox, LB_GETTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(text.data()));
    SIZE size{};
    ::GetTextExtentPoint32W(measuring, text.data(), static_cast<int>(length), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  if (previous) ::SelectObject(measuring, previous);
  // A list of check boxes draws a box before each item.
  const LONG_PTR style = ::GetWindowLongPtrW(listBox, GWL_STYLE);
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) widest += 15;
  const int extent = extra + widest + 2;
  ::SendMessageW(listBox, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
  return extent;
}

void DrawTransparent(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                     int sourceY, COLORREF transparent) {
  // A monochrome mask: 1 where the source has the transparent colour.
  ScopedGdiObject maskBitmap(::CreateBitmap(width, height, 1, 1, nullptr));
  ScopedGdiObject imageBitmap(::CreateCompatibleBitmap(dest, width, height));
  ScopedGdiObject backBitmap(::CreateCompatibleBitmap(dest, width, height));
  ScopedMemoryDc mask(dest, maskBitmap.get());
  ScopedMemoryDc image(dest, imageBitmap.get());
  ScopedMemoryDc back(dest, backBitmap.get());

  ::BitBlt(image.get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
  const COLORREF oldBack = ::SetBkColor(image.get(), transparent);
  ::BitBlt(mask.get(), 0, 0, width, height, image.get(), 0, 0, SRCCOPY);
  ::SetBkColor(image.get(), oldBack);

  // A monochrome source turns into the target's background colour where it is 1 and its text
  // colour where it is 0: white and black here, so the mask reads "1 = transparent".
  for (HDC target : {image.get(), back.get()}) {
    ::SetBkColor(target, RGB(255, 255, 255));
    ::SetTextColor(target, RGB(0, 0, 0));
  }
  // Black out the transparent pixels of the picture, black out the opaque ones of a copy of the
  // destination, then combine the two.
  ::BitBlt(image.get(), 0, 0, width, height, mask.get(), 0, 0, 0x00220326 /* DSna */);
  ::BitBlt(back.get(), 0, 0, width, height, dest, x, y, SRCCOPY);
  ::BitBlt(back.get(), 0, 0, width, height, mask.get(), 0, 0, SRCAND);
  ::BitBlt(back.get(), 0, 0, width, height, image.get(), 0, 0, SRCPAINT);
  ::BitBlt(dest, x, y, width, height, back.get(), 0, 0, SRCCOPY);
}

void EraseWithParentBackground(HWND child, HDC dc) {
  HWND parent = ::GetParent(child);
  if (parent == nullptr) return;
  POINT origin{0, 0};
  ::MapWindowPoints(child, parent, &origin, 1);
  POINT previous{};
  ::OffsetWindowOrgEx(dc, origin.x, origin.y, &previous);
  ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ::SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace nimbra::win32
