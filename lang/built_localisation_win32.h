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
  LocalisedControl* Self() override;
  LocalisedControl* Find(std::string_view name) override;
  LocalisedControl* FindElement(std::string_view name, int index) override;
  std::vector<std::pair<int, LocalisedControl*>> FindArray(std::string_view name) override;
  bool AddTooltip(intptr_t controlWindow, const std::string& text) override;
  // A design built inside the window later (a page at its first visit).
  void AddPart(ui::BuiltWindow* part) { parts_.push_back(part); }
  // While set, only `part`'s controls take entries and the window's own entries go nowhere:
  // a page built later takes its entries without the rest of the window taking theirs again.
  // Null lifts the limit.
  void LimitTo(ui::BuiltWindow* part) { only_ = part; }
  // Drops every tooltip given so far.
  void ClearTooltips();
  // Tooltips given from now on wait until ShowTooltips: the window that shows them costs a
  // start as much as a window of the program's own, and nobody hovers before the window shows.
  void DeferTooltips() { deferred_ = true; }
  // Makes the tooltips that waited and gives the later ones at once.
  void ShowTooltips();
  // The tooltip window, once a tooltip was given.
  HWND tooltipWindow() const { return tooltips_; }

 private:
  // The control of `design`, made in `part`.
  LocalisedControl* Control(ui::BuiltWindow* part, const ui::ControlDesign* design);

  // The parts the lookups search: all of them, or the one they are limited to.
  std::vector<ui::BuiltWindow*> Searched() const;

  std::vector<ui::BuiltWindow*> parts_;
  ui::BuiltWindow* only_ = nullptr;
  HWND window_;
  HWND tooltips_ = nullptr;
  bool deferred_ = false;
  std::vector<std::pair<intptr_t, std::string>> waiting_;
  std::unique_ptr<LocalisedControl> self_;
  MemoryControl nowhere_{ControlKind::kWindow, 0};
  std::map<const ui::ControlDesign*, std::unique_ptr<LocalisedControl>> controls_;
};

}  // namespace nimbra
