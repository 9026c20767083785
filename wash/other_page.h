// The "Other Programs" page: the check boxes of the Netscape/Mozilla, Opera and Office tracks with
// the two profile buttons, as designed, with its layout rule and the note shown when no Office
// version is registered.
#pragma once

#include <string>

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

class StringTable;

const ui::WindowDesign& OtherPageDesign();
void ArrangeOtherPage(ui::PageArrangement& arrangement);
// The note shown under the Office boxes when no Office version is registered ("Microsoft Office
// is not installed", as the wash reports it). The Office boxes stay usable: they are settings.
std::string OfficeMissingNote(const StringTable& strings);

}  // namespace nimbra
