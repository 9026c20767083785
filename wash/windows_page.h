// The "Windows" page: the check boxes of the Windows tracks, as designed, with its layout rule and
// which boxes this Windows offers.
#pragma once

#include <string>

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

const ui::WindowDesign& WindowsPageDesign();
void ArrangeWindowsPage(ui::PageArrangement& arrangement);
// The start menu's list of frequent programs exists from Windows XP on.
bool OffersFrequentPrograms(const std::string& osFamily);
inline constexpr int kFrequentProgramsBox = 9;

}  // namespace nimbra
