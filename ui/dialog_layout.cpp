// Dialog rows fitted to their captions.
#include "ui/dialog_layout.h"

#include <algorithm>
#include <numeric>

namespace nimbra::ui {
namespace {

int Right(const Box& box) { return box.left + box.width; }
int Bottom(const Box& box) { return box.top + box.height; }

bool Contains(const Box& outer, const Box& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && Right(inner) <= Right(outer) &&
         Bottom(inner) <= Bottom(outer);
}

bool SameRow(const Box& a, const Box& b) { return a.top < Bottom(b) && b.top < Bottom(a); }

}  // namespace

int FitDialogRows(std::vector<RowItem>& items, int width, int gap, int margin) {
  std::vector<bool> holder(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = 0; j < items.size(); ++j) {
      if (i != j && Contains(items[i].box, items[j].box) && !(items[i].box == items[j].box)) {
        holder[i] = true;
      }
    }
  }
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return items[a].box.left < items[b].box.left; });
  std::vector<Box> designed;
  for (const RowItem& item : items) designed.push_back(item.box);
  int needed = width;
  for (size_t n = 0; n < order.size(); ++n) {
    const size_t i = order[n];
    if (holder[i]) continue;
    Box& box = items[i].box;
    if (items[i].need > box.width) box.width = items[i].need;
    // What lay right of it on its row keeps its gap to it.
    for (size_t m = n + 1; m < order.size(); ++m) {
      const size_t k = order[m];
      Box& next = items[k].box;
      // One that lay over it by design is not its row's next.
      if (holder[k] || !SameRow(box, next) || designed[k].left < Right(designed[i])) continue;
      const int push = Right(box) + gap - next.left;
      if (push > 0) next.left += push;
    }
    needed = std::max(needed, Right(box) + margin);
  }
  return needed;
}

}  // namespace nimbra::ui
