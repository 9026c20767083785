// The pages' shared base.
#include "ui/page_win32.h"

#include "ui/caption_extent_win32.h"

namespace nimbra::ui {

void PageWindow::Build(HWND container, HINSTANCE resources, const FontInfo& font,
                       int twipsPerPixel) {
  container_ = container;
  twipsPerPixel_ = twipsPerPixel;
  // What only shows something is drawn by the container or the box it lies in.
  built_.DrawStaticParts(true);
  built_.Build(design_, container, resources, font, twipsPerPixel);
  OnBuilt();
}

bool PageWindow::Layout(bool horizontal, bool vertical, bool scrolling, bool placeTops) {
  if (container_ == nullptr) return false;
  RECT client;
  ::GetClientRect(container_, &client);
  PageMetrics metrics;
  metrics.width = client.right;
  metrics.height = client.bottom;
  metrics.scrollBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  metrics.scrolling = scrolling;
  PageArrangement arrangement(design_, twipsPerPixel_, metrics);
  for (const ControlDesign& control : design_.controls) {
    const BuiltWindow::Adjustment* adjusted = built_.Adjusted(control.name, control.index);
    if (adjusted == nullptr) continue;
    Box& box = arrangement.At(control.name, control.index);
    if (adjusted->left >= 0) box.left = adjusted->left;
    if (adjusted->width >= 0) box.width = adjusted->width;
  }
  arrangement.FitCaptions([this](const ControlDesign& control, int wrapWidth, CaptionNeed* need) {
    CaptionExtent extent;
    if (!MeasureCaption(built_, control, wrapWidth, 0, &extent)) return false;
    need->width = extent.width;
    need->height = extent.height;
    return true;
  });
  // The tops before the page's own rules: where the container's scrolling starts from.
  std::vector<int> fittedTops;
  for (const Placement& placement : arrangement.All()) fittedTops.push_back(placement.box.top);
  Arrange(arrangement, horizontal, vertical);
  size_t i = 0;
  for (const Placement& placement : arrangement.All()) {
    const Box& box = placement.box;
    // A top the rules left alone stays where the container's scrolling put it.
    int top = box.top;
    if (!placeTops && top == fittedTops[i])
      top = built_.Placed(placement.name, placement.index).top;
    ++i;
    built_.Place(placement.name, placement.index, box.left, top, box.width, box.height);
  }
  if (fittedTops_.empty()) {
    // The container took the design's tops when the page was made.
    for (const ControlDesign& control : design_.controls) {
      if (control.kind != DesignKind::kMenu)
        fittedTops_.push_back(control.PixelBox(twipsPerPixel_).top);
    }
  }
  const bool moved = fittedTops != fittedTops_;
  fittedTops_ = fittedTops;
  return moved;
}

}  // namespace nimbra::ui
