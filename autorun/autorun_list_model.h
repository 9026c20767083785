// The Autorun page's data without a window: the check-box list (item text, location index as item
// data, check mark), the details of the current item, and the page's flags.
#pragma once

#include <string>
#include <vector>

namespace nimbra {

struct AutorunItem {
  std::string text;  // the entry's name
  int location = 0;  // the location index
  bool checked = false;
};

// What the details panel shows for the current item.
struct AutorunDetails {
  std::string name;
  std::string commandLine;
  std::string location;
  std::string counter;  // "%1 of %2 items selected"
  bool commandLineEnabled = false;
};

class AutorunListModel {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<AutorunItem>& Items() const { return items_; }
  const AutorunItem& Item(int index) const { return items_[index]; }
  AutorunItem& Item(int index) { return items_[index]; }
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  void Clear();
  void Add(AutorunItem item) { items_.push_back(std::move(item)); }
  void Remove(int index);

  // The current item; -1 for none. Setting it keeps it within the list.
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int index);
  int CheckedCount() const;
  // The items of that name (compared without regard to letter case).
  std::vector<int> Find(const std::string& name) const;

  AutorunDetails details;
  // Set while the list is filled or an edited name is written back: item events are ignored.
  bool loading = false;
  // Set while the details are filled: their changes do not enable Apply.
  bool filling = false;
  bool applyEnabled = false;

 private:
  std::vector<AutorunItem> items_;
  int listIndex_ = -1;
};

}  // namespace nimbra
