// What a laid-out window looks like to a reader, as rectangles: each item of its design (a child
// window or a part its parent draws) with its place, and the room its caption needs in its font.
// A written form of it (one window per file) lets a scenario check every window it walks through
// for cut captions, overlapping controls and controls outside their parent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/window_design.h"

namespace nimbra::ui {

struct LayoutItem {
  std::string key;     // "name" or "name(index)"
  std::string kind;    // the design kind's word (DesignKindWord)
  std::string parent;  // "" for the window itself
  Box box;             // within the parent's client area, in screen pixels
  bool visible = true;
  // The size the caption needs inside the control, its frame and check mark included; 0 x 0 for
  // a control without a caption.
  int captionWidth = 0;
  int captionHeight = 0;
  // Shows a scroll bar, so its children may lie beyond its client area that way.
  bool scrollsDown = false;
  bool scrollsAcross = false;
  std::string caption;
};

struct LayoutDump {
  std::string window;
  int clientWidth = 0;
  int clientHeight = 0;
  bool scrollsDown = false;  // the window itself scrolls its items
  bool scrollsAcross = false;
  std::vector<LayoutItem> items;
};

// A word for each design kind, as the dump writes it.
std::string DesignKindWord(DesignKind kind);

// One line for the window, then one line per item, fields separated by tabs; the caption last.
std::string FormatLayoutDump(const LayoutDump& dump);
// Reads what FormatLayoutDump wrote; lines it cannot read are left out.
LayoutDump ParseLayoutDump(std::string_view text);

// What a reader would see wrong, one line each: a caption larger than its control; two shown
// items of one parent that overlap without one holding the other; an item reaching out of its
// parent's client area, where that parent does not scroll. Empty when the window reads well.
std::vector<std::string> LayoutFaults(const LayoutDump& dump);

}  // namespace nimbra::ui
