// Scaling between design pixels and the screen's.
#include "ui/dpi.h"

#include <cstdint>

namespace nimbra::ui {
namespace {

// value × numerator / denominator, rounded half away from zero.
int Rescale(int value, int numerator, int denominator) {
  if (numerator <= 0 || denominator <= 0 || numerator == denominator) return value;
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}

}  // namespace

int ToScreenPixels(int designPixels, int dpi) { return Rescale(designPixels, dpi, kDesignDpi); }

Box ToScreenPixels(const Box& design, int dpi) {
  // Edges are scaled, not sizes, so that neighbours that touch in the design still touch.
  const int left = ToScreenPixels(design.left, dpi);
  const int top = ToScreenPixels(design.top, dpi);
  return Box{left, top, ToScreenPixels(design.left + design.width, dpi) - left,
             ToScreenPixels(design.top + design.height, dpi) - top};
}

int ToDesignPixels(int screenPixels, int dpi) { return Rescale(screenPixels, kDesignDpi, dpi); }

}  // namespace nimbra::ui
