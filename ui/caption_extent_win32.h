// The room a control's caption needs in its own font, measured as the control draws it: the
// frame, border, padding, picture or check mark round the text included.
#pragma once

#include <string>

#include "app/windows_support_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra::ui {

// In screen pixels.
struct CaptionExtent {
  int width = 0;
  int height = 0;  // 0 where only the width can cut the caption (a flat button's)
  std::string text;
};

// For a control `width` x `height` screen pixels large: a label of several lines, and a check box
// that wraps, wrap within that width, so only the height (or a word longer than the width) can be
// too much; a width of 0 measures one line. False for a control without a caption.
bool MeasureCaption(const BuiltWindow& built, const ControlDesign& control, int width, int height,
                    CaptionExtent* extent);

}  // namespace nimbra::ui
