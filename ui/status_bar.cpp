// The status bar kit's panels.
#include "ui/status_bar.h"

#include <algorithm>
#include <cstdio>

namespace nimbra::ui {

// An empty key marks an unnamed panel, so several may share it; a non-empty key must be unique.
// With two panels present, a valid third returns index 2, the position that IndexOf will later
// find.
int StatusBarModel::AddPanel(unsigned style, int minWidth, const std::string& key) {
  if (minWidth < 0 || (!key.empty() && IndexOf(key) >= 0)) return -1;
  panels_.push_back(StatusPanel{style, minWidth, key, {}});
  return count() - 1;
}

int StatusBarModel::IndexOf(const std::string& key) const {
  for (size_t i = 0; i < panels_.size(); ++i) {
    if (panels_[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

bool StatusBarModel::SetPanelText(const std::string& key, const std::string& text) {
  const int index = IndexOf(key);
  if (index < 0) return false;
  panels_[static_cast<size_t>(index)].text = text;
  return true;
}

std::string StatusBarModel::PanelKey(int index) const {
  return index >= 0 && index < count() ? panels_[static_cast<size_t>(index)].key : std::string();
}

// The edges are running sums of the minimum widths: widths 50, 80 and 60 give 50, 130 and 190, and
// the last is then replaced, so the result is 50, 130, -1. Without panels the list stays empty.
std::vector<int> StatusBarModel::RightEdges() const {
  std::vector<int> edges;
  int right = 0;
  for (const StatusPanel& panel : panels_) {
    right += panel.minWidth;
    edges.push_back(right);
  }
  if (!edges.empty()) edges.back() = -1;
  return edges;
}

// The style's clock bit alone decides this; a panel's text or key plays no part.
bool StatusBarModel::NeedsRefresh() const {
  return std::any_of(panels_.begin(), panels_.end(),
                     [](const StatusPanel& p) { return (p.style & kPanelClock) != 0; });
}

std::string ClockText(int hour, int minute, int second) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  return text;
}

}  // namespace nimbra::ui
