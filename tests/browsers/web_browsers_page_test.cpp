// The Web Browsers page's design and layout rule, and the lines of its list of browsers found.
#include "browsers/web_browsers_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/browser_catalogue.h"
#include "lang/string_table.h"
#include "ui/page_layout.h"

namespace nimbra {
namespace {

// Arranges the page from numbers alone, with no window, and then checks the text of its browser
// list. The design is tested by itself first, then arranged at two widths, with and without
// scrolling, and the resulting boxes are compared with each other and with the right margin.
// Overlap uses strict comparisons, so boxes that only touch are apart: one ending at 100 and one
// starting at 100 do not overlap.
bool Overlap(const ui::Box& a, const ui::Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST(WebBrowsersPageLayout, ControlsStayApartAndClearOfTheScrollBar) {
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(WebBrowsersPageDesign()));
  for (const int width : {531, 800}) {
    for (const bool scrolling : {false, true}) {
      // Names the width and scrolling state in a failure, since the same checks run for four
      // combinations.
      SCOPED_TRACE(std::to_string(width) + (scrolling ? " scrolling" : ""));
      ui::PageMetrics metrics{width, 285, 17, scrolling};
      ui::PageArrangement page(WebBrowsersPageDesign(), 15, metrics);
      ArrangeWebBrowsersPage(page);
      const std::vector<ui::Placement>& all = page.All();
      for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_LE(all[i].box.left + all[i].box.width, width - metrics.Margin())
            << ui::ControlKey(all[i].name, all[i].index);
        // Starting at i + 1 compares a pair once and never a box with itself, which would count as
        // an overlap.
        for (size_t j = i + 1; j < all.size(); ++j) {
          EXPECT_FALSE(Overlap(all[i].box, all[j].box))
              << ui::ControlKey(all[i].name, all[i].index) << " and "
              << ui::ControlKey(all[j].name, all[j].index);
        }
      }
      // The list takes the width the button leaves it.
      EXPECT_EQ(page.At("fbKeepSites").left - 10,
                page.At("lbBrowsers").left + page.At("lbBrowsers").width);
    }
  }
}

TEST(WebBrowsersPageList, OneLineAProfileOrOneSayingNoneWasFound) {
  StringTable strings;
  EXPECT_EQ(std::vector<std::string>{"No web browser found"}, FoundBrowserLines(strings, {}));
  const BrowserEntry& chrome = BrowserCatalogue().front();
  const BrowserEntry& firefox = BrowserCatalogue().back();
  // Two profiles share a browser to show that lines are not merged by browser and keep the order
  // given.
  std::vector<BrowserProfile> profiles(3);
  profiles[0].browser = &chrome;
  profiles[0].name = "Person 1";
  profiles[1].browser = &chrome;
  profiles[1].name = "Work";
  profiles[2].browser = &firefox;
  profiles[2].name = "default-release";
  EXPECT_EQ((std::vector<std::string>{std::string(chrome.name) + ": Person 1",
                                      std::string(chrome.name) + ": Work",
                                      std::string(firefox.name) + ": default-release"}),
            FoundBrowserLines(strings, profiles));
}

}  // namespace
}  // namespace nimbra
