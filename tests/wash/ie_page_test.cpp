// The Internet Explorer page's layout: path rows and buttons follow the page's right edge.
#include "wash/ie_page.h"

#include <gtest/gtest.h>

#include "app/memory_system.h"
#include "app/program.h"
#include "app/settings.h"
#include "ui/window_design.h"
#include "wash/ie_settings.h"

namespace nimbra {
namespace {

// Arranges the page at two widths, both with and without scrolling, and checks that its right-hand
// controls end at the width less the margin. A path box ends 5 short of its Browse button, and
// Apply ends 5 short of Reset. The design has to be free of faults first, since the arrangement
// starts from it.
TEST(IEPageLayout, PathRowsAndButtonsFollowTheRightEdge) {
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(IEPageDesign()));
  for (const bool scrolling : {false, true}) {
    for (const int width : {531, 800}) {
      SCOPED_TRACE(std::to_string(width) + (scrolling ? " scrolling" : ""));
      const ui::PageMetrics metrics{width, 285, 16, scrolling};
      ui::PageArrangement page(IEPageDesign(), 15, metrics);
      ArrangeIEPage(page);
      const int right = width - metrics.Margin();
      for (int i = 0; i < IESettingsFields::kPathCount; ++i) {
        // The controls of the path rows share a name and differ by index, so At needs both to find
        // one.
        const ui::Box browse = page.At("fbBrowse2", i);
        const ui::Box path = page.At("txtIEPath", i);
        EXPECT_EQ(right, browse.left + browse.width);
        EXPECT_EQ(browse.left - 5, path.left + path.width);
      }
      const ui::Box reset = page.At("fbIEReset");
      const ui::Box apply = page.At("fbIEApply");
      EXPECT_EQ(right, reset.left + reset.width);
      EXPECT_EQ(reset.left - 5, apply.left + apply.width);
      EXPECT_EQ(right, page.At("chIE", 6).left + page.At("chIE", 6).width);
      EXPECT_EQ(right, page.At("txtIESetting", 1).left + page.At("txtIESetting", 1).width);
    }
  }
}

TEST(IEPageOptions, CheckingFavoritesAsksWhetherTheBookmarksAreToGo) {
  MemorySystem system;
  Program program(system);
  program.reporter.SetMainWindow(0x51);
  const int favorites = static_cast<int>(kFavoritesOption);
  // No keeps the box unchecked, Yes checks it; unchecking and the other boxes ask nothing.
  system.QueueMessageBoxAnswer(kIdNo);
  EXPECT_FALSE(ConfirmIEOptionClick(program, favorites, true));
  system.QueueMessageBoxAnswer(kIdYes);
  EXPECT_TRUE(ConfirmIEOptionClick(program, favorites, true));
  EXPECT_FALSE(ConfirmIEOptionClick(program, favorites, false));
  EXPECT_TRUE(ConfirmIEOptionClick(program, 0, true));
  EXPECT_FALSE(ConfirmIEOptionClick(program, 0, false));
  ASSERT_EQ(2u, system.ShownMessages().size());
  for (const MemorySystem::ShownMessage& box : system.ShownMessages()) {
    EXPECT_EQ(program.strings.Text("IE_Fav_Ask"), box.text);
    EXPECT_EQ(0x51, box.owner);
    // Enter answers No: the bookmarks stay unless the user picks Yes.
    EXPECT_EQ(kMbYesNo | kMbIconQuestion | kMbDefButton2, box.flags);
  }
}

}  // namespace
}  // namespace nimbra
