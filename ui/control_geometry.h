// Rectangles and points of the controls' drawing, in pixels, with the platform's conventions:
// right and bottom lie just outside the rectangle.
#pragma once

#include <algorithm>

namespace nimbra::ui {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  // Shrinks by dx on the left and right and dy at the top and bottom (negative values grow).
  Rect Inset(int dx, int dy) const { return Rect{left + dx, top + dy, right - dx, bottom - dy}; }
  Rect Moved(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

// A straight line in one colour from `from` towards `to`, the end point itself not drawn.
struct LineSegment {
  Point from;
  Point to;
  unsigned colour = 0;
  bool operator==(const LineSegment& other) const {
    return from == other.from && to == other.to && colour == other.colour;
  }
};

}  // namespace nimbra::ui

namespace nimbra::ui {

// Text layout flags, with the platform's values.
enum TextFlag : unsigned {
  kTextLeft = 0x0,
  kTextCentre = 0x1,
  kTextRight = 0x2,
  kTextTop = 0x0,
  kTextVerticalCentre = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
  kTextNoPrefix = 0x800,
  kTextWordEllipsis = 0x40000,
};

// Etched edge of the platform's edge drawing, used for grooves.
constexpr int kEdgeEtched = 6;

}  // namespace nimbra::ui
