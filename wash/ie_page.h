// The "Internet Explorer" page as designed, with its layout rules.
#pragma once

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

class Program;

const ui::WindowDesign& IEPageDesign();
void ArrangeIEPage(ui::PageArrangement& arrangement);

// The user has just clicked check box `index` of the page, which now shows `checked`; returns the
// state the box keeps. Favorites are the user's own bookmarks: checking them asks once whether
// every wash is really to remove them, and No leaves the box unchecked.
bool ConfirmIEOptionClick(Program& program, int index, bool checked);

}  // namespace nimbra
