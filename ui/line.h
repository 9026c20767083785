// The groove line's model: its orientation follows its shape, its thickness is 2 pixels.
#pragma once

#include "ui/control_geometry.h"
#include "ui/property_bag.h"
#include "ui/property_table.h"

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

struct LineProperties {
  int Orientation = kHorizontal;  // stored only: the shape decides
};
enum class LineChange { kRedraw };
using LineTable = PropertyTable<LineProperties, LineChange>;
const LineTable& LinePropertyTable();

void SaveLine(int orientation, PropertyBag& bag);
int LoadLine(const PropertyBag& bag);

}  // namespace nimbra::ui
