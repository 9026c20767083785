// The pages' shared base.
#include "ui/page_win32.h"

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

void PageWindow::Layout(bool horizontal, bool vertical, bool scrolling) {
  if (container_ == nullptr) return;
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
  Arrange(arrangement, horizontal, vertical);
  for (const Placement& placement : arrangement.All()) {
    const Box& box = placement.box;
    const ControlDesign* control = design_.Find(placement.name, placement.index);
    // A top the rules left alone stays where the container's scrolling put it.
    int top = box.top;
    if (control != nullptr && top == control->PixelBox(twipsPerPixel_).top) {
      top = built_.Placed(placement.name, placement.index).top;
    }
    built_.Place(placement.name, placement.index, box.left, top, box.width, box.height);
  }
}

}  // namespace nimbra::ui
