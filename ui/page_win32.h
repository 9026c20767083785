// The base of the main window's pages: a page builds its controls from its design inside its
// container and lays them out from its portable layout rules.
#pragma once

#include <vector>

#include "ui/page_layout.h"
#include "ui/window_builder_win32.h"

namespace nimbra::ui {

class PageWindow {
 public:
  virtual ~PageWindow() = default;
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;

  // Makes the page's controls in `container`.
  void Build(HWND container, HINSTANCE resources, const FontInfo& font, int twipsPerPixel);
  // The page's set-up at its first visit.
  virtual void InitOnce() {}
  // The language changed while the page is made: what the page composes from the string table
  // (rather than from its window entries) is shown again.
  virtual void LanguageChanged() {}
  // Places the controls for the container's size; `horizontal` and `vertical` name the passes
  // asked for. True when captions fitted to the width moved rows up or down from where the
  // container last recorded them: the caller resets the container's scrolling, lays the page
  // out again with `placeTops` (every top as computed) and lets the container record them.
  bool Layout(bool horizontal, bool vertical, bool scrolling, bool placeTops = false);
  // A notification of one of the page's standard controls; true when the page handled it.
  virtual bool Command(HWND control, int code) { return control == nullptr && code < 0; }
  // A notification of one of the page's common controls (a list view's, say); true when the
  // page handled it, with the answer in *result.
  virtual bool Notify(const NMHDR& header, LRESULT* result) {
    return header.hwndFrom == nullptr && result == nullptr;
  }

  const WindowDesign& design() const { return design_; }
  BuiltWindow& built() { return built_; }
  HWND container() const { return container_; }
  // The twips per pixel the page's design is placed at (fewer at larger text).
  int twipsPerPixel() const { return twipsPerPixel_; }
  // The bar under the page that holds its main commands, for a page that has one; set before
  // Build, so that the page can move those controls onto it once they are made.
  void SetBottomBar(HWND bar) { bottomBar_ = bar; }
  HWND bottomBar() const { return bottomBar_; }

 protected:
  explicit PageWindow(const WindowDesign& design) : design_(design) {}
  // Called once the controls exist.
  virtual void OnBuilt() {}
  // The page's own rules on the design places.
  virtual void Arrange(PageArrangement& arrangement, bool horizontal, bool vertical) = 0;

 private:
  const WindowDesign& design_;
  BuiltWindow built_;
  HWND container_ = nullptr;
  HWND bottomBar_ = nullptr;
  int twipsPerPixel_ = 15;
  std::vector<int> fittedTops_;  // the tops the container recorded, in design order
};

}  // namespace nimbra::ui
