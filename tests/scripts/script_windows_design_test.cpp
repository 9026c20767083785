// The Scripts page's layout and the script editor's design: the list and details follow the
// page's size, and the editor keeps Enter for its text boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "scripts/script_editor.h"
#include "scripts/script_page.h"
#include "ui/window_design.h"

namespace nimbra {
namespace {

// Arranges the Scripts page at several sizes and compares the edges of its controls with one
// another and with the places given in the design. Each case builds a new PageArrangement from the
// design and the page's metrics, and ArrangeScriptsPage has to run on it before its boxes are
// read. Right and Bottom give the edge just past a box, so two controls that touch have equal
// values. The last test checks the editor's design directly, without arranging anything.
int Right(const ui::Box& box) { return box.left + box.width; }
int Bottom(const ui::Box& box) { return box.top + box.height; }

// The place a control has before any arranging. An unknown name gives an empty box instead of a
// null dereference; index -1 is for controls that are looked up by name alone.
ui::Box Designed(const char* name, int index = -1) {
  const ui::ControlDesign* control = ScriptsPageDesign().Find(name, index);
  return control == nullptr ? ui::Box{} : control->PixelBox(ui::kDesignTwipsPerPixel);
}

TEST(ScriptsPageLayout, ListAndButtonsFollowTheWidth) {
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(ScriptsPageDesign()));
  for (const bool scrolling : {false, true}) {
    for (const int width : {531, 800}) {
      SCOPED_TRACE(std::to_string(width) + (scrolling ? " scrolling" : ""));
      // The right margin is asked of the metrics below, not written as a number, since it is
      // tested both with and without scrolling.
      const ui::PageMetrics metrics{width, 300, 16, scrolling};
      ui::PageArrangement arrangement(ScriptsPageDesign(), ui::kDesignTwipsPerPixel, metrics);
      ArrangeScriptsPage(arrangement);
      const ui::Box buttons = arrangement.At("picScrBut");
      EXPECT_EQ(width - metrics.Margin(), Right(buttons));
      // The buttons keep to the right margin, and the list and the status take the width that is
      // left, less a gap of 10. With the buttons at 400, both would end at 390.
      EXPECT_EQ(buttons.left - 10, Right(arrangement.At("lbScripts")));
      EXPECT_EQ(buttons.left - 10, Right(arrangement.At("flScrStat")));
      EXPECT_EQ(width, arrangement.At("picScrDet").width);
      for (int i = 0; i < 3; ++i) {
        // The details panel spans the whole page, while these three stop at the margin.
        EXPECT_EQ(width - metrics.Margin(), Right(arrangement.At("flScrDet", i))) << i;
      }
      EXPECT_EQ(width - metrics.Margin(), Right(arrangement.At("fhGen", 1)));
    }
  }
}

// Translated Select all and Deselect all buttons, grown to their captions, push the counter's
// left edge: it never covers Deselect all, however narrow the page.
TEST(ScriptsPageLayout, TheCounterGivesWayToWidenedButtons) {
  for (const int width : {531, 640}) {
    SCOPED_TRACE(width);
    ui::PageArrangement arrangement(ScriptsPageDesign(), ui::kDesignTwipsPerPixel,
                                    ui::PageMetrics{width, 300, 16, false});
    ui::Box& deselect = arrangement.At("fbScrSel0");
    deselect.left = 14 + 130 + 5;
    deselect.width = 220;  // ends past where the counter would start
    ArrangeScriptsPage(arrangement);
    const ui::Box status = arrangement.At("flScrStat");
    EXPECT_EQ(Right(deselect) + 5, status.left);
    EXPECT_EQ(arrangement.At("picScrBut").left - 10, Right(status));
  }
}

// At larger text the page's pixels are larger than the design's: the least height grows with
// them, so a page that shows less than the design's height still scrolls.
TEST(ScriptsPageLayout, TheLeastHeightGrowsWithTheText) {
  constexpr int kTwipsAt150 = 10;
  struct Case {
    int height;
    bool anchored;
  };
  const int least = kScriptsPageMinHeight * 3 / 2;
  for (const Case c : {Case{least - 1, false}, Case{least, true}}) {
    SCOPED_TRACE(c.height);
    ui::PageArrangement arrangement(ScriptsPageDesign(), kTwipsAt150,
                                    ui::PageMetrics{800, c.height, 24, !c.anchored});
    ArrangeScriptsPage(arrangement);
    const ui::Box details = arrangement.At("picScrDet");
    const ui::Box designed = ScriptsPageDesign().Find("picScrDet")->PixelBox(kTwipsAt150);
    EXPECT_EQ(c.anchored ? c.height : designed.top + designed.height, Bottom(details));
  }
}

// A counter too narrow for its caption beside the buttons takes a second line.
TEST(ScriptsPageLayout, ANarrowCounterTakesTwoLines) {
  ui::PageArrangement arrangement(ScriptsPageDesign(), ui::kDesignTwipsPerPixel,
                                  ui::PageMetrics{420, 300, 16, false});
  // Six pixels a character, 14 a line.
  arrangement.FitCaptions([](const ui::ControlDesign& control, int wrap, ui::CaptionNeed* need) {
    if (control.name != "flScrStat") return false;
    const int text = 6 * 20;
    need->width = wrap > 0 ? std::min(text, wrap) : text;
    need->height = 14 * (wrap > 0 ? (text + wrap - 1) / wrap : 1);
    return true;
  });
  ui::Box& deselect = arrangement.At("fbScrSel0");
  deselect.width = 150;
  ArrangeScriptsPage(arrangement);
  const ui::Box status = arrangement.At("flScrStat");
  EXPECT_LT(status.width, 6 * 20);
  EXPECT_EQ(28, status.height);
  EXPECT_LE(Bottom(status), arrangement.At("fhGen", 1).top);
}

TEST(ScriptsPageLayout, DetailsKeepToTheBottomFromTheLeastHeight) {
  struct Case {
    int height;
    bool anchored;
  };
  // The two middle cases lie one pixel apart, on either side of the height where anchoring begins.
  // Below it the page is set to scroll.
  const Case cases[] = {
      {200, false}, {kScriptsPageMinHeight - 1, false}, {kScriptsPageMinHeight, true}, {420, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    ui::PageArrangement arrangement(ScriptsPageDesign(), ui::kDesignTwipsPerPixel,
                                    ui::PageMetrics{531, c.height, 16, !c.anchored});
    ArrangeScriptsPage(arrangement);
    const ui::Box list = arrangement.At("lbScripts");
    const ui::Box selectAll = arrangement.At("fbScrSelAll");
    const ui::Box header = arrangement.At("fhGen", 1);
    const ui::Box details = arrangement.At("picScrDet");
    if (!c.anchored) {
      // On a page too low for anchoring, the design's places are kept.
      EXPECT_EQ(Designed("picScrDet").top, details.top);
      EXPECT_EQ(Designed("lbScripts").height, list.height);
      continue;
    }
    // From here the places are checked from the bottom up, each against the one below it. At
    // height 420, with details 100 high and a header 20 high, the header would end at 315, the
    // buttons at 285 and the list 5 above the buttons' top.
    EXPECT_EQ(c.height, Bottom(details));
    EXPECT_EQ(details.top - 5, Bottom(header));
    EXPECT_EQ(header.top - 10, Bottom(selectAll));
    EXPECT_EQ(selectAll.top, arrangement.At("fbScrSel0").top);
    EXPECT_EQ(selectAll.top, arrangement.At("flScrStat").top);
    EXPECT_EQ(selectAll.top - 5, Bottom(list));
  }
  // At the least height the anchored places are the design's: nothing jumps when the page
  // starts or stops scrolling.
  ui::PageArrangement least(ScriptsPageDesign(), ui::kDesignTwipsPerPixel,
                            ui::PageMetrics{531, kScriptsPageMinHeight, 16, false});
  ArrangeScriptsPage(least);
  const std::pair<const char*, int> anchored[] = {
      {"lbScripts", -1}, {"fbScrSelAll", -1}, {"flScrStat", -1}, {"fhGen", 1}, {"picScrDet", -1}};
  for (const auto& [name, index] : anchored) {
    // Comparing tops and heights shows that nothing is moved or stretched at exactly the least
    // height.
    EXPECT_EQ(Designed(name, index).top, least.At(name, index).top) << name;
    EXPECT_EQ(Designed(name, index).height, least.At(name, index).height) << name;
  }
}

TEST(ScriptEditorDesign, EnterStaysInTheTextBoxesAndEveryControlFits) {
  const ui::WindowDesign& design = ScriptEditorDesign();
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(design));
  const ui::ControlDesign* ok = design.Find("fbOK");
  const ui::ControlDesign* cancel = design.Find("fbCancel");
  ASSERT_NE(nullptr, ok);
  ASSERT_NE(nullptr, cancel);
  // A default OK button would take Enter as a click, so no new line could be typed in the
  // multi-line text box.
  EXPECT_FALSE(ok->Properties().ReadBool("DefaultOK", false));
  EXPECT_TRUE(cancel->Properties().ReadBool("DefaultCancel", false));
  EXPECT_TRUE(design.Find("txtSrc")->Properties().ReadBool("MultiLine", false));
  // 15 is the number of twips per pixel at 96 dots per inch (1440 / 96).
  EXPECT_EQ(design.width - ui::kDialogMargin, Right(design.Find("txtName")->PixelBox(15)));
  for (const ui::ControlDesign& control : design.controls) {
    const ui::Box box = control.PixelBox(15);
    // A combo box may reach below the window's bottom edge; its other three sides are held to the
    // same limits as any control.
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && Right(box) <= design.width &&
                (control.kind == ui::DesignKind::kComboBox || Bottom(box) <= design.height))
        << control.Key();
  }
}

}  // namespace
}  // namespace nimbra
