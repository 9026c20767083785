// The wash-item pages' sections: headers and columns of check boxes.
#include "wash/item_page_design.h"

#include <utility>

namespace nimbra::item_page {

void Add(ui::WindowDesign& design, const char* name, int index, ui::DesignKind kind,
         const ui::Box& pixels, std::string properties) {
  design.controls.push_back(ui::PageControl(name, index, kind, pixels, std::move(properties)));
}

void AddHeader(ui::WindowDesign& design, const char* name, int index, int top,
               const char* caption) {
  Add(design, name, index, ui::DesignKind::kHeader, {kHeaderLeft, top, kHeaderWidth, kLineHeight},
      std::string("Caption=") + caption);
}

void AddColumnBoxes(ui::WindowDesign& design, const char* name, int firstIndex,
                    const std::vector<const char*>& captions, int top) {
  for (size_t i = 0; i < captions.size(); ++i) {
    const int column = static_cast<int>(i) / kColumnRows;
    const int row = static_cast<int>(i) % kColumnRows;
    Add(design, name, firstIndex + static_cast<int>(i), ui::DesignKind::kCheckBox,
        {kColumns[column], top + row * kRow, kColumnWidth, kLineHeight},
        std::string("Caption=") + captions[i]);
  }
}

void StretchRowEnds(ui::PageArrangement& arrangement, const char* name, int firstIndex, int count) {
  for (int i = kColumnRows; i < count; ++i) arrangement.Stretch(name, firstIndex + i);
}

}  // namespace nimbra::item_page
