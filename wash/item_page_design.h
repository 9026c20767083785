// How the wash-item pages with sections of check boxes (Other Programs, Web Browsers) lay them
// out, in pixels at the design density: a header across the page, and the short captions of a
// browser's items in two columns of three rows below it, so that both pages line up alike.
#pragma once

#include <string>
#include <vector>

#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra::item_page {

inline constexpr int kHeaderLeft = 5;
inline constexpr int kHeaderWidth = 520;
inline constexpr int kLineHeight = 18;
// The first row of boxes sits this far below its section's header, as on the Windows page.
inline constexpr int kFirstRow = 24;
inline constexpr int kRow = 20;
// Between the last row of a section and the next header.
inline constexpr int kSectionGap = 10;
inline constexpr int kBoxLeft = 14;
// A box as wide as the page's headers leave it.
inline constexpr int kFullWidth = kHeaderLeft + kHeaderWidth - kBoxLeft;
inline constexpr int kColumns[] = {kBoxLeft, 220};
inline constexpr int kColumnWidth = 200;
inline constexpr int kColumnRows = 3;

// Where the next section begins below `rows` rows of boxes, the first of them at `top`.
constexpr int SectionEnd(int top, int rows) {
  return top + rows * kRow - (kRow - kLineHeight) + kSectionGap;
}

void Add(ui::WindowDesign& design, const char* name, int index, ui::DesignKind kind,
         const ui::Box& pixels, std::string properties = {});
// A section's header at `top`.
void AddHeader(ui::WindowDesign& design, const char* name, int index, int top, const char* caption);
// The check boxes `name`(firstIndex + i) with `captions` (two columns' worth at the most), down
// the first column and then the second, from the row at `top`.
void AddColumnBoxes(ui::WindowDesign& design, const char* name, int firstIndex,
                    const std::vector<const char*>& captions, int top);
// The second column's boxes of such a section of `count` boxes stretched to the page's right
// edge: they end their rows, and their captions must never run under the scroll bar.
void StretchRowEnds(ui::PageArrangement& arrangement, const char* name, int firstIndex, int count);

}  // namespace nimbra::item_page
