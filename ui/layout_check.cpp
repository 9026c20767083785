// Laid-out windows as rectangles, written, read and checked.
#include "ui/layout_check.h"

#include <map>
#include <sstream>

#include "app/text.h"

namespace nimbra::ui {
namespace {

// Writes a laid-out window as tab-separated lines, reads such lines back, and reports captions
// that do not fit, items that leave their parent and siblings that partly overlap. Writer and
// reader share only these leading words and the order of the fields, so a change to one needs the
// same change in the other. Item boxes are measured from their parent's client area, and an empty
// parent name means the window itself.
constexpr char kWindowLine[] = "window";
constexpr char kItemLine[] = "item";

// Splits at every tab and keeps empty fields, so positions stay fixed: two tabs in a row give an
// empty field between them, and an empty line gives one empty field.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

// Text without a leading number, or a number too large for int, becomes 0, so a damaged field does
// not stop the reading; "12x" reads as 12.
int Number(const std::string& field) {
  try {
    return std::stoi(field);
  } catch (...) {
    return 0;
  }
}

// A caption on one line: a tab or a line break would end the field or the line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::string Scrolls(bool down, bool across) {
  std::string flags;
  if (down) flags += 'v';
  if (across) flags += 'h';
  // The dash keeps the column visibly filled; the reader looks only for the letters v and h.
  return flags.empty() ? "-" : flags;
}

std::string Describe(const LayoutItem& item) {
  std::ostringstream text;
  text << item.key;
  if (!item.caption.empty()) text << " \"" << item.caption << "\"";
  text << " at " << item.box.left << "," << item.box.top << " " << item.box.width << "x"
       << item.box.height;
  return text.str();
}

// Shared edges count as contained, so two equal boxes contain each other.
bool Contains(const Box& outer, const Box& inner) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// The comparisons are strict, so boxes that merely touch do not overlap: one from 0 to 10 and one
// starting at 10 give 10 < 10, which is false.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool Empty(const Box& box) { return box.width <= 0 || box.height <= 0; }

// A parent's client area and how it scrolls.
struct Room {
  int width = 0;
  int height = 0;
  bool down = false;
  bool across = false;
};

}  // namespace

std::string DesignKindWord(DesignKind kind) {
  switch (kind) {
    case DesignKind::kFlatButton:
      return "button";
    case DesignKind::kLabel:
      return "label";
    case DesignKind::kHeader:
      return "header";
    case DesignKind::kLine:
      return "line";
    case DesignKind::kProgress:
      return "progress";
    case DesignKind::kContainer:
      return "container";
    case DesignKind::kStatusBar:
      return "statusbar";
    case DesignKind::kPicture:
      return "picture";
    case DesignKind::kPictureBox:
      return "picturebox";
    case DesignKind::kListBox:
      return "listbox";
    case DesignKind::kTextBox:
      return "textbox";
    case DesignKind::kCheckBox:
      return "checkbox";
    case DesignKind::kComboBox:
      return "combobox";
    case DesignKind::kCheckList:
      return "checklist";
    case DesignKind::kMenu:
      return "menu";
  }
  // Reached only by a value without a case above.
  return "other";
}

std::string FormatLayoutDump(const LayoutDump& dump) {
  std::ostringstream text;
  text << kWindowLine << '\t' << OneLine(dump.window) << '\t' << dump.clientWidth << '\t'
       << dump.clientHeight << '\t' << Scrolls(dump.scrollsDown, dump.scrollsAcross) << '\n';
  for (const LayoutItem& item : dump.items) {
    // These thirteen fields are read back by position. Key, kind and parent are written as they
    // are, so they must hold no tab or line break; only the caption is cleaned.
    text << kItemLine << '\t' << item.key << '\t' << item.kind << '\t' << item.parent << '\t'
         << item.box.left << '\t' << item.box.top << '\t' << item.box.width << '\t'
         << item.box.height << '\t' << (item.visible ? 1 : 0) << '\t' << item.captionWidth << '\t'
         << item.captionHeight << '\t' << Scrolls(item.scrollsDown, item.scrollsAcross) << '\t'
         << OneLine(item.caption) << '\n';
  }
  return text.str();
}

LayoutDump ParseLayoutDump(std::string_view text) {
  LayoutDump dump;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line feed.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Accepts text whose lines end in carriage return and line feed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    const std::vector<std::string> f = Fields(line);
    // Lines that are too short or start with another word are skipped, and extra fields at the end
    // are ignored.
    if (f.size() >= 5 && f[0] == kWindowLine) {
      dump.window = f[1];
      dump.clientWidth = Number(f[2]);
      dump.clientHeight = Number(f[3]);
      dump.scrollsDown = f[4].find('v') != std::string::npos;
      dump.scrollsAcross = f[4].find('h') != std::string::npos;
    } else if (f.size() >= 13 && f[0] == kItemLine) {
      LayoutItem item;
      item.key = f[1];
      item.kind = f[2];
      item.parent = f[3];
      item.box = Box{Number(f[4]), Number(f[5]), Number(f[6]), Number(f[7])};
      item.visible = f[8] == "1";
      item.captionWidth = Number(f[9]);
      item.captionHeight = Number(f[10]);
      item.scrollsDown = f[11].find('v') != std::string::npos;
      item.scrollsAcross = f[11].find('h') != std::string::npos;
      item.caption = f[12];
      dump.items.push_back(item);
    }
  }
  return dump;
}

std::vector<std::string> LayoutFaults(const LayoutDump& dump) {
  std::vector<std::string> faults;
  std::map<std::string, Room> rooms;
  // The empty key stands for the window, matching items whose parent is empty.
  rooms[""] = Room{dump.clientWidth, dump.clientHeight, dump.scrollsDown, dump.scrollsAcross};
  for (const LayoutItem& item : dump.items) {
    // All rooms are entered before any check, so a child may be listed ahead of its parent. Keys
    // are lowered here and in the lookup to ignore case; of two items with the same key, the later
    // one's room counts.
    rooms[LowerCase(item.key)] =
        Room{item.box.width, item.box.height, item.scrollsDown, item.scrollsAcross};
  }
  std::vector<const LayoutItem*> shown;
  for (const LayoutItem& item : dump.items) {
    // Hidden and empty items are left out of every check, yet their rooms stay in the map for
    // their children.
    if (!item.visible || Empty(item.box)) continue;
    // The pointers stay valid because dump is constant and its items do not move during the check.
    shown.push_back(&item);
    if (item.captionWidth > item.box.width || item.captionHeight > item.box.height) {
      faults.push_back(Describe(item) + ": its caption needs " + std::to_string(item.captionWidth) +
                       "x" + std::to_string(item.captionHeight));
    }
    const auto room = rooms.find(LowerCase(item.parent));
    // An item whose parent is not in the dump has no room to be measured against, but it still
    // takes part in the overlap check.
    if (room == rooms.end()) continue;
    const Room& r = room->second;
    // In a room 100 wide, an item at 90 with width 20 ends at 110 and is out; one ending exactly
    // at 100 is in.
    const bool outAcross = item.box.left < 0 || item.box.left + item.box.width > r.width;
    const bool outDown = item.box.top < 0 || item.box.top + item.box.height > r.height;
    // Being out is accepted only in a direction the parent scrolls, so a parent that scrolls down
    // does not excuse an item too far right.
    if ((outAcross && !r.across) || (outDown && !r.down)) {
      faults.push_back(Describe(item) + ": outside " +
                       (item.parent.empty() ? std::string("the window") : item.parent) + " (" +
                       std::to_string(r.width) + "x" + std::to_string(r.height) + ")");
    }
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    // Starting after i compares each pair once and no item with itself.
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const LayoutItem& a = *shown[i];
      const LayoutItem& b = *shown[j];
      // Boxes under different parents have different origins, so comparing them would mean
      // nothing.
      if (!EqualsNoCase(a.parent, b.parent) || !Overlap(a.box, b.box)) continue;
      // A box wholly inside its sibling is accepted, as with controls laid on a panel; only
      // partial overlaps are reported.
      if (Contains(a.box, b.box) || Contains(b.box, a.box)) continue;
      faults.push_back(Describe(a) + " overlaps " + Describe(b));
    }
  }
  return faults;
}

}  // namespace nimbra::ui
