// The scrolling page container on a real window: the scroll bar's range and page, scroll and
// wheel messages moving the children, growing until everything fits.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/container_win32.h"
#include "ui/label_win32.h"

namespace nimbra::test {
namespace {

// Puts three labels into a container 120 by 100 pixels in size and drives it with real window
// messages. The constructor creates the container, then its children, and calls InitContainer
// last, when there is something to measure. The tests then scroll or resize and read the bar with
// Info and the labels with Top. A label's top should equal the one it was created with minus the
// scroll position.
class ContainerTest : public ::testing::Test {
 protected:
  ContainerTest() {
    EXPECT_TRUE(container_.Create(host_.hwnd(), 0, 0, 120, 100));
    // Children down to 150 pixels.
    const int tops[] = {0, 60, 120};
    // The labels end at 20, 90 and 150, so the last one does not fit into 100 pixels.
    for (int i = 0; i < 3; ++i) {
      children_[i] = std::make_unique<ui::QLabel>("lbl" + std::to_string(i), kFont, 0);
      children_[i]->Create(container_.hwnd(), 5, tops[i], 80, i == 0 ? 20 : 30);
    }
    container_.InitContainer();
  }
  int Top(int i) const {
    // The window's rectangle comes in screen coordinates and is mapped to the container's client
    // area as two points.
    RECT r{};
    ::GetWindowRect(children_[i]->hwnd(), &r);
    ::MapWindowPoints(nullptr, container_.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r.top;
  }
  SCROLLINFO Info() const {
    SCROLLINFO info{};
    // GetScrollInfo needs the size and the mask filled in beforehand.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(container_.hwnd(), SB_VERT, &info);
    return info;
  }

  const ui::FontInfo kFont{"Tahoma", 8.25};
  // Members are destroyed in reverse order: labels, container, host.
  HostWindow host_;
  ui::QContainer container_;
  std::unique_ptr<ui::QLabel> children_[3];
};

TEST_F(ContainerTest, ChildrenReorderedOrDestroyedAfterSetUpKeepTheirOwnTops) {
  ::SetWindowPos(children_[2]->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  children_[0].reset();
  ::SendMessageW(container_.hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(50, ::GetScrollPos(container_.hwnd(), SB_VERT));
  // Each label keeps the top tied to its own window, even though the order of the children changed
  // and the first is gone.
  EXPECT_EQ(60 - 50, Top(1));
  EXPECT_EQ(120 - 50, Top(2));
}

TEST_F(ContainerTest, RangeAndPageForContentThatDoesNotFit) {
  EXPECT_EQ(RavlinAvailable(), container_.subscribed());
  EXPECT_TRUE(container_.bScroll());
  const SCROLLINFO info = Info();
  EXPECT_EQ(0, info.nMin);
  // The labels end at 150 and the range covers 155 pixels, 0 to 154. With a page of 100 the last
  // position is 154 - 100 + 1 = 55, where the second page of 50 stops.
  EXPECT_EQ(154, info.nMax);
  EXPECT_EQ(100u, info.nPage);
  ::SendMessageW(container_.hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  ::SendMessageW(container_.hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(55, ::GetScrollPos(container_.hwnd(), SB_VERT));  // the last position
  EXPECT_EQ(120 - 55, Top(2));
  ::SendMessageW(container_.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  // One wheel notch upwards moves 15 pixels: 55 - 15 = 40.
  EXPECT_EQ(40, ::GetScrollPos(container_.hwnd(), SB_VERT));
  EXPECT_EQ(60 - 40, Top(1));
  ::SendMessageW(container_.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
  EXPECT_EQ(60 - 10, Top(1));
}

TEST_F(ContainerTest, GrowingUntilEverythingFitsHidesTheBar) {
  ::SendMessageW(container_.hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(45, Top(1));
  ::SetWindowPos(container_.hwnd(), nullptr, 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(container_.bScroll());
  EXPECT_EQ(0, ::GetWindowLongW(container_.hwnd(), GWL_STYLE) & WS_VSCROLL);
  // At 200 pixels everything fits, so the 15 pixels scrolled before are taken back.
  EXPECT_EQ(60, Top(1));
  container_.InitContainer();  // twice: one subscription, the library refuses a second
  EXPECT_EQ(RavlinAvailable(), container_.subscribed());
}

}  // namespace
}  // namespace nimbra::test
