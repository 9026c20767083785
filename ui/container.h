// The scrolling page container's model: children's recorded tops, the scroll bar's range, page
// and position, and the scroll and wheel messages. Child positions are in twips, scroll
// positions in pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/colour_value.h"
#include "ui/property_bag.h"

namespace nimbra::ui {

// The window side: the container's children and its vertical scroll bar.
class ContainerView {
 public:
  virtual ~ContainerView() = default;
  virtual int OwnHeight() = 0;  // twips
  virtual int ChildCount() = 0;
  virtual int ChildTop(int index) = 0;  // twips
  virtual int ChildHeight(int index) = 0;
  virtual void SetChildTop(int index, int top) = 0;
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

class ContainerModel {
 public:
  uint32_t BackColor = SystemColour(kButtonFace);
  int PaddingBottom = 5;

  void Attach(ContainerView* view) { view_ = view; }
  bool EnableScroll() const { return enableScroll_; }
  // Stores the flag and shows or hides the scroll bar at once.
  void SetEnableScroll(bool on);
  bool bScroll() const { return bScroll_; }
  int scrollPosition() const { return position_; }
  int appliedPosition() const { return applied_; }
  int contentHeight() const { return content_; }
  const std::vector<int>& tags() const { return tags_; }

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

  ContainerView* view_ = nullptr;
  bool enableScroll_ = true;
  bool bScroll_ = false;
  bool initialised_ = false;
  int twipsPerPixel_ = 15;
  int content_ = 0;
  int ownHeight_ = 0;
  int position_ = 0;
  int applied_ = 0;
  std::vector<int> tags_;
};

}  // namespace nimbra::ui
