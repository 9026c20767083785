// The in-memory table of named controls.
#include "lang/control_table.h"

#include "app/text.h"

namespace nimbra {

// Keeps controls and their properties in memory. Setters test the control's kind or whether it was
// placed, and a refused call leaves the stored value as it was. The table holds single controls
// and array elements in separate maps under lower-cased names, so each lookup lower-cases its
// argument too. Window numbers come from one counter shared by the window, its controls and its
// elements, and tooltips are recorded against those numbers.
bool MemoryControl::SetCaption(const std::string& text) {
  if (kind_ == ControlKind::kTextBox || kind_ == ControlKind::kListBox ||
      kind_ == ControlKind::kPicture) {
    return false;
  }
  caption_ = text;
  return true;
}

bool MemoryControl::Caption(std::string* text) const {
  if (kind_ == ControlKind::kTextBox || kind_ == ControlKind::kListBox ||
      kind_ == ControlKind::kPicture) {
    return false;
  }
  *text = caption_;
  return true;
}

bool MemoryControl::SetFontCharset(int charset) {
  if (kind_ == ControlKind::kMenu || kind_ == ControlKind::kPicture) return false;
  charset_ = charset;
  return true;
}

bool MemoryControl::SetList(const std::vector<std::string>& items) {
  if (kind_ != ControlKind::kListBox) return false;
  list_ = items;
  return true;
}

bool MemoryControl::Span(int* left, int* width) const {
  // Until Place has been called the outputs stay unwritten, so a caller must test the result
  // first.
  if (!placed_) return false;
  *left = left_;
  *width = width_;
  return true;
}

bool MemoryControl::SetLeft(int left) {
  if (!placed_) return false;
  left_ = left;
  return true;
}

bool MemoryControl::CaptionWidth(int* width) const {
  // A width of 0 counts as measured; only a negative one means unset.
  if (captionWidth_ < 0) return false;
  *width = captionWidth_;
  return true;
}

bool MemoryControl::SetWidth(int width) {
  if (!placed_) return false;
  width_ = width;
  return true;
}

// NextWindow reads lastWindow_, which is declared before self_ and so is already 0x100 here; the
// window itself becomes 0x101. Reordering those members would break this.
MemoryControlTable::MemoryControlTable(std::string name)
    : name_(std::move(name)), self_(ControlKind::kWindow, NextWindow()) {}

MemoryControl& MemoryControlTable::Add(std::string_view name, ControlKind kind) {
  auto& slot = singles_[LowerCase(name)];
  // Adding a name again destroys the earlier control, along with any reference to it. A menu entry
  // gets 0 and uses up no number.
  slot = std::make_unique<MemoryControl>(kind, kind == ControlKind::kMenu ? 0 : NextWindow());
  return *slot;
}

MemoryControl& MemoryControlTable::AddElement(std::string_view name, int index, ControlKind kind) {
  // The first element creates its array; indices may have gaps.
  auto& slot = arrays_[LowerCase(name)][index];
  slot = std::make_unique<MemoryControl>(kind, kind == ControlKind::kMenu ? 0 : NextWindow());
  return *slot;
}

MemoryControl& MemoryControlTable::At(std::string_view name) {
  // A missing name throws std::out_of_range, unlike Find, which answers null.
  return *singles_.at(LowerCase(name));
}

MemoryControl& MemoryControlTable::At(std::string_view name, int index) {
  return *arrays_.at(LowerCase(name)).at(index);
}

LocalisedControl* MemoryControlTable::Find(std::string_view name) {
  const auto found = singles_.find(LowerCase(name));
  return found == singles_.end() ? nullptr : found->second.get();
}

LocalisedControl* MemoryControlTable::FindElement(std::string_view name, int index) {
  const auto array = arrays_.find(LowerCase(name));
  if (array == arrays_.end()) return nullptr;
  const auto element = array->second.find(index);
  return element == array->second.end() ? nullptr : element->second.get();
}

std::vector<std::pair<int, LocalisedControl*>> MemoryControlTable::FindArray(
    std::string_view name) {
  std::vector<std::pair<int, LocalisedControl*>> elements;
  const auto array = arrays_.find(LowerCase(name));
  if (array == arrays_.end()) return elements;
  // The map sorts by index: elements added as 12, 0, 7 come back as 0, 7, 12. The table still owns
  // them.
  for (const auto& [index, control] : array->second) elements.emplace_back(index, control.get());
  return elements;
}

bool MemoryControlTable::AddTooltip(intptr_t controlWindow, const std::string& text) {
  if (controlWindow == 0) return false;
  tooltips_.emplace_back(controlWindow, text);
  return true;
}

}  // namespace nimbra
