// Dialog rows fitted to longer captions: what follows moves right, the dialog grows when needed.
#include "ui/dialog_layout.h"

#include <gtest/gtest.h>

namespace nimbra::ui {
namespace {

// Runs FitDialogRows over small dialogs and compares the left edges, the widths and the client
// width it returns with values worked out by hand.
TEST(DialogRows, MakeRoomForLongerCaptions) {
  struct Case {
    const char* what;
    // Each item is a box of left, top, width and height, then the width its caption needs. A need
    // below the box's width, such as 0, leaves the width alone.
    std::vector<RowItem> items;
    std::vector<int> lefts;  // after the fit
    std::vector<int> widths;
    int width;  // the dialog's client width needed
  };
  const Case cases[] = {
      {"captions that fit keep the design",
       {{{10, 196, 150, 18}, 120}, {{164, 194, 74, 24}, 60}},
       {10, 164},
       {150, 74},
       400},
      {"a longer check box pushes the buttons after it, and the last one the dialog's edge",
       {{{10, 196, 150, 18}, 170},
        {{164, 194, 74, 24}, 60},
        {{242, 194, 70, 24}, 50},
        {{318, 194, 74, 24}, 30}},
       {10, 184, 262, 336},
       {170, 74, 70, 74},
       418},
      {"a control on another row stays",
       {{{10, 100, 150, 18}, 200}, {{164, 140, 74, 24}, 0}},
       {10, 164},
       {200, 74},
       400},
      {"a frame holding a longer label keeps its place, the label grows",
       {{{8, 62, 384, 120}, 0}, {{44, 70, 100, 16}, 140}, {{150, 70, 60, 16}, 0}},
       {8, 44, 188},
       {384, 140, 60},
       400},
      {"a control that lies over its neighbour by design is not pushed",
       {{{16, 90, 110, 16}, 120}, {{117, 88, 255, 20}, 0}},
       {16, 117},
       {120, 255},
       400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RowItem> items = c.items;
    // Design width 400, gap 4, margin 8. In the second case the check box ends at 10 + 170 = 180,
    // so the buttons move to 184, 262 and 336; the last ends at 410 and the dialog needs 418.
    EXPECT_EQ(c.width, FitDialogRows(items, 400, 4, 8));
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(c.lefts[i], items[i].box.left) << i;
      EXPECT_EQ(c.widths[i], items[i].box.width) << i;
    }
  }
}

}  // namespace
}  // namespace nimbra::ui
