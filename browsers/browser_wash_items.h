// Today's browsers as wash items of the catalogue: the five items of each family, each with its
// check box among Settings::BrowserOptions.
#pragma once

#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

struct BrowserEntry;

// The Chromium family's items (check boxes 0 to 4), then the Firefox family's (5 to 9); each
// washer is called with WasherCall::browserProfile.
std::vector<WashItemEntry> BrowserWashItems();
// True when the item of this check box is one of the browser's.
bool BrowserRunsItem(const BrowserEntry& browser, int checkBox);

}  // namespace nimbra
