// The "Internet Explorer" page as designed, with its layout rules.
#pragma once

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

const ui::WindowDesign& IEPageDesign();
void ArrangeIEPage(ui::PageArrangement& arrangement);

}  // namespace nimbra
