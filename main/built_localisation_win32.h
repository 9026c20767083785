// A window made from its design, seen the way language files and the re-alignment reach
// controls: by name and index, with captions, lists, font character sets, tooltips and
// horizontal placement.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/control_table.h"
#include "ui/window_builder_win32.h"

namespace nimbra {

class BuiltLocalisation : public LocalisedWindow {
 public:
  // `parts` are the window's own design first, then the designs built inside it (its pages),
  // which share its name.
  BuiltLocalisation(std::vector<ui::BuiltWindow*> parts, HWND window);
  ~BuiltLocalisation() override;

  std::string Name() const override { return parts_.front()->design().name; }
  LocalisedControl* Self() override { return self_.get(); }
  LocalisedControl* Find(std::string_view name) override;
  LocalisedControl* FindElement(std::string_view name, int index) override;
  std::vector<std::pair<int, LocalisedControl*>> FindArray(std::string_view name) override;
  bool AddTooltip(intptr_t controlWindow, const std::string& text) override;
  // A design built inside the window later (a page at its first visit).
  void AddPart(ui::BuiltWindow* part) { parts_.push_back(part); }
  // Drops every tooltip given so far.
  void ClearTooltips();

 private:
  // The control of `design`, made in `part`.
  LocalisedControl* Control(ui::BuiltWindow* part, const ui::ControlDesign* design);

  std::vector<ui::BuiltWindow*> parts_;
  HWND window_;
  HWND tooltips_ = nullptr;
  std::unique_ptr<LocalisedControl> self_;
  std::map<const ui::ControlDesign*, std::unique_ptr<LocalisedControl>> controls_;
};

}  // namespace nimbra
