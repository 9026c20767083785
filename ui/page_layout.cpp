// Pages' shared layout rules.
#include "ui/page_layout.h"

#include "app/text.h"

namespace nimbra::ui {

// Copies the design's controls, menus left out, into pixel boxes that the layout rules then change
// in place. The design is held by reference and read again by StretchArray, so it must outlive
// this object.
PageArrangement::PageArrangement(const WindowDesign& design, int twipsPerPixel,
                                 const PageMetrics& metrics)
    : design_(design), metrics_(metrics) {
  for (const ControlDesign& control : design.controls) {
    if (control.kind == DesignKind::kMenu) continue;
    current_.push_back(Placement{control.name, control.index, control.PixelBox(twipsPerPixel)});
  }
}

Box& PageArrangement::At(const std::string& name, int index) {
  for (Placement& placement : current_) {
    // The index has to match as well as the name, whose case is ignored.
    if (placement.index == index && EqualsNoCase(placement.name, name)) return placement.box;
  }
  static Box nowhere;  // a rule naming a control the page lacks changes nothing
  // Reset on each miss, so values written through an earlier miss do not carry over.
  nowhere = Box{};
  return nowhere;
}

void PageArrangement::Stretch(const std::string& name, int index) {
  Box& box = At(name, index);
  // Page width 400, left 10 and margin 5 give a width of 385.
  box.width = metrics_.width - box.left - metrics_.Margin();
}

void PageArrangement::RightAlign(const std::string& name, int index) {
  Box& box = At(name, index);
  // Uses the current width, so any change to the width has to come first.
  box.left = metrics_.width - box.width - metrics_.Margin();
}

void PageArrangement::StretchArray(const std::string& name) {
  for (const ControlDesign* element : design_.Array(name)) Stretch(name, element->index);
}

}  // namespace nimbra::ui
