// Pages' shared layout rules: stretching and right alignment leave room for the scroll bar.
#include "ui/page_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace nimbra::ui {
namespace {

// Checks how PageArrangement turns a design into pixel boxes and how its rules then change them.
// An arrangement is built from a design, the twips in a pixel and the page's metrics; the rules
// are called on it, and At reads the boxes afterwards. TwoControls supplies a header and a button
// in twips: at 15 to the pixel, 75, 90, 1500 and 270 become 5, 6, 100 and 18. Both controls share
// one place, as each is checked alone.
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
    // A new arrangement for each case, because the rules change its boxes. Without scrolling the
    // header becomes 390 wide and the button starts at 310; with the bar of 16 these are 374 and
    // 294.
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

// Six pixels a character plus a check mark of 20; wrapped, 13 pixels a line.
bool Measure(const ControlDesign& control, int wrapWidth, CaptionNeed* need) {
  const std::string caption = control.Properties().ReadText("Caption", "");
  // False says there is no caption to fit, as with the text box, which keeps its size.
  if (caption.empty()) return false;
  const int chrome = control.kind == DesignKind::kCheckBox ? 20 : 4;
  const int text = 6 * static_cast<int>(caption.size());
  // A wrap width no greater than the chrome counts as one line, which also keeps the divisor above
  // zero. Otherwise the division rounds up: 70 characters are 420 pixels, a width of 281 leaves
  // 261, and (420 + 260) / 261 gives 2 lines.
  const int lines =
      wrapWidth <= chrome ? 1 : (text + wrapWidth - chrome - 1) / (wrapWidth - chrome);
  need->width = wrapWidth <= 0 ? text + chrome : std::min(text + chrome, wrapWidth);
  need->height = 13 * lines + 5;
  return true;
}

TEST(PageArrangement, CaptionsTakeTheRoomTheyNeed) {
  struct Case {
    const char* what;
    int pageWidth;
    std::string boxCaption;
    std::string labelCaption;
    Box box;  // after the fit
    Box label;
    Box below;  // the control under the check box
    bool moved;
  };
  const std::string longCaption(70, 'x');  // 440 pixels with its check mark
  // The check box shrinks from 500 to 4 × 6 + 20 = 44, but the label stays at 60 though "Delay:"
  // needs 40. In the last case two lines need 31 pixels instead of 18, so the controls below move
  // down by 13.
  const Case cases[] = {
      {"a check box as wide as its caption", 400, "Hide", "Delay:", Box{14, 28, 44, 18},
       Box{14, 50, 60, 16}, Box{14, 70, 100, 18}, false},
      {"a label grows to its caption, not past the margin", 400, "Hide", std::string(80, 'y'),
       Box{14, 28, 44, 18}, Box{14, 50, 400 - 5 - 14, 16}, Box{14, 70, 100, 18}, false},
      {"a check box too wide for the page wraps and moves what is below", 300, longCaption,
       "Delay:", Box{14, 28, 300 - 5 - 14, 13 * 2 + 5}, Box{14, 50 + 13, 60, 16},
       Box{14, 70 + 13, 100, 18}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowDesign design;
    design.controls = {
        PageControl("chbOpt", -1, DesignKind::kCheckBox, Box{14, 28, 500, 18},
                    "Caption=" + c.boxCaption),
        PageControl("lblOpt", 0, DesignKind::kLabel, Box{14, 50, 60, 16},
                    "Caption=" + c.labelCaption),
        PageControl("txtOpt", -1, DesignKind::kTextBox, Box{14, 70, 100, 18}),
    };
    PageArrangement arrangement(design, 15, PageMetrics{c.pageWidth, 300, 16, false});
    EXPECT_EQ(c.moved, arrangement.FitCaptions(Measure));
    EXPECT_EQ(c.box, arrangement.At("chbOpt"));
    EXPECT_EQ(c.label, arrangement.At("lblOpt", 0));
    EXPECT_EQ(c.below, arrangement.At("txtOpt"));
  }
}

}  // namespace
}  // namespace nimbra::ui
