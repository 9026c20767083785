// The Other Programs page's design and layout rule: its columns of check boxes and its buttons
// stay apart and clear of the scroll bar, and each row reaches the page's right edge, at the
// design width and wider, with and without the scroll bar.
#include "wash/other_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {
namespace {

std::string Describe(const ui::Placement& placement) {
  return ui::ControlKey(placement.name, placement.index);
}

bool Overlap(const ui::Box& a, const ui::Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Some control to the right of `box` on its row.
bool HasRightNeighbour(const std::vector<ui::Placement>& all, const ui::Box& box) {
  for (const ui::Placement& other : all) {
    const ui::Box& o = other.box;
    if (o.top < box.top + box.height && box.top < o.top + o.height &&
        o.left >= box.left + box.width) {
      return true;
    }
  }
  return false;
}

TEST(OtherPageLayout, ColumnsStayApartAndRowsReachTheRightEdge) {
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(OtherPageDesign()));
  for (const bool scrolling : {false, true}) {
    for (const int width : {460, 800}) {
      SCOPED_TRACE(std::to_string(width) + (scrolling ? " scrolling" : ""));
      const ui::PageMetrics metrics{width, 285, 16, scrolling};
      ui::PageArrangement page(OtherPageDesign(), 15, metrics);
      ArrangeOtherPage(page);
      const int right = width - metrics.Margin();
      const std::vector<ui::Placement>& all = page.All();
      for (size_t i = 0; i < all.size(); ++i) {
        const ui::Box& box = all[i].box;
        EXPECT_LE(box.left + box.width, right) << Describe(all[i]);
        for (size_t j = i + 1; j < all.size(); ++j) {
          EXPECT_FALSE(Overlap(box, all[j].box)) << Describe(all[i]) << " " << Describe(all[j]);
        }
        if (all[i].name == "chOther" && !HasRightNeighbour(all, box)) {
          EXPECT_EQ(right, box.left + box.width) << Describe(all[i]);
        }
      }
      for (const int header : {3, 4, 5}) {
        EXPECT_EQ(right, page.At("fhHdr", header).left + page.At("fhHdr", header).width);
      }
      // The note's rule leaves the scroll bar's width out twice.
      const ui::Box note = page.At("flOther");
      EXPECT_EQ(right - (scrolling ? metrics.scrollBarWidth : 0), note.left + note.width);
    }
  }
}

}  // namespace
}  // namespace nimbra
