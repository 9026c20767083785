// Pages' shared layout rules: stretching and right alignment leave room for the scroll bar.
#include "ui/page_layout.h"

#include <gtest/gtest.h>

namespace nimbra::ui {
namespace {

WindowDesign TwoControls() {
  WindowDesign design;
  ControlDesign header;
  header.name = "fhHdr";
  header.index = 0;
  header.kind = DesignKind::kHeader;
  header.unit = DesignUnit::kTwips;
  header.left = 75;  // 5 pixels
  header.top = 90;
  header.width = 1500;
  header.height = 270;
  ControlDesign button = header;
  button.name = "fbApply";
  button.index = -1;
  button.kind = DesignKind::kFlatButton;
  button.width = 1275;  // 85 pixels
  design.controls = {header, button};
  return design;
}

TEST(PageArrangement, StretchAndRightAlignKeepTheMargin) {
  const WindowDesign design = TwoControls();
  struct Case {
    bool scrolling;
    int margin;
  };
  for (const Case c : {Case{false, 5}, Case{true, 16 + 5}}) {
    SCOPED_TRACE(c.scrolling);
    PageArrangement arrangement(design, 15, PageMetrics{400, 300, 16, c.scrolling});
    arrangement.Stretch("fhHdr", 0);
    arrangement.RightAlign("fbApply");
    EXPECT_EQ((Box{5, 6, 400 - 5 - c.margin, 18}), arrangement.At("fhHdr", 0));
    EXPECT_EQ((Box{400 - 85 - c.margin, 6, 85, 18}), arrangement.At("fbApply"));
  }
  // A rule naming a control the page lacks changes nothing else.
  PageArrangement arrangement(design, 15, PageMetrics{400, 300, 16, false});
  arrangement.Stretch("fhMissing");
  EXPECT_EQ((Box{5, 6, 100, 18}), arrangement.At("fhHdr", 0));
}

}  // namespace
}  // namespace nimbra::ui
