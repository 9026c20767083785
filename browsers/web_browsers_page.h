// The "Web Browsers" page: the browsers found with their profiles, the item check boxes of each
// family and the "Keep sites..." button, as designed, with its layout rule.
#pragma once

#include <string>
#include <vector>

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

class StringTable;
struct BrowserProfile;

const ui::WindowDesign& WebBrowsersPageDesign();
void ArrangeWebBrowsersPage(ui::PageArrangement& arrangement);
// One line a profile found ("Google Chrome: Work"), in catalogue order; a single line saying that
// none was found when there is none, so the list never looks as if it were still being filled.
std::vector<std::string> FoundBrowserLines(const StringTable& strings,
                                           const std::vector<BrowserProfile>& profiles);

}  // namespace nimbra
