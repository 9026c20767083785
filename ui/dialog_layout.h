// A dialog's rows made to fit its captions in the language shown: a control whose caption needs
// more than its design width grows, and what follows it on its row moves right; the dialog grows
// wider when a row no longer fits.
#pragma once

#include <vector>

#include "ui/window_design.h"

namespace nimbra::ui {

struct RowItem {
  Box box;       // within the dialog, in the dialog's pixels
  int need = 0;  // the caption's width; 0 for a control without one
};

// Changes the items' boxes; returns the client width the dialog then needs (at least `width`).
// Items that hold others (a frame round a picture and a text) keep their place and are no row's.
int FitDialogRows(std::vector<RowItem>& items, int width, int gap, int margin);

}  // namespace nimbra::ui
