// The Autorun page's list and details without a window.
#include "autorun/autorun_list_model.h"

#include <algorithm>

#include "app/text.h"

namespace nimbra {

void AutorunListModel::Clear() {
  items_.clear();
  listIndex_ = -1;
}

void AutorunListModel::Remove(int index) {
  if (!Valid(index)) return;
  items_.erase(items_.begin() + index);
  // The item that took its place becomes current (the one before it at the end of the list).
  SetListIndex(index);
}

void AutorunListModel::SetListIndex(int index) {
  listIndex_ = items_.empty() ? -1 : std::clamp(index, -1, Count() - 1);
}

int AutorunListModel::CheckedCount() const {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [](const AutorunItem& i) { return i.checked; }));
}

std::vector<int> AutorunListModel::Find(const std::string& name) const {
  std::vector<int> found;
  for (int i = 0; i < Count(); ++i) {
    if (EqualsNoCase(items_[i].text, name)) found.push_back(i);
  }
  return found;
}

}  // namespace nimbra
