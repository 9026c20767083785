// Designs are drawn up in pixels of a screen at 96 dots per inch. A screen set to larger text
// (120, 144, 192 dpi) gets every place and size scaled by the same factor as its fonts, so that
// the texts still fit their controls.
#pragma once

#include "ui/window_design.h"

namespace nimbra::ui {

inline constexpr int kDesignDpi = 96;

// Design pixels to the screen's, rounded to the nearest pixel.
int ToScreenPixels(int designPixels, int dpi);
Box ToScreenPixels(const Box& design, int dpi);
// The screen's pixels back to design pixels, rounded to the nearest.
int ToDesignPixels(int screenPixels, int dpi);

}  // namespace nimbra::ui
