// Labels, headers and lines: layout of frame, border, padding and text; the header's groove; the
// line's shape; their stored properties.
#include <gtest/gtest.h>

#include "lang/tips.h"
#include "scripts/script_page.h"
#include "ui/header.h"
#include "ui/label.h"
#include "ui/line.h"
#include "wash/cookie_dialog.h"
#include "wash/preview_window.h"
#include "wash/profile_dialog.h"
#include "wash/wash_window.h"

namespace nimbra::ui {
namespace {

// Tests the plans that label and header drawing follow, the shape a line takes and what these
// controls store. PlanLabel, PlanHeader and ShapeLine take sizes as plain numbers and return
// rectangles and flags. The storing tests send properties through a PropertyBag and look at the
// names it holds, since a value equal to its default is left out. For labels and headers kFont
// serves as that default font.
const FontInfo kFont{"Tahoma", 8.25};

TEST(LabelLayout, FrameBorderAndPaddingByAlignment) {
  LabelProperties label = NewLabel("lbl", kFont, SystemColour(kWindowText));
  label.Frame = true;
  label.Border = 2;
  struct Case {
    int textAlign, verticalAlign;
    Rect text;
  } cases[] = {
      {0, 0, {3, 3, 98, 38}},  // left edge and top move in by the padding
      {2, 8, {2, 2, 97, 37}},  // right edge and bottom move in
      {1, 4, {3, 3, 97, 37}},  // both sides
  };
  for (const Case& c : cases) {
    label.TextAlign = c.textAlign;
    label.VerticalAlign = c.verticalAlign;
    // On 100 by 40 the frame and a border of 2 leave (2, 2, 98, 38) for the text. A padding of 1
    // then comes off the side the text is aligned to, or off both sides when it is centred.
    const LabelPlan plan = PlanLabel(label, 100, 40);
    EXPECT_TRUE(plan.frame);
    EXPECT_EQ((Rect{0, 0, 100, 40}), plan.frameRect);
    EXPECT_EQ((Rect{1, 1, 99, 39}), plan.borderRect);
    EXPECT_EQ(c.text, plan.textRect) << c.textAlign << "/" << c.verticalAlign;
    // The two alignment values go into the flags by a plain or, so their numbers must stay those
    // of the text drawing flags.
    EXPECT_EQ(static_cast<unsigned>(c.textAlign | c.verticalAlign) | kTextWordBreak |
                  kTextWordEllipsis | kTextSingleLine,
              plan.textFlags);
  }
  // The alignments are still 1 and 4 from the last case, so with frame and border gone the padding
  // alone takes one pixel off each side.
  label.Frame = false;
  label.Border = 0;
  label.Multiline = true;
  const LabelPlan plain = PlanLabel(label, 100, 40);
  EXPECT_FALSE(plain.frame);
  EXPECT_EQ((Rect{1, 1, 99, 39}), plain.textRect);
  EXPECT_EQ(0u, plain.textFlags & kTextSingleLine);
}

// Labels that show what a user, a script or the system wrote draw an "&" as itself; the
// program's own captions keep the underline marks a language file may give them.
TEST(LabelLayout, OutsideTextsAreDrawnWithoutUnderlineMarks) {
  struct Case {
    const WindowDesign& design;
    const char* name;
    // An index of -1 names a control that is not an element of a control array.
    int index;
    bool plain;
  };
  const Case cases[] = {
      {WashWindowDesign(), "lblWash", -1, true},
      {ScriptsPageDesign(), "flScrDet", 0, true},
      {ScriptsPageDesign(), "flScrDet", 2, true},
      {PreviewWindowDesign(), "flTotals", -1, true},
      {TipDialogDesign(), "flTip", -1, true},
      {CookieDialogDesign(), "flCreatedDate", -1, true},
      {CookieDialogDesign(), "flSizeVal", -1, true},
      {ProfileDialogDesign(ProfileBrowser::kMozilla), "flCreatedDate", -1, true},
      {ScriptsPageDesign(), "lblGen", 8, false},
      {CookieDialogDesign(), "lblCookies", 0, false},
  };
  for (const Case& c : cases) {
    const ControlDesign* control = c.design.Find(c.name, c.index);
    ASSERT_NE(nullptr, control) << c.name;
    const LabelProperties label = LoadLabel(control->Properties(), c.name, kFont, 0);
    EXPECT_EQ(c.plain, (PlanLabel(label, 100, 20).textFlags & kTextNoPrefix) != 0)
        << ControlKey(c.name, c.index);
  }
}

TEST(LabelLayout, TextBevels) {
  LabelProperties label = NewLabel("lbl", kFont, 0);
  label.Border = 0;
  label.TextBevel = 1;
  // Centred and top-aligned text lies at (1, 1, 99, 40).
  EXPECT_EQ((Rect{0, 0, 98, 39}), PlanLabel(label, 100, 40).bevelRect);
  // Bevel 1 moves the text's rectangle up and left by a pixel, bevel 2 down and right. The bottom
  // may then be 41 on a control 40 high.
  label.TextBevel = 2;
  EXPECT_EQ((Rect{2, 2, 100, 41}), PlanLabel(label, 100, 40).bevelRect);
  label.TextBevel = 3;
  EXPECT_FALSE(PlanLabel(label, 100, 40).drawText);
  EXPECT_FALSE(PlanLabel(label, 100, 40).bevel);
}

TEST(LabelText, BackslashNBecomesALineBreak) {
  EXPECT_EQ("one\r\ntwo", LabelText("one\\ntwo"));
  // A backslash at the very end has no next character to look at, and one before a letter other
  // than n stays as it is.
  EXPECT_EQ("a\\", LabelText("a\\"));
  EXPECT_EQ("\\x", LabelText("\\x"));
}

TEST(LabelStore, OrderAndTheForeColorDefault) {
  LabelProperties label = NewLabel("flBar", kFont, SystemColour(kWindowText));
  PropertyBag bag;
  SaveLabel(label, "flBar", kFont, bag);
  // The container's text colour differs from the stored default (button text).
  EXPECT_EQ((std::vector<std::string>{"ForeColor"}), bag.Names());
  label.ForeColor = SystemColour(kButtonText);
  label.Frame = true;
  label.Caption = "Tools";
  label.BevelColor = 0;
  PropertyBag changed;
  SaveLabel(label, "flBar", kFont, changed);
  // The names come in the table's order, not in that of the assignments, where Frame precedes
  // Caption. BevelColor is stored although it is 0, so its default is another value.
  EXPECT_EQ((std::vector<std::string>{"Caption", "Frame", "BevelColor"}), changed.Names());
  const LabelProperties read = LoadLabel(changed, "flBar", kFont, SystemColour(kWindowText));
  EXPECT_EQ("Tools", read.Caption);
  EXPECT_TRUE(read.Frame);
  // A missing ForeColor reads as button text, not as the window text colour passed to LoadLabel.
  EXPECT_EQ(SystemColour(kButtonText), read.ForeColor);
  EXPECT_EQ(0u, read.BevelColor);
}

TEST(HeaderLayout, GrooveBelowTheMiddleAndTheCaptionsPlace) {
  const HeaderPlan plan = PlanHeader(200, 17, 40, 5);
  EXPECT_EQ((Rect{0, 0, 200, 10}), plan.edgeRect);  // 8.5 + 2 = 10.5, half to even
  // The erased part is the caption's width plus the gap, 40 + 5, over the full height.
  EXPECT_EQ((Rect{0, 0, 45, 17}), plan.eraseRect);
  EXPECT_EQ(12, PlanHeader(200, 20, 40, 5).edgeRect.bottom);
  EXPECT_EQ(10, PlanHeader(200, 15, 40, 5).edgeRect.bottom);  // 9.5 rounds up to even
  // A caption wider than the control erases the whole groove.
  EXPECT_GE(PlanHeader(30, 17, 40, 5).eraseRect.right, 30);
}

TEST(HeaderStore, OrderAndDefaults) {
  HeaderProperties header = NewHeader("fhGen", kFont);
  header.LineGap = 8;
  header.Caption = "General:";
  PropertyBag bag;
  SaveHeader(header, "fhGen", kFont, bag);
  EXPECT_EQ((std::vector<std::string>{"Caption", "LineGap"}), bag.Names());
  EXPECT_EQ(8, LoadHeader(bag, "fhGen", kFont).LineGap);
  EXPECT_EQ("fhGen", LoadHeader(PropertyBag(), "fhGen", kFont).Caption);
}

TEST(LineShape, OrientationFollowsTheShapeAndThicknessIsTwo) {
  struct Case {
    int width, height, orientation, forcedWidth, forcedHeight;
  } cases[] = {
      {100, 50, kHorizontal, 100, 2},
      {10, 80, kVertical, 2, 80},
      {30, 30, kVertical, 2, 30},  // not wider than high
      {0, 0, kVertical, 2, 0},
  };
  for (const Case& c : cases) {
    const LineShape shape = ShapeLine(c.width, c.height);
    EXPECT_EQ(c.orientation, shape.orientation) << c.width << "x" << c.height;
    // A horizontal line keeps its width and a vertical one its height, even a height of 0; the
    // other side becomes 2.
    EXPECT_EQ(c.forcedWidth, shape.forcedWidth);
    EXPECT_EQ(c.forcedHeight, shape.forcedHeight);
  }
  PropertyBag bag;
  SaveLine(kVertical, bag);
  EXPECT_EQ(kVertical, LoadLine(bag));
}

}  // namespace
}  // namespace nimbra::ui
