// The off-screen surface: growing sizes, copies of pictures, empty surfaces.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/memory_dc_win32.h"

namespace nimbra::test {
namespace {

using ui::clsMemoryDC;

// A bitmap of one colour.
HBITMAP SolidBitmap(int width, int height, COLORREF colour) {
  HDC screen = ::GetDC(nullptr);
  // Based on the screen's context, since a bitmap compatible with the new memory context would be
  // monochrome.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ previous = ::SelectObject(dc, bitmap);
  win32::ScopedGdiObject brush(::CreateSolidBrush(colour));
  const RECT all{0, 0, width, height};
  ::FillRect(dc, &all, static_cast<HBRUSH>(brush.get()));
  ::SelectObject(dc, previous);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  // The caller must delete the bitmap; the test below hands it to a ScopedGdiObject for that.
  return bitmap;
}

TEST(MemoryDc, WidthThenHeightMakeTheSurface) {
  clsMemoryDC surface;
  // A width alone makes no surface: the context stays null until the height is known as well.
  surface.SetWidth(50);
  EXPECT_EQ(50, surface.Width());
  EXPECT_EQ(0, surface.Height());
  EXPECT_EQ(nullptr, surface.hDC());
  surface.SetHeight(20);
  EXPECT_EQ(50, surface.Width());
  EXPECT_EQ(20, surface.Height());
  ASSERT_NE(nullptr, surface.hDC());
  surface.SetWidth(10);  // only grows
  EXPECT_EQ(50, surface.Width());
  BITMAP info{};
  // Asks GDI for the size of the selected bitmap, so the check does not rest on the class's own
  // figures.
  ASSERT_NE(0, ::GetObjectW(::GetCurrentObject(surface.hDC(), OBJ_BITMAP), sizeof info, &info));
  EXPECT_EQ(50, info.bmWidth);
  EXPECT_EQ(20, info.bmHeight);
}

TEST(MemoryDc, PictureCopiesToTheTopLeft) {
  win32::ScopedGdiObject picture(SolidBitmap(12, 36, RGB(0, 128, 255)));
  clsMemoryDC empty;
  empty.CreateFromPicture(static_cast<HBITMAP>(picture.get()));
  EXPECT_EQ(12, empty.Width());
  EXPECT_EQ(36, empty.Height());
  // The last pixel of the 12 by 36 picture: if it arrived, the surface grew far enough and the
  // copy reached the far corner.
  EXPECT_EQ(RGB(0, 128, 255), ::GetPixel(empty.hDC(), 11, 35));

  clsMemoryDC large;
  // Larger than the picture and filled with another colour, to show that the copy neither shrinks
  // the surface nor clears what lies beside it.
  large.Create(100, 100);
  win32::ScopedGdiObject brush(::CreateSolidBrush(RGB(10, 20, 30)));
  const RECT all{0, 0, 100, 100};
  ::FillRect(large.hDC(), &all, static_cast<HBRUSH>(brush.get()));
  large.CreateFromPicture(static_cast<HBITMAP>(picture.get()));
  EXPECT_EQ(100, large.Width());
  EXPECT_EQ(RGB(0, 128, 255), ::GetPixel(large.hDC(), 0, 0));
  // Column 12 is the first one to the right of the picture, which covers columns 0 to 11.
  EXPECT_EQ(RGB(10, 20, 30), ::GetPixel(large.hDC(), 12, 0));  // the old content stays
}

TEST(MemoryDc, UnusableSizesLeaveItEmpty) {
  clsMemoryDC surface;
  // Starts from a usable surface, so that the zero width has something to discard.
  surface.Create(30, 30);
  surface.Create(0, 30);
  EXPECT_EQ(nullptr, surface.hDC());
  surface.Resize(-5, -5);
  EXPECT_EQ(nullptr, surface.hDC());
  EXPECT_EQ(0, surface.Width());
  EXPECT_EQ(0, surface.Height());
  // A null picture must leave the empty surface empty.
  surface.CreateFromPicture(nullptr);
  EXPECT_EQ(nullptr, surface.hDC());
}

}  // namespace
}  // namespace nimbra::test
