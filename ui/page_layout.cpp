// Pages' shared layout rules.
#include "ui/page_layout.h"

#include <algorithm>

#include "app/text.h"

namespace nimbra::ui {
namespace {

const ControlDesign* ParentOf(const WindowDesign& design, const ControlDesign& control) {
  for (const ControlDesign& other : design.controls) {
    if (EqualsNoCase(other.Key(), control.parent)) return &other;
  }
  return nullptr;
}

}  // namespace

PageArrangement::PageArrangement(const WindowDesign& design, int twipsPerPixel,
                                 const PageMetrics& metrics)
    : design_(design), metrics_(metrics), twipsPerPixel_(twipsPerPixel) {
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

bool PageArrangement::Measure(const std::string& name, int index, int wrapWidth,
                              CaptionNeed* need) const {
  const ControlDesign* control = design_.Find(name, index);
  return measure_ && control != nullptr && measure_(*control, wrapWidth, need);
}

void PageArrangement::FitHeight(const std::string& name, int index) {
  Box& box = At(name, index);
  CaptionNeed need;
  if (box.width > 0 && Measure(name, index, box.width, &need) && need.height > box.height) {
    box.height = need.height;
  }
}

bool PageArrangement::FitCaptions(const CaptionMeasure& measure) {
  measure_ = measure;
  bool moved = false;
  for (const ControlDesign& control : design_.controls) {
    const bool box = control.kind == DesignKind::kCheckBox;
    if (!box && control.kind != DesignKind::kLabel) continue;
    // A label of several lines wraps within its own width already.
    if (!box && control.Properties().ReadBool("Multiline", false)) continue;
    Box& place = At(control.name, control.index);
    // The right edge it may reach: the page's margin, or its parent's.
    int room = metrics_.width - metrics_.Margin();
    if (!control.parent.empty()) {
      const ControlDesign* parent = ParentOf(design_, control);
      if (parent == nullptr) continue;
      room = At(parent->name, parent->index).width - 5;
    }
    const int available = std::max(room - place.left, 0);
    CaptionNeed need;
    if (!measure(control, 0, &need) || need.width <= 0) continue;
    if (box) {
      place.width = std::min(need.width, available);
    } else if (need.width > place.width) {
      place.width = std::max(place.width, std::min(need.width, available));
    }
    if (!box || need.width <= available) continue;
    CaptionNeed wrapped;
    if (!measure(control, available, &wrapped) || wrapped.height <= place.height) continue;
    const int extra = wrapped.height - place.height;
    const int bottom = place.top + place.height;
    place.height = wrapped.height;
    for (const ControlDesign& other : design_.controls) {
      if (&other == &control || !EqualsNoCase(other.parent, control.parent)) continue;
      Box& below = At(other.name, other.index);
      if (below.top >= bottom) below.top += extra;
    }
    moved = true;
  }
  return moved;
}

}  // namespace nimbra::ui
