// The scrolling page container's model.
#include "ui/container.h"

#include <algorithm>

namespace nimbra::ui {
namespace {

// Scrolls a page of child controls by moving the children themselves. InitContainer records each
// child's top and the content height in twips, and UpdateScrollBar then decides whether a bar is
// needed. Scroll codes and wheel turns change a position in pixels, which Apply converts to twips
// and PlaceChildren subtracts from the recorded tops. InitContainer must run with a view before
// UpdateScrollBar has any effect.
enum ScrollCode : int {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
};

}  // namespace

// The range starts at 0, hence the minus one: 15000 twips at 15 per pixel with a padding of 10
// give 1000 + 10 - 1 = 1009.
int ContainerScrollMax(int contentTwips, int twipsPerPixel, int paddingBottom) {
  return contentTwips / twipsPerPixel + paddingBottom - 1;
}

// Multiplying before dividing lets part of a notch still count; a full notch gives kLineStep.
int WheelStep(int distance) { return static_cast<int16_t>(distance * kLineStep / kWheelNotch); }

const ContainerTable& ContainerModel::Properties() {
  using M = ContainerModel;
  using C = ContainerChange;
  static const ContainerTable table{
      {"BackColor", Field<&M::BackColor>, C::kRepaint},
      {"PaddingBottom", Field<&M::PaddingBottom>, C::kStored},
      {"EnableScroll", Field<&M::enableScroll_>, C::kScrollBar, Through<&M::SetEnableScroll>},
  };
  return table;
}

ContainerChange ContainerModel::SetEnableScroll(bool on) {
  if (view_ != nullptr) view_->ShowScrollBar(on);
  return Properties().Store(*this, Field<&ContainerModel::enableScroll_>, on);
}

void ContainerModel::InitContainer(int twipsPerPixel) {
  twipsPerPixel_ = twipsPerPixel > 0 ? twipsPerPixel : 15;
  // Set up again while scrolled (a layout that changed the container): the children go back to
  // their own tops first, so that the scrolled places are not taken for them and scrolled twice.
  // After a Reset they are there already and may have been moved since: they stay where they are.
  if (view_ != nullptr && initialised_ && placedOffset_ != 0) PlaceChildren(0);
  // The tops recorded below are the children's own, so no scrolling is applied to them yet.
  applied_ = 0;
  content_ = 0;
  tags_.clear();
  if (view_ == nullptr) return;
  for (const ContainerChild child : view_->Children()) {
    const int top = view_->ChildTop(child);
    tags_.push_back(RecordedTop{child, top});
    content_ = std::max(content_, top + view_->ChildHeight(child));
  }
  initialised_ = true;
  UpdateScrollBar();
}

void ContainerModel::Reset() {
  if (view_ == nullptr) return;
  view_->SetScrollPosition(0);
  PlaceChildren(0);
}

void ContainerModel::PlaceChildren(int offset) {
  const std::vector<ContainerChild> present = view_->Children();
  for (const RecordedTop& recorded : tags_) {
    if (std::find(present.begin(), present.end(), recorded.child) == present.end()) continue;
    view_->SetChildTop(recorded.child, recorded.top - offset);
  }
  placedOffset_ = offset;
}

void ContainerModel::UpdateScrollBar() {
  if (!initialised_ || view_ == nullptr) return;
  ownHeight_ = view_->OwnHeight();
  if (ownHeight_ < content_) {
    if (enableScroll_) {
      view_->SetScrollInfo(ContainerScrollMax(content_, twipsPerPixel_, PaddingBottom),
                           ownHeight_ / twipsPerPixel_, position_);
      view_->ShowScrollBar(true);
      // This must be set before Apply, which does nothing while it is false.
      bScroll_ = true;
      Apply(true);
    } else {
      view_->ShowScrollBar(false);
      bScroll_ = false;
    }
    return;
  }
  view_->ShowScrollBar(false);
  if (bScroll_) {
    // The content fits again, so the children return to their recorded tops while bScroll_ still
    // lets Apply work.
    position_ = 0;
    Apply(false);
  }
  bScroll_ = false;
}

void ContainerModel::Apply(bool read) {
  if (!bScroll_ || view_ == nullptr) return;
  if (read) position_ = view_->ScrollPosition();
  if (position_ != applied_) {
    PlaceChildren(twipsPerPixel_ * position_);
    applied_ = position_;
  }
  view_->UpdateNow();
}

void ContainerModel::MoveTo(int position) {
  position_ = position;
  if (view_ != nullptr) view_->SetScrollPosition(position_);
  // Reading the position back adopts whatever the view accepted, which may differ from the
  // request.
  Apply(true);
}

void ContainerModel::OnVScroll(int code, int thumb) {
  switch (code) {
    case kLineUp:
      MoveTo(position_ - kLineStep);
      break;
    case kLineDown:
      MoveTo(position_ + kLineStep);
      break;
    case kPageUp:
      MoveTo(position_ - kPageStep);
      break;
    case kPageDown:
      MoveTo(position_ + kPageStep);
      break;
    case kThumbPosition:
      MoveTo(thumb);
      break;
    case kThumbTrack:
      // During a drag the bar's own position has not moved yet, so the thumb value is used without
      // reading back.
      position_ = thumb;
      Apply(false);
      break;
    default:
      break;
  }
}

void ContainerModel::OnMouseWheel(int distance) { MoveTo(position_ - WheelStep(distance)); }

void ContainerModel::Save(PropertyBag& bag) const {
  Properties().Save(*this, ContainerModel(), bag);
}

void ContainerModel::Load(const PropertyBag& bag) {
  Properties().Load(*this, ContainerModel(), bag);
}

}  // namespace nimbra::ui
