// The status bar kit's panels and the property bag that stores every control's design.
#include "ui/status_bar.h"

#include <gtest/gtest.h>

#include "ui/property_bag.h"

namespace nimbra::ui {
namespace {

// Checks that panels are numbered in the order they are added and found by exact key or by index,
// and that a property bag comes back the same after a trip through text. The bag leaves out a
// value equal to the default given when writing, so whoever reads it supplies a default again.
// Values that cannot be read fall back in the same way.
TEST(StatusBarModel, PanelsByKeyAndIndex) {
  StatusBarModel bar;
  EXPECT_EQ(0, bar.AddPanel(kPanelOwnerDraw | kPanelNoBorders, 18, "STATE"));
  EXPECT_EQ(1, bar.AddPanel(0, 64, "ST_TEXT"));
  EXPECT_EQ(-1, bar.AddPanel(0, 10, "STATE"));  // keys are unique
  EXPECT_EQ(-1, bar.AddPanel(0, -1, "X"));
  EXPECT_TRUE(bar.SetPanelText("ST_TEXT", "Ready"));
  EXPECT_FALSE(bar.SetPanelText("st_text", "x"));
  EXPECT_EQ("Ready", bar.panel(1).text);
  EXPECT_EQ("STATE", bar.PanelKey(0));
  EXPECT_EQ("", bar.PanelKey(2));
  EXPECT_EQ("", bar.PanelKey(-1));
  // Widths add up to right edges, except that the last panel gets -1, which lets it run to the end
  // of the bar. With 18, 64 and 60 the edges become 18, then 18 + 64 = 82, then -1.
  EXPECT_EQ((std::vector<int>{18, -1}), bar.RightEdges());
  EXPECT_FALSE(bar.NeedsRefresh());
  bar.AddPanel(kPanelClock, 60, "TIME");
  EXPECT_TRUE(bar.NeedsRefresh());
  EXPECT_EQ((std::vector<int>{18, 82, -1}), bar.RightEdges());
  EXPECT_EQ("09:05:00", ClockText(9, 5, 0));
}

TEST(PropertyBag, ReadsWhatWasWrittenAndDefaultsForTheRest) {
  PropertyBag bag;
  bag.WriteText("Caption", "Line one\nwith 100%", "x");
  bag.WriteInt("Max", 5, 100);
  bag.WriteInt("Min", 0, 0);  // equal to its default: not written
  bag.WriteBool("Toggle", true, false);
  bag.WriteColour("BackColor", 0x8000000F, 0);
  const FontInfo bold{"Arial", 9.75, true, false, true};
  bag.WriteFont("Font", bold, FontInfo());
  const PropertyBag read = PropertyBag::Parse(bag.Serialise());
  EXPECT_EQ(bag.entries(), read.entries());
  EXPECT_EQ("Line one\nwith 100%", read.ReadText("Caption", ""));
  EXPECT_EQ(5, read.ReadInt32("Max", 100));
  EXPECT_FALSE(read.Has("Min"));
  // Gives the reader's own 7, not the 0 used as default when writing, because the bag holds no
  // trace of Min.
  EXPECT_EQ(7, read.ReadInt32("Min", 7));
  EXPECT_TRUE(read.ReadBool("Toggle", false));
  EXPECT_EQ(0x8000000Fu, read.ReadColour("BackColor", 0));
  EXPECT_EQ(bold, read.ReadFont("Font", FontInfo()));
}

TEST(PropertyBag, MalformedValuesReadAsDefaults) {
  const PropertyBag bag = PropertyBag::Parse(
      "Max=12abc\nToggle=maybe\nBackColor=-5\nFont=Arial\nSize=99999999999\nno equals\n=x\n");
  EXPECT_EQ(100, bag.ReadInt32("Max", 100));
  EXPECT_TRUE(bag.ReadBool("Toggle", true));
  EXPECT_EQ(3u, bag.ReadColour("BackColor", 3));
  EXPECT_EQ(FontInfo(), bag.ReadFont("Font", FontInfo()));
  EXPECT_EQ(4, bag.ReadInt32("Size", 4));  // beyond 32 bits
  // Parsing drops the line without an equals sign and the one with an empty name. The other five
  // stay as entries, although their values cannot be read.
  EXPECT_EQ(5u, bag.entries().size());
}

TEST(PropertyBag, WritingANameAgainReplacesItInPlace) {
  PropertyBag bag;
  bag.WriteInt("A", 1, 0);
  bag.WriteInt("B", 1, 0);
  bag.WriteInt("A", 2, 0);
  // A still comes first after its second write, so rewriting a value does not reorder a stored
  // design.
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), bag.Names());
  EXPECT_EQ(2, bag.ReadInt32("A", 0));
}

}  // namespace
}  // namespace nimbra::ui
