// Controls made with no room to draw in: nothing is drawn, nothing fails, and they draw once
// they get a size.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"
#include "ui/progress_win32.h"

namespace nimbra::test {
namespace {

const ui::FontInfo kFont{"Tahoma", 8.25};

TEST(ZeroSize, ControlsWithoutRoomDrawNothingUntilSized) {
  HostWindow host;
  ui::QButton button("fb", kFont);
  ASSERT_TRUE(button.Create(host.hwnd(), 0, 0, 0, 0));
  EXPECT_EQ(nullptr, button.frames().hDC());
  MouseMove(button.hwnd(), 0, 0);  // nothing is inside an empty button
  EXPECT_EQ(ui::kLookNormal, button.model().look());
  button.Size(40, 20);
  EXPECT_NE(nullptr, button.frames().hDC());

  ui::QProgress bar;
  ASSERT_TRUE(bar.Create(host.hwnd(), 0, 30, 0, 0));
  bar.SetValue(50);
  EXPECT_EQ(0, bar.paints());
  ::SetWindowPos(bar.hwnd(), nullptr, 0, 0, 100, 10, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(48, bar.fillEnd());
  EXPECT_GT(bar.paints(), 0);

  ui::QLabel label("lbl", kFont, 0);
  ASSERT_TRUE(label.Create(host.hwnd(), 0, 50, 0, 0));
  label.Change([](ui::LabelProperties& p) { p.Frame = true; });
  ui::QHeader header("fh", kFont);
  ASSERT_TRUE(header.Create(host.hwnd(), 0, 60, 0, 0));
  Pump(50);
}

}  // namespace
}  // namespace nimbra::test
