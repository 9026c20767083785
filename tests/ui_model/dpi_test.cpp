#include "ui/dpi.h"

#include <gtest/gtest.h>

namespace nimbra::ui {
namespace {

TEST(DesignPixels, ScaleToTheScreenAndBack) {
  struct Case {
    int dpi;
    int design;
    int screen;
  };
  const Case cases[] = {
      {96, 157, 157}, {120, 157, 196}, {144, 157, 236}, {192, 157, 314}, {144, -3, -5}, {0, 40, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.screen, ToScreenPixels(c.design, c.dpi)) << c.dpi << " dpi, " << c.design;
    EXPECT_EQ(c.design, ToDesignPixels(c.screen, c.dpi)) << c.dpi << " dpi, " << c.screen;
  }
}

TEST(DesignPixels, BoxesThatTouchStillTouchWhenScaled) {
  // 3 + 3 pixels side by side: each alone would round to 5, leaving a gap or an overlap.
  const Box left = ToScreenPixels(Box{1, 1, 3, 3}, 144);
  const Box right = ToScreenPixels(Box{4, 1, 3, 3}, 144);
  EXPECT_EQ(left.left + left.width, right.left);
  EXPECT_EQ((Box{2, 2, 4, 4}), left);
}

}  // namespace
}  // namespace nimbra::ui
