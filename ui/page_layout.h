// The layout rules pages share: a page's controls stretched to its width or aligned to its right
// edge, leaving room for the container's scroll bar when it shows one.
#pragma once

#include <functional>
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

// The room a caption needs, measured by the window in the control's font, in the page's
// pixels: on one line when `wrapWidth` is 0, else wrapped within that width.
struct CaptionNeed {
  int width = 0;
  int height = 0;
};
using CaptionMeasure =
    std::function<bool(const ControlDesign& control, int wrapWidth, CaptionNeed* need)>;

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
  // Gives captions the room they need before the page's rules run: a check box takes its
  // caption's width, a label of one line grows to its caption; neither reaches past its
  // parent's right margin. A check box whose caption still does not fit wraps within that
  // width, taller by its extra lines, and what lies below it in the same parent moves down as
  // much. True when a control's top or height changed from the design.
  bool FitCaptions(const CaptionMeasure& measure);
  // The room a control's caption needs, through the measure FitCaptions was given (wrapped
  // within `wrapWidth` when above 0); false before FitCaptions or for a control without one.
  bool Measure(const std::string& name, int index, int wrapWidth, CaptionNeed* need) const;
  // A label of several lines grows in height to its wrapped caption at its width.
  void FitHeight(const std::string& name, int index = -1);
  // Every control's place, in design order.
  const std::vector<Placement>& All() const { return current_; }
  const PageMetrics& metrics() const { return metrics_; }
  // A length of the design (pixels at 96 dpi) in the page's pixels, which larger text scales.
  int Pixels(int designPixels) const {
    return designPixels * kDesignTwipsPerPixel / twipsPerPixel_;
  }

 private:
  const WindowDesign& design_;
  PageMetrics metrics_;
  std::vector<Placement> current_;
  CaptionMeasure measure_;
  int twipsPerPixel_ = kDesignTwipsPerPixel;
};

}  // namespace nimbra::ui
