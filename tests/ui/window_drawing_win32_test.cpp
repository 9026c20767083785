// Window placement, opacity, list-box extents and transparent copies on real windows and bitmaps.
#include "ui/window_drawing_win32.h"

#include <gtest/gtest.h>

namespace nimbra::win32 {
namespace {

// A 32-bit top-down bitmap in a memory device context, with direct access to its pixels.
class Surface {
 public:
  Surface(int width, int height) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top one and y * width_ + x
    // addresses the pixel that GDI calls (x, y).
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding to a four-byte boundary, so width_ alone serves as the row
    // stride.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels_ = static_cast<uint32_t*>(bits);
    dc_ = ::CreateCompatibleDC(nullptr);
    // The bitmap selected before is kept because a bitmap cannot be deleted while it is selected
    // into a device context.
    previous_ = ::SelectObject(dc_, bitmap_.get());
  }
  // This body runs before the members are destroyed, so bitmap_ is already out of the device
  // context when its own destructor runs.
  ~Surface() {
    ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Pixels are 0x00RRGGBB in a DIB; COLORREF is 0x00BBGGRR.
  void Set(int x, int y, COLORREF c) {
    ::GdiFlush();
    // RGB(200, 10, 20) is stored as 0x00C80A14: red moves up to bits 16 to 23 and blue takes the
    // low byte.
    pixels_[y * width_ + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  COLORREF Get(int x, int y) {
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before this direct read or the pixel
    // could still hold its old value.
    const uint32_t p = pixels_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int width_;
  ScopedGdiObject bitmap_;
  uint32_t* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST(WindowDrawing, DrawTransparentKeepsTheDestinationUnderTheKeyColour) {
  const COLORREF key = RGB(255, 0, 255);
  Surface source(3, 1);
  source.Set(0, 0, key);
  source.Set(1, 0, RGB(200, 10, 20));
  source.Set(2, 0, key);
  Surface dest(4, 1);
  for (int x = 0; x < 4; ++x) dest.Set(x, 0, RGB(0, 0, 255));
  // The three source pixels land on x = 1 to 3. The key-coloured ones at either end leave 1 and 3
  // blue, and only x = 2 changes.
  DrawTransparent(dest.dc(), 1, 0, 3, 1, source.dc(), 0, 0, key);
  EXPECT_EQ(RGB(0, 0, 255), dest.Get(0, 0));  // outside the copied rectangle
  EXPECT_EQ(RGB(0, 0, 255), dest.Get(1, 0));
  EXPECT_EQ(RGB(200, 10, 20), dest.Get(2, 0));
  EXPECT_EQ(RGB(0, 0, 255), dest.Get(3, 0));
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ::CreateWindowExW(0, L"STATIC", L"t", WS_POPUP, 10, 20, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    // A fatal failure in SetUp keeps the test body from running with a null window.
    ASSERT_NE(nullptr, window_);
  }
  // Destroying the window also destroys its children, which is why the list box test does not
  // clean up its own control.
  void TearDown() override { ::DestroyWindow(window_); }
  HWND window_ = nullptr;
};

TEST_F(WindowTest, CentreOverTheDesktop) {
  CentreOver(nullptr, window_);
  RECT desktop{};
  RECT placed{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  ::GetWindowRect(window_, &placed);
  // The 100 and 50 are half the size given in SetUp. On a desktop of 1920 by 1080 the window lands
  // at (860, 490).
  EXPECT_EQ((desktop.right - desktop.left) / 2 - 100, placed.left);
  EXPECT_EQ((desktop.bottom - desktop.top) / 2 - 50, placed.top);
  EXPECT_EQ(200, placed.right - placed.left);
}

TEST_F(WindowTest, OpacityMakesTheWindowLayered) {
  ASSERT_TRUE(SetWindowOpacity(window_, 64));
  EXPECT_TRUE(::GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(window_, nullptr, &alpha, &flags));
  EXPECT_EQ(64, alpha);
  EXPECT_TRUE(flags & LWA_ALPHA);
}

TEST_F(WindowTest, ListBoxExtentFitsTheWidestItem) {
  HWND list = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_HSCROLL, 0, 0, 50, 50, window_,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, list);
  const int empty = ListBoxFitExtent(list, 4, nullptr);
  EXPECT_EQ(6, empty);
  ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"short"));
  ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a much longer item text"));
  const int fitted = ListBoxFitExtent(list, 4, nullptr);
  // The wide item must add more than the list's own width of 50 to the extent of the empty list.
  EXPECT_GT(fitted, 6 + 50);
  EXPECT_EQ(fitted, ::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
}

}  // namespace
}  // namespace nimbra::win32
