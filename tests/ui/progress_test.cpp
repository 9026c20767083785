// The gradient progress bar on a real window: the fill end's pixels, repaints only when the fill
// end moves, range errors.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/progress_win32.h"

namespace nimbra::test {
namespace {

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    bar_.SetColours(ui::GreenProgressScheme());
    EXPECT_TRUE(bar_.Create(host_.hwnd(), 10, 10, 100, 14));
  }
  COLORREF At(int x, int y) const { return PixelOf(bar_.hwnd(), x, y); }

  HostWindow host_;
  ui::QProgress bar_;
};

TEST_F(ProgressTest, FillEndPixelsAtHalfAndFull) {
  const ui::ProgressColours c = ui::GreenProgressScheme();
  EXPECT_EQ(100, bar_.ScaleWidth());
  bar_.SetValue(50);
  EXPECT_EQ(48, bar_.fillEnd());
  EXPECT_EQ(c.ColorBottomEdge, At(48, 6));  // the fill's right edge
  EXPECT_EQ(c.ColorTopEdge, At(1, 6));
  EXPECT_NE(c.ColorBottomEdge, At(49, 6));  // the trough begins
  EXPECT_EQ(c.ColorBgTopEdge, At(0, 6));
  bar_.SetValue(100);
  EXPECT_EQ(98, bar_.fillEnd());
  EXPECT_EQ(c.ColorBottomEdge, At(98, 6));
  EXPECT_EQ(c.ColorBgBottomEdge, At(99, 6));  // one pixel inside the outer right edge
  EXPECT_EQ(c.ColorTop, At(50, 2));           // the fill's first gradient row
}

TEST_F(ProgressTest, RepaintsOnlyWhenTheFillEndMoves) {
  bar_.SetMax(1000);
  bar_.SetValue(500);
  const int paints = bar_.paints();
  bar_.SetValue(498);  // still 48
  EXPECT_EQ(paints, bar_.paints());
  bar_.SetValue(502);  // 49
  EXPECT_EQ(paints + 1, bar_.paints());
  bar_.SetValue(1001);  // above Max: ignored
  EXPECT_EQ(502, bar_.Value());
  bar_.SetValue(-10);  // accepted: an empty bar, only the trough
  EXPECT_EQ(ui::GreenProgressScheme().ColorBgTop, At(2, 1));
}

TEST_F(ProgressTest, MinNotBelowMaxIsRefused) {
  EXPECT_EQ(ui::kInvalidPropertyValue, bar_.SetMin(100));
  EXPECT_EQ(0, bar_.Min());
  bar_.SetMax(0);  // never checked; an empty bar
  bar_.SetValue(0);
  EXPECT_EQ(0, bar_.fillEnd());
}

}  // namespace
}  // namespace nimbra::test
