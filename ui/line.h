// The groove line's model: its orientation follows its shape, its thickness is 2 pixels.
#pragma once

#include "ui/control_geometry.h"
#include "ui/property_bag.h"

namespace nimbra::ui {

enum LineOrientation : int { kHorizontal = 0, kVertical = 1 };
constexpr int kLineThickness = 2;

struct LineShape {
  int orientation = kHorizontal;
  Rect edgeRect;  // the etched edge runs along its top (horizontal) or left side (vertical)
  int forcedWidth = 0;
  int forcedHeight = 0;
};

// For a control of width × height: horizontal when wider than high.
LineShape ShapeLine(int width, int height);

inline void SaveLine(int orientation, PropertyBag& bag) {
  bag.WriteInt("Orientation", orientation, kHorizontal);
}
inline int LoadLine(const PropertyBag& bag) { return bag.ReadInt32("Orientation", kHorizontal); }

}  // namespace nimbra::ui
