// The scrolling page container's model: children's recorded tops, the scroll bar's range, page
// and position, and the scroll and wheel messages. Child positions are in twips, scroll
// positions in pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/colour_value.h"
#include "ui/property_bag.h"
#include "ui/property_table.h"

namespace nimbra::ui {

// A child of the container, as the window side names it (its window handle).
using ContainerChild = intptr_t;

// The window side: the container's children and its vertical scroll bar.
class ContainerView {
 public:
  virtual ~ContainerView() = default;
  virtual int OwnHeight() = 0;  // twips
  // The children there are now, in any order.
  virtual std::vector<ContainerChild> Children() = 0;
  virtual int ChildTop(ContainerChild child) = 0;  // twips
  virtual int ChildHeight(ContainerChild child) = 0;
  virtual void SetChildTop(ContainerChild child, int top) = 0;
  // Range 0 to max, page and position in one call, with a redraw.
  virtual void SetScrollInfo(int max, int page, int position) = 0;
  virtual void SetScrollPosition(int position) = 0;
  // The position as the scroll bar has clamped it.
  virtual int ScrollPosition() = 0;
  virtual void ShowScrollBar(bool show) = 0;
  // Updates the container's window at once.
  virtual void UpdateNow() = 0;
};

// The steps of the scroll messages, in pixels.
constexpr int kLineStep = 15;
constexpr int kPageStep = 50;
constexpr int kWheelNotch = 120;

// The scroll range's maximum for content and padding: content / twipsPerPixel + padding − 1.
int ContainerScrollMax(int contentTwips, int twipsPerPixel, int paddingBottom);
// Pixels a wheel turn of `distance` moves: distance × 15 / 120, towards zero.
int WheelStep(int distance);

// A child's top as set-up found it, the place it returns to less the scroll offset.
struct RecordedTop {
  ContainerChild child = 0;
  int top = 0;  // twips
};

enum class ContainerChange {
  kStored,     // takes effect at the next update of the scroll bar
  kRepaint,    // the background is painted again
  kScrollBar,  // the scroll bar was shown or hidden at once
};
class ContainerModel;
using ContainerTable = PropertyTable<ContainerModel, ContainerChange>;

class ContainerModel {
 public:
  static const ContainerTable& Properties();

  uint32_t BackColor = SystemColour(kButtonFace);
  int PaddingBottom = 5;

  void Attach(ContainerView* view) { view_ = view; }
  bool EnableScroll() const { return enableScroll_; }
  // Stores the flag and shows or hides the scroll bar at once.
  ContainerChange SetEnableScroll(bool on);
  bool bScroll() const { return bScroll_; }
  int scrollPosition() const { return position_; }
  int appliedPosition() const { return applied_; }
  int contentHeight() const { return content_; }
  const std::vector<RecordedTop>& tags() const { return tags_; }

  // Records every child's top and the content height, then updates the scroll bar.
  void InitContainer(int twipsPerPixel);
  // Scroll bar position 0 and every child at its recorded top; the remembered positions stay.
  void Reset();
  // After InitContainer and on every resize.
  void UpdateScrollBar();
  void OnVScroll(int code, int thumb);
  void OnMouseWheel(int distance);

  void Save(PropertyBag& bag) const;
  void Load(const PropertyBag& bag);

 private:
  void Apply(bool read);
  void MoveTo(int position);
  // Every recorded child that is still there at its top less `offset` twips; a child destroyed or
  // re-ordered since set-up moves nothing else.
  void PlaceChildren(int offset);

  ContainerView* view_ = nullptr;
  bool enableScroll_ = true;
  bool bScroll_ = false;
  bool initialised_ = false;
  int twipsPerPixel_ = 15;
  int content_ = 0;
  int ownHeight_ = 0;
  int position_ = 0;
  int applied_ = 0;
  int placedOffset_ = 0;  // twips the children stand above their recorded tops now
  std::vector<RecordedTop> tags_;
};

}  // namespace nimbra::ui
