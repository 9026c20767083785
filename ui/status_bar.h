// The status bar kit's model: panels with style bits, minimum width, key and text; their right
// edges; whether a panel needs the periodic refresh.
#pragma once

#include <string>
#include <vector>

namespace nimbra::ui {

// Panel style bits: the common status bar's own, and the kit's clock panel.
constexpr unsigned kPanelNoBorders = 0x100;
constexpr unsigned kPanelPopOut = 0x200;
constexpr unsigned kPanelOwnerDraw = 0x1000;
constexpr unsigned kPanelClock = 0x10000;  // shows the time, refreshed periodically
constexpr unsigned kPanelStyleBits = kPanelNoBorders | kPanelPopOut | kPanelOwnerDraw;

// The refresh period while a panel needs it.
constexpr long kStatusRefreshMilliseconds = 250;

struct StatusPanel {
  unsigned style = 0;
  int minWidth = 0;
  std::string key;
  std::string text;
};

class StatusBarModel {
 public:
  // The new panel's index; -1 when the key is already taken or the width is negative.
  int AddPanel(unsigned style, int minWidth, const std::string& key);
  // The panel of that key (case-sensitive); -1 when there is none.
  int IndexOf(const std::string& key) const;
  // False when no panel has the key.
  bool SetPanelText(const std::string& key, const std::string& text);
  // Empty for an index out of range.
  std::string PanelKey(int index) const;
  int count() const { return static_cast<int>(panels_.size()); }
  const StatusPanel& panel(int index) const { return panels_[static_cast<size_t>(index)]; }
  // The panels' right edges: each as wide as its minimum, the last reaching the end (-1).
  std::vector<int> RightEdges() const;
  bool NeedsRefresh() const;

 private:
  std::vector<StatusPanel> panels_;
};

// The clock panel's text: "hh:mm:ss".
std::string ClockText(int hour, int minute, int second);

}  // namespace nimbra::ui
