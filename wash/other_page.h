// The "Other Programs" page as designed, with its layout rules.
#pragma once

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

const ui::WindowDesign& OtherPageDesign();
void ArrangeOtherPage(ui::PageArrangement& arrangement);

}  // namespace nimbra
