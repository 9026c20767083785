// The "Wipe Files" page as designed: positions in twips at 15 twips per pixel.
#include "protect/wipe_page.h"

#include <string>

namespace nimbra {
namespace {

// Builds the page's design as a list of control rows and refits it to the page's real width. A row
// is known by a name and an index, and that pair is how the layout rules and the window code find
// its control again. The design is built once and shared; ArrangeWipePage works on the boxes of an
// arrangement, so it can run again at each new width.
constexpr int kFieldLeft = 150;
constexpr int kPercentWidth = 40;

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  ui::WindowDesign design;
  design.name = "frmMain";
  auto& c = design.controls;
  const auto label = [&c](const char* name, int index, const ui::Box& box,
                          const std::string& caption) {
    c.push_back(ui::PageControl(name, index, DesignKind::kLabel, box,
                                "Caption=" + caption + "\nBorder=0\nTextAlign=0"));
  };
  c.push_back(ui::PageControl("fhWipe", 0, DesignKind::kHeader, {5, 6, 520, 18}, "Caption=File:"));
  label("lblWipe", 0, {14, 33, kFieldLeft - 16, 16}, "File to wipe:");
  c.push_back(ui::PageControl("txtWipe", 0, DesignKind::kTextBox, {kFieldLeft, 30, 300, 20}));
  // Index 3 belongs to the button's identity, though it is the only fbBrowse here: ArrangeWipePage
  // and the page's click handler look it up by that number.
  c.push_back(
      ui::PageControl("fbBrowse", 3, DesignKind::kFlatButton, {455, 30, 60, 20}, "Caption=..."));
  // The range is written out in the caption, so a change of kMinWipePasses or kMaxWipePasses has
  // to be made here too.
  label("lblWipe", 1, {14, 57, kFieldLeft - 16, 16}, "Times to repeat (1-10):");
  c.push_back(ui::PageControl("txtWipe", 1, DesignKind::kTextBox, {kFieldLeft, 54, 40, 20}));
  c.push_back(
      ui::PageControl("fhWipe", 1, DesignKind::kHeader, {5, 84, 520, 18}, "Caption=Progress:"));
  const char* const bars[] = {"Current pass:", "Total:"};
  for (int i = 0; i < 2; ++i) {
    // The rows stand at 110 and 134. Their captions take lblWipe 2 and 3, which is why the drive's
    // label further down is number 4.
    const int top = 110 + 24 * i;
    label("lblWipe", 2 + i, {14, top + 1, kFieldLeft - 16, 16}, bars[i]);
    // The width is 520 - 150 - 40 - 5 = 325: the bar ends at 475, five short of its percentage at
    // 480.
    c.push_back(ui::PageControl("fpWipe", i, DesignKind::kProgress,
                                {kFieldLeft, top, 520 - kFieldLeft - kPercentWidth - 5, 16}));
    label("lblWipeProg", i, {520 - kPercentWidth, top + 1, kPercentWidth, 16}, "0%");
  }
  // The third lblWipeProg is no percentage: it shows how much a free-space wipe has written and
  // stays empty until then.
  label("lblWipeProg", 2, {kFieldLeft, 158, 520 - kFieldLeft, 16}, "");
  // The free space of a drive: its own header, the drive and the button that asks and wipes.
  c.push_back(ui::PageControl("fhWipe", 2, DesignKind::kHeader, {5, 182, 520, 18},
                              "Caption=Free space:"));
  label("lblWipe", 4, {14, 211, kFieldLeft - 16, 16}, "Drive:");
  c.push_back(ui::PageControl(kWipeDriveList, -1, DesignKind::kComboBox, {kFieldLeft, 208, 60, 160}));
  c.push_back(ui::PageControl(kWipeFreeButton, -1, DesignKind::kFlatButton,
                              {kFieldLeft + 70, 208, 130, 22}, "Caption=Wipe free space..."));
  c.push_back(
      ui::PageControl("fbWipe", -1, DesignKind::kFlatButton, {451, 6, 75, 22}, "Caption=Wipe >>"));
  return design;
}

}  // namespace

const ui::WindowDesign& WipePageDesign() {
  // Built on the first call and kept, so the reference stays valid for every page made from it.
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeWipePage(ui::PageArrangement& arrangement) {
  const ui::PageMetrics& metrics = arrangement.metrics();
  const int scrollBar = metrics.scrolling ? metrics.scrollBarWidth : 0;
  arrangement.StretchArray("fhWipe");
  ui::Box& file = arrangement.At("txtWipe", 0);
  ui::Box& browse = arrangement.At("fbBrowse", 3);
  // The 10 is a gap of 5 on each side of the browse button. On a page 600 wide without a scroll
  // bar the box gets 600 - 150 - 60 - 10 = 380, and the button runs from 535 to 595.
  file.width = metrics.width - file.left - scrollBar - browse.width - 10;
  browse.left = file.left + file.width + 5;
  for (int i = 0; i < 2; ++i) {
    ui::Box& percent = arrangement.At("lblWipeProg", i);
    ui::Box& bar = arrangement.At("fpWipe", i);
    // The percentage is placed from the right edge and the bar takes what is left: at width 600
    // the label starts at 555 and the bar, 400 wide, ends at 550.
    percent.left = metrics.width - scrollBar - percent.width - 5;
    bar.width = metrics.width - bar.left - scrollBar - percent.width - 10;
  }
  // The line of the pass under way ends at the page's margin.
  arrangement.Stretch("lblWipeProg", 2);
  // The bar under the page does not scroll: its right end is the page's, without a scroll bar.
  ui::Box& wipe = arrangement.At(kWipeBarButton);
  wipe.left = metrics.width - wipe.width - 5;
}

}  // namespace nimbra
