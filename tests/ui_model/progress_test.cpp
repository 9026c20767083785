// The gradient progress bar's model: fill end, painting lines, range checks, stored properties
// and the colour scheme file.
#include "ui/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/profile.h"
#include "tests/backend.h"
#include "ui/colour_value.h"

namespace nimbra::ui {
namespace {

TEST(ProgressFillEnd, FollowsValueOverRangeAcrossTheWidth) {
  struct Case {
    int value, min, max, width, fillEnd;
  } cases[] = {
      {50, 0, 100, 100, 48},   // 0.5 × 99 − 1 = 48.5, half to even
      {100, 0, 100, 100, 98},  // one pixel inside the outer right edge
      {0, 0, 100, 100, -1},
      {-20, 0, 100, 100, -21},  // negative values are accepted: an empty bar
      {1, 0, 3, 5, 0},          // 1/3 × 4 − 1 = 0.33
      {50, 0, 0, 100, 0},       // empty range
      {50, 60, 50, 100, 0},     // Max below Min
      {25, 10, 60, 101, 49},    // the proportion uses Value itself, not Value − Min
      {-2000000000, 0, 1, 100, -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fillEnd, ProgressFillEnd(c.value, c.min, c.max, c.width))
        << c.value << " of " << c.min << ".." << c.max << " in " << c.width;
  }
}

TEST(ProgressModel, RefusesMinNotBelowMaxAndValuesAboveMax) {
  ProgressModel bar;
  EXPECT_EQ(kInvalidPropertyValue, bar.SetMin(100));
  EXPECT_EQ(kInvalidPropertyValue, bar.SetMin(150));
  EXPECT_EQ(0, bar.Min());
  EXPECT_EQ(0, bar.SetMin(-10));
  EXPECT_EQ(-10, bar.Min());

  EXPECT_TRUE(bar.SetValue(40));
  EXPECT_FALSE(bar.SetValue(101));
  EXPECT_EQ(40, bar.Value());
  EXPECT_TRUE(bar.SetValue(-5));
  EXPECT_EQ(-5, bar.Value());

  bar.SetMax(-50);  // never checked: the range is empty and the bar draws empty
  EXPECT_EQ(0, bar.FillEnd(100));
}

TEST(GradientRows, StepFromTopToBottomHalvesToEven) {
  // Steps of (113 − 218) / 17 ≈ −6.18 in red: the last of 16 rows stops short of the bottom.
  const std::vector<uint32_t> rows =
      GradientRows(MakeRgb(218, 255, 157), MakeRgb(113, 171, 39), 16, 17);
  ASSERT_EQ(16u, rows.size());
  EXPECT_EQ(MakeRgb(218, 255, 157), rows.front());
  EXPECT_EQ(MakeRgb(125, 181, 53), rows.back());  // 218 − 15 × 105/17 = 125.35, ...
  EXPECT_EQ(MakeRgb(0, 0, 0), GradientRows(MakeRgb(0, 0, 0), MakeRgb(2, 2, 2), 2, 4)[1]);  // 0.5
  EXPECT_EQ(MakeRgb(2, 2, 2), GradientRows(MakeRgb(0, 0, 0), MakeRgb(6, 6, 6), 2, 4)[1]);  // 1.5
  EXPECT_TRUE(GradientRows(0, 0, 0, 5).empty());
  EXPECT_TRUE(GradientRows(0, 0, 3, 0).empty());  // a bar too low for its gradient
}

TEST(ProgressLines, PaintFillEdgesTroughThenOuterEdges) {
  const ProgressColours c = GreenProgressScheme();
  const std::vector<LineSegment> lines = ProgressLines(c, 100, 10, 48);
  // Fill rows y = 2..7, its four edge lines, trough rows y = 1..8, four outer edge lines.
  ASSERT_EQ(6u + 4u + 8u + 4u, lines.size());
  EXPECT_EQ((LineSegment{{2, 2}, {48, 2}, c.ColorTop}), lines[0]);
  EXPECT_EQ((LineSegment{{48, 8}, {48, 0}, c.ColorBottomEdge}), lines[9]);
  EXPECT_EQ((LineSegment{{49, 1}, {99, 1}, c.ColorBgTop}), lines[10]);
  // The last of 8 rows stepping (116 − 224) / 8: 224 − 7 × 13.5 = 129.5, half to even.
  EXPECT_EQ((LineSegment{{49, 8}, {99, 8}, MakeRgb(130, 130, 130)}), lines[17]);
  EXPECT_EQ((LineSegment{{98, 0}, {0, 0}, c.ColorBgTopEdge}), lines[18]);
  EXPECT_EQ((LineSegment{{99, 9}, {99, -1}, c.ColorBgBottomEdge}), lines.back());
}

TEST(ProgressModel, StoresOnlyChangedValuesInOrder) {
  ProgressModel bar;
  PropertyBag empty;
  bar.Save(empty);
  EXPECT_TRUE(empty.entries().empty());

  bar.SetMax(200);
  bar.SetValue(7);
  bar.colours = GreenProgressScheme();
  bar.colours.ColorBgBottomEdge = ProgressColours().ColorBgBottomEdge;
  PropertyBag bag;
  bar.Save(bag);
  EXPECT_EQ((std::vector<std::string>{"Max", "Value", "ColorTop", "ColorBottom", "ColorTopEdge",
                                      "ColorBottomEdge", "ColorBgTop", "ColorBgBottom",
                                      "ColorBgTopEdge"}),
            bag.Names());
  ProgressModel read;
  read.Load(PropertyBag::Parse(bag.Serialise()));
  EXPECT_EQ(200, read.Max());
  EXPECT_EQ(7, read.Value());
  EXPECT_TRUE(read.colours == bar.colours);
}

class ProgressSchemeTest : public test::SystemTest {
 protected:
  ProfileFiles& files() {
    if (!files_) files_ = std::make_unique<ProfileFiles>(sys());
    return *files_;
  }

 private:
  std::unique_ptr<ProfileFiles> files_;
};

TEST_F(ProgressSchemeTest, SavedSchemeLoadsBack) {
  const std::string file = root() + "green.ini";
  ASSERT_TRUE(SaveProgressScheme(files(), file, GreenProgressScheme()));
  EXPECT_EQ(
      "[Face]\r\nTop=10354650\r\nTopEdge=14024687\r\nBottom=2599793\r\nBottomEdge=1805664\r\n"
      "[Background]\r\nTop=14737632\r\nTopEdge=8421504\r\nBottom=7631988\r\nBottomEdge="
      "15856113\r\n",
      ReadFile("green.ini"));
  ProfileFiles fresh(sys());
  EXPECT_TRUE(LoadProgressScheme(fresh, file) == GreenProgressScheme());
}

TEST_F(ProgressSchemeTest, MissingOrMalformedKeysTakeTheirDefaults) {
  PutFile("part.ini",
          "[Face]\r\nTop=255\r\nBottom=abc\r\nBottomEdge=-4\r\n[Background]\r\nTopEdge=\r\n");
  const ProgressColours read = LoadProgressScheme(files(), root() + "part.ini");
  EXPECT_EQ(255u, read.ColorTop);
  EXPECT_EQ(16777215u, read.ColorTopEdge);
  EXPECT_EQ(12237498u, read.ColorBottom);
  EXPECT_EQ(11119017u, read.ColorBottomEdge);
  EXPECT_EQ(9145227u, read.ColorBgTopEdge);
  // The file defaults are the bar's own defaults.
  EXPECT_TRUE(LoadProgressScheme(files(), root() + "none.ini") == ProgressColours());
}

}  // namespace
}  // namespace nimbra::ui
