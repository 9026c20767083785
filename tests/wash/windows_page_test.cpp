// The "Windows" page as designed: its boxes stand in the order the wash takes their items.
#include "wash/windows_page.h"

#include <gtest/gtest.h>

#include "wash/wash_catalogue.h"

namespace nimbra {
namespace {

TEST(WindowsPageDesign, TheBoxesStandInTheOrderTheWashTakesTheItems) {
  const ui::WindowDesign& design = WindowsPageDesign();
  const WashGroupEntry& windows = WashCatalogue().front();
  ASSERT_EQ("Wash_Windows", std::string(windows.captionKey));
  int above = -1;
  for (const WashItemEntry& item : windows.items) {
    const ui::ControlDesign* box = design.Find("chWindows", item.checkBox);
    ASSERT_NE(nullptr, box) << item.checkBox;
    EXPECT_GT(box->top, above) << item.captionKey;
    above = box->top;
  }
}

}  // namespace
}  // namespace nimbra
