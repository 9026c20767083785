// The window base on real windows: the class a window is made with, and the drawing context of
// its own that some controls ask for.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/flat_button_win32.h"

namespace nimbra::test {
namespace {

class OwnDcWindow : public ui::Window {
 public:
  OwnDcWindow() { UseOwnDc(); }
};

bool HasOwnDc(HWND window) { return (::GetClassLongPtrW(window, GCL_STYLE) & CS_OWNDC) != 0; }

TEST(WindowBase, OwnDcKeepsItsDrawingStateBetweenUses) {
  OwnDcWindow own;
  ASSERT_TRUE(own.CreateChild(Stage(), 0, 0, 30, 20));
  ui::Window plain;
  ASSERT_TRUE(plain.CreateChild(Stage(), 0, 30, 30, 20));
  EXPECT_TRUE(HasOwnDc(own.hwnd()));
  EXPECT_FALSE(HasOwnDc(plain.hwnd()));

  constexpr COLORREF kSet = RGB(1, 2, 3);
  {
    win32::ScopedWindowDc dc(own.hwnd());
    ::SetTextColor(dc.get(), kSet);
  }
  win32::ScopedWindowDc again(own.hwnd());
  EXPECT_EQ(kSet, ::GetTextColor(again.get()));

  // The one control that asks for it.
  HostWindow host;
  ui::QButton button("fb", ui::FontInfo{"Tahoma", 8.25});
  ASSERT_TRUE(button.Create(host.hwnd(), 0, 0, 40, 20));
  EXPECT_TRUE(HasOwnDc(button.hwnd()));
}

}  // namespace
}  // namespace nimbra::test
