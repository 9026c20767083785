// The "Wipe Files" page as designed, with its layout rules.
#pragma once

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

// The page as designed. Its Wipe button lives on the bar under the page: its row is placed in
// the bar's pixels, and the arrangement puts it at the bar's right end.
const ui::WindowDesign& WipePageDesign();
void ArrangeWipePage(ui::PageArrangement& arrangement);
inline constexpr const char* kWipeBarButton = "fbWipe";
// The drive whose free space is wiped, and the button that wipes it.
inline constexpr const char* kWipeDriveList = "cmbWipeDrive";
inline constexpr const char* kWipeFreeButton = "fbWipeFree";

}  // namespace nimbra
