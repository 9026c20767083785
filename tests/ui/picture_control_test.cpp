// A picture with a transparent colour on a test window: what shows through it.
#include "tests/ui/ui_test_support_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra::test {
namespace {

// Shows a bitmap filled with nothing but the mask colour, so whatever is read back comes from
// beneath the picture: the named under colour, or the system's button face when none is named.
TEST(PictureControlTest, TheMaskShowsTheColourItLiesOnWhenOneIsNamed) {
  constexpr COLORREF kMask = RGB(255, 0, 0);
  constexpr COLORREF kFrame = RGB(250, 240, 160);
  HostWindow host(100, 100);
  win32::ScopedWindowDc screen(host.hwnd());
  // A picture of nothing but the mask colour.
  win32::ScopedGdiObject bitmap(::CreateCompatibleBitmap(screen.get(), 20, 20));
  {
    HDC dc = ::CreateCompatibleDC(screen.get());
    // The old object is selected back before the DC goes, because a bitmap can be selected into
    // only one DC at a time and the control needs it next.
    const HGDIOBJ previous = ::SelectObject(dc, bitmap.get());
    win32::ScopedGdiObject red(::CreateSolidBrush(kMask));
    RECT all{0, 0, 20, 20};
    ::FillRect(dc, &all, static_cast<HBRUSH>(red.get()));
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
  }
  for (const bool named : {false, true}) {
    ui::PictureControl picture;
    picture.SetBitmap(static_cast<HBITMAP>(bitmap.get()));
    picture.SetMaskColour(kMask);
    if (named) picture.SetUnderColour(kFrame);
    picture.CreateChild(host.hwnd(), 10, 10, 20, 20);
    ::RedrawWindow(host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // RedrawWindow only marks the area here, so the paint messages have to be handled before the
    // pixel is read.
    Pump(100);
    const COLORREF shown = PixelOf(picture.hwnd(), 5, 5);
    EXPECT_NE(kMask, shown);
    if (named) {
      EXPECT_EQ(kFrame, shown);
    } else {
      EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), shown);
    }
  }
}

}  // namespace
}  // namespace nimbra::test
