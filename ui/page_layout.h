// The layout rules pages share: a page's controls stretched to its width or aligned to its right
// edge, leaving room for the container's scroll bar when it shows one.
#pragma once

#include <string>
#include <vector>

#include "ui/window_design.h"

namespace nimbra::ui {

// The page container's client size in pixels and its scroll bar.
struct PageMetrics {
  int width = 0;
  int height = 0;
  int scrollBarWidth = 0;  // the system's vertical scroll bar
  bool scrolling = false;  // the container shows its scroll bar
  // The right margin: 5 pixels, plus the scroll bar when it shows.
  int Margin() const { return (scrolling ? scrollBarWidth : 0) + 5; }
};

// Where one control goes.
struct Placement {
  std::string name;
  int index = -1;
  Box box;
};

// The page's controls at their design places, in pixels, for the rules to change.
class PageArrangement {
 public:
  PageArrangement(const WindowDesign& design, int twipsPerPixel, const PageMetrics& metrics);

  // The control's place, which must be in the design.
  Box& At(const std::string& name, int index = -1);
  // Width := page width - left - margin.
  void Stretch(const std::string& name, int index = -1);
  // Left := page width - width - margin.
  void RightAlign(const std::string& name, int index = -1);
  // Every element of an array, stretched.
  void StretchArray(const std::string& name);
  // Every control's place, in design order.
  const std::vector<Placement>& All() const { return current_; }
  const PageMetrics& metrics() const { return metrics_; }

 private:
  const WindowDesign& design_;
  PageMetrics metrics_;
  std::vector<Placement> current_;
};

}  // namespace nimbra::ui
