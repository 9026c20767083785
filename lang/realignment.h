// Re-alignment of the main window's pages after a language change: the controls beside labels
// move to the right of the widest label, since translated labels change width.
#pragma once

#include <string>
#include <vector>

#include "lang/control_table.h"

namespace nimbra {

// A control or an element of a control array (index -1 for a single control).
struct ControlId {
  std::string name;
  int index = -1;
};

// The aligned controls' left := the largest right edge of the reference controls, the right edge
// being left + width + the gap (pixels, converted to the page's unit). A reference whose caption
// needs more than its width is first widened to fit it, so that what follows moves past the
// whole caption instead of covering its end.
struct AlignmentRule {
  std::vector<ControlId> references;
  int gapPixels = 0;
  std::vector<ControlId> aligned;
};

// The rules in the order they are applied; later rules see what earlier ones moved.
const std::vector<AlignmentRule>& ReAlignmentRules();
// The buttons that grow to a longer caption before the rules run: those whose rows the pages'
// layout or the rules place from their widths (the bars' buttons, the Apply and Reset pairs,
// Select all and Deselect all), so that the controls beside them make room.
const std::vector<ControlId>& FittedButtons();

// The left edge the rule gives for reference spans (left, width); false when there is none.
struct Span {
  int left = 0;
  int width = 0;
};
bool AlignedLeft(const std::vector<Span>& references, int gapPixels, int twipsPerPixelX, int* left);

// Applies every rule to the window; a rule whose controls are missing does what it can.
void ReAlignPages(LocalisedWindow& window, int twipsPerPixelX);

}  // namespace nimbra
