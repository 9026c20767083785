// The Files Encryption and Wipe Files pages' layouts: fields and bars follow the page's right
// edge, clear of a scroll bar, while the buttons of the bar under the page follow the bar's.
#include <gtest/gtest.h>

#include "protect/encryption_page.h"
#include "protect/wipe_page.h"
#include "ui/window_design.h"

namespace nimbra {
namespace {

// The bar under the page: as wide as the page, 34 pixels high, never scrolled.
constexpr int kBarHeight = 34;

int Right(const ui::Box& box) { return box.left + box.width; }

struct PageCase {
  const char* name;
  const ui::WindowDesign& (*design)();
  void (*arrange)(ui::PageArrangement&);
  std::vector<const char*> barButtons;  // right to left, 5 pixels apart
  // Pairs of (field, the control at its right end), the latter ending at the margin.
  std::vector<std::pair<ui::ControlDesign, ui::ControlDesign>> rows;
};

ui::ControlDesign Named(const char* name, int index) {
  ui::ControlDesign control;
  control.name = name;
  control.index = index;
  return control;
}

TEST(ToolPagesLayout, FieldsFollowThePageAndButtonsTheBar) {
  const PageCase pages[] = {
      {"encryption",
       &EncryptionPageDesign,
       &ArrangeEncryptionPage,
       {"fbDecrypt", "fbEncrypt"},
       {{Named("txtCrFile", 0), Named("fbBrowse", 0)},
        {Named("txtCrFile", 1), Named("fbBrowse", 1)}}},
      {"wipe",
       &WipePageDesign,
       &ArrangeWipePage,
       {"fbWipe"},
       {{Named("txtWipe", 0), Named("fbBrowse", 3)},
        {Named("fpWipe", 0), Named("lblWipeProg", 0)},
        {Named("fpWipe", 1), Named("lblWipeProg", 1)}}},
  };
  for (const PageCase& page : pages) {
    EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(page.design())) << page.name;
    for (const char* button : page.barButtons) {
      const ui::ControlDesign* designed = page.design().Find(button);
      ASSERT_NE(nullptr, designed) << button;
      const ui::Box box = designed->PixelBox(ui::kDesignTwipsPerPixel);
      EXPECT_LE(box.top + box.height, kBarHeight) << button << " lies outside the bar";
    }
    for (const bool scrolling : {false, true}) {
      for (const int width : {531, 800}) {
        SCOPED_TRACE(std::string(page.name) + " " + std::to_string(width) +
                     (scrolling ? " scrolling" : ""));
        const ui::PageMetrics metrics{width, 249, 16, scrolling};
        ui::PageArrangement arrangement(page.design(), ui::kDesignTwipsPerPixel, metrics);
        page.arrange(arrangement);
        const int right = width - metrics.Margin();
        for (const auto& [field, end] : page.rows) {
          const ui::Box endBox = arrangement.At(end.name, end.index);
          EXPECT_EQ(right, Right(endBox)) << end.Key();
          EXPECT_EQ(endBox.left - 5, Right(arrangement.At(field.name, field.index))) << field.Key();
        }
        int barRight = width - 5;
        for (const char* button : page.barButtons) {
          const ui::Box box = arrangement.At(button);
          EXPECT_EQ(barRight, Right(box)) << button;
          barRight = box.left - 5;
        }
      }
    }
  }
  ui::PageArrangement encryption(EncryptionPageDesign(), ui::kDesignTwipsPerPixel,
                                 ui::PageMetrics{700, 249, 16, true});
  ArrangeEncryptionPage(encryption);
  EXPECT_EQ(700 - 21, Right(encryption.At("fpCrypt")));
  EXPECT_EQ(700 - 21, Right(encryption.At("fhCrypt", 2)));
}

// As narrow as the least window makes them, the pages keep their last controls inside: the
// password fields give way to the note after them, the line of the pass under way ends at the
// margin.
TEST(ToolPagesLayout, NarrowPagesKeepTheirRowsEndsInside) {
  for (const int width : {531, 450, 417}) {
    SCOPED_TRACE(width);
    const ui::PageMetrics metrics{width, 121, 16, true};
    const int right = width - metrics.Margin();
    ui::PageArrangement encryption(EncryptionPageDesign(), ui::kDesignTwipsPerPixel, metrics);
    ArrangeEncryptionPage(encryption);
    const ui::Box note = encryption.At("lblGen", 15);
    EXPECT_LE(Right(note), right);
    EXPECT_EQ(Right(encryption.At("txtCrPass", 0)) + 7, note.left);
    EXPECT_EQ(encryption.At("txtCrPass", 0).width, encryption.At("txtCrPass", 1).width);
    ui::PageArrangement wipe(WipePageDesign(), ui::kDesignTwipsPerPixel, metrics);
    ArrangeWipePage(wipe);
    EXPECT_EQ(right, Right(wipe.At("lblWipeProg", 2)));
  }
}

}  // namespace
}  // namespace nimbra
