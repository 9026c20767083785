// The groove line's orientation and size.
#include "ui/line.h"

namespace nimbra::ui {

// Derives a groove line's orientation and forced thickness from its size, and stores the
// orientation as its single property. A 100 × 10 control becomes a horizontal line of 100 × 2; a
// square one counts as vertical, so 10 × 10 becomes 2 × 10.
LineShape ShapeLine(int width, int height) {
  LineShape shape;
  shape.orientation = width > height ? kHorizontal : kVertical;
  shape.edgeRect = Rect{0, 0, width, height};
  shape.forcedWidth = shape.orientation == kHorizontal ? width : kLineThickness;
  shape.forcedHeight = shape.orientation == kHorizontal ? kLineThickness : height;
  return shape;
}

const LineTable& LinePropertyTable() {
  static const LineTable table{
      {"Orientation", Field<&LineProperties::Orientation>, LineChange::kRedraw},
  };
  return table;
}

void SaveLine(int orientation, PropertyBag& bag) {
  LinePropertyTable().Save(LineProperties{orientation}, LineProperties(), bag);
}

int LoadLine(const PropertyBag& bag) {
  // Starts at the default, horizontal.
  LineProperties line;
  LinePropertyTable().Load(line, LineProperties(), bag);
  return line.Orientation;
}

}  // namespace nimbra::ui
