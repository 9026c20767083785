// Today's browsers as wash items.
#include "browsers/browser_wash_items.h"

#include "browsers/browser_catalogue.h"
#include "browsers/browser_washers.h"

namespace nimbra {
namespace {

constexpr const char* kCaptions[kBrowserItemCount] = {
    "Browsers_History", "Browsers_Cookies", "Browsers_Cache", "Browsers_Session", "Browsers_Forms"};

int FamilyBase(BrowserFamily family) {
  return family == BrowserFamily::kChromium ? 0 : kBrowserItemCount;
}

}  // namespace

std::vector<WashItemEntry> BrowserWashItems() {
  std::vector<WashItemEntry> items;
  for (BrowserFamily family : {BrowserFamily::kChromium, BrowserFamily::kFirefox}) {
    for (int i = 0; i < kBrowserItemCount; ++i) {
      const BrowserItem item = static_cast<BrowserItem>(i);
      items.push_back(
          {FamilyBase(family) + i, kCaptions[i], [item](Program& program, const WasherCall& call) {
             if (call.browserProfile != nullptr) {
               WashBrowserItem(program, *call.browserProfile, item);
             }
           }});
    }
  }
  return items;
}

bool BrowserRunsItem(const BrowserEntry& browser, int checkBox) {
  const int base = FamilyBase(browser.family);
  if (checkBox < base || checkBox >= base + kBrowserItemCount) return false;
  return BrowserHasItem(browser, static_cast<BrowserItem>(checkBox - base));
}

}  // namespace nimbra
