// The main window's geometry, splitter and page switching.
#include "main/main_window.h"

#include <algorithm>
#include <cstdint>

namespace nimbra {
namespace {

// Works out where the main window's parts go and which page shows, without touching a window
// itself. FrameLayout starts from the designed boxes and recomputes them per axis. LogSplitter
// turns a press, moves, a release and a click into changes of the LogPane both share; its
// maxHeight comes from the vertical pass, so a layout must run before the first press.
// PageSwitcher drives a PageView through fixed steps, and StartRect and MinimumSize settle the
// outer rectangle.
constexpr int kRightMargin = kNavigationLeft;  // the work area's right margin matches the left one
constexpr int kLogButtonGap = 4;

// kNoPage equals kPageCount, so it fails this test like any index out of range.
bool IsPage(int page) { return page >= 0 && page < kPageCount; }

}  // namespace

// An entry's position is its page index. A page added at the end raises kPageCount, and kNoPage
// would then have to move too, or it would name that page.
const std::array<PageInfo, kPageCount>& Pages() {
  static const std::array<PageInfo, kPageCount> pages = {{
      {"Windows", "Page_Windows", "WINDOWS", false, true},
      {"Internet Explorer", "Page_IE", "IE", false, true},
      {"Other Programs", "Page_Other", "OTHER", false, true},
      {"Files Encryption", "Page_Crypt", "ENCRYPTION", true, false},
      {"Autorun Manager", "Page_Autorun", "AUTORUN", false, false},
      {"Scripts", "Page_Scripts", "SCRIPTS", false, true},
      {"Settings", "Page_Options", "SETTINGS", false, false},
      {"Wipe Files", "Page_Wiping", "WIPE", true, false},
      {"Web Browsers", "Page_Browsers", "BROWSERS", false, true},
  }};
  return pages;
}

// Page 8 needs button 12 because button 8 is Help; other values pass through unchecked.
int NavigationButtonOf(int page) { return page == kWebBrowsersPage ? kWebBrowsersButton : page; }

// Buttons 0 to 7 are their own pages and 12 gives page 8; 8 to 11 and anything out of range give
// -1.
int PageOfNavigationButton(int button) {
  if (button == kWebBrowsersButton) return kWebBrowsersPage;
  return button >= 0 && button < kWebBrowsersPage ? button : -1;
}

FrameLayout::FrameLayout() {
  const ui::WindowDesign& design = MainWindowDesign();
  // A name the design lacks gives an empty box, not an error.
  const auto box = [&](const char* name, int index = -1) {
    const ui::ControlDesign* control = design.Find(name, index);
    return control == nullptr ? Box{}
                              : Box{control->left, control->top, control->width, control->height};
  };
  placement_.topLine = box("flTop");
  placement_.navigation = box("flNavigation");
  placement_.buttons = box("fcButtons");
  placement_.work = box("picWork");
  placement_.title = box("flHeader");
  placement_.description = box("flDescr");
  placement_.splitter = box("picSplitter");
  placement_.grip = box("imgSplitter");
  placement_.log = box("lbLog");
  placement_.clearLog = box("fbClearLog");
  placement_.saveLog = box("fbSaveLog");
  placement_.logoEnd = box("imgLogo", 1);
  placement_.logo = box("imgLogo", 0);
}

// Only the outer size is compared. A new log height or status bar height leaves it unchanged, so
// the caller must then pass `force`.
LayoutPasses FrameLayout::Layout(int outerWidth, int outerHeight, int clientWidth, int clientHeight,
                                 int statusHeight, int scrollBarWidth, bool force, LogPane& log) {
  LayoutPasses passes;
  if (outerWidth != lastOuterWidth_) {
    lastOuterWidth_ = outerWidth;
    Horizontal(clientWidth);
    passes.horizontal = true;
  }
  if (outerHeight != lastOuterHeight_ || force) {
    lastOuterHeight_ = outerHeight;
    Vertical(clientHeight, statusHeight, scrollBarWidth, log);
    passes.vertical = true;
  }
  // The page's box is cut from the work area's width and height, so it comes after both passes.
  if (passes.horizontal || passes.vertical) PlacePage(page_);
  return passes;
}

// A caption of 170 with a scroll bar of 17 gives 170 + 17 + 1 - 148 = 40 extra pixels; one of 120
// gives -10, which becomes 0.
void FrameLayout::FitNavigation(int widestCaption, int scrollBarWidth) {
  // The buttons are 148 pixels wide, one less than the scroll bar and its gap when it shows.
  // A language file's caption of any length must still leave the work area most of the window.
  const int extra =
      std::clamp(widestCaption + scrollBarWidth + 1 - 148, 0, kMostNavigationExtra);
  if (extra == navigationExtra_) return;
  navigationExtra_ = extra;
  // No window measures -1, so the next Layout sees both axes as changed.
  lastOuterWidth_ = -1;
  lastOuterHeight_ = -1;
}

void FrameLayout::Horizontal(int clientWidth) {
  FramePlacement& p = placement_;
  // The groove's last pixel on the client's right edge, not beyond it.
  p.topLine.width = clientWidth;
  // The last column inside the margin, counted inclusively, hence the + 1 below: a client width of
  // 697 gives 693 and a work area 536 wide from 158.
  const int right = clientWidth - kRightMargin - 1;
  p.work.left = kWorkLeft + navigationExtra_;
  p.logo.left = p.work.left;
  p.log.left = p.work.left;
  p.splitter.left = p.work.left;
  p.work.width = right - p.work.left + 1;
  p.log.width = p.work.width;
  p.splitter.width = p.work.width;
  p.saveLog.left = right - p.saveLog.width + 1;
  // Measured from the save button, which must be placed first: with right at 693 and buttons 85
  // wide, they start at 609 and 520.
  p.clearLog.left = p.saveLog.left - p.clearLog.width - kLogButtonGap;
  p.grip.left = (p.splitter.width - p.grip.width) / 2;
  p.title.width = p.work.width - p.title.left - 2;
  p.description.width = p.title.width;
  p.logoEnd.left = clientWidth - p.logoEnd.width - 3;
}

void FrameLayout::Vertical(int clientHeight, int statusHeight, int scrollBarWidth, LogPane& log) {
  FramePlacement& p = placement_;
  // A client height of 500 with a status bar of 20 leaves the log at most 500 - 20 - 38 - 200 - 5
  // = 237.
  log.maxHeight = clientHeight - statusHeight - kWorkTop - kMinWorkHeight - 5;
  // The caller's pane is changed, so a log cut down by a short window does not grow back by
  // itself. In a very short window maxHeight drops below 42, even below zero, which is why the
  // minimum is tested last.
  if (log.height > log.maxHeight) log.height = log.maxHeight;
  if (log.height < kMinLogHeight) log.height = kMinLogHeight;  // the minimum wins
  const int bottom = clientHeight - statusHeight;

  p.navigation.height = bottom + 3 - 2 * kNavigationTop;
  // The 2 leaves room for the column's frame. A bottom of 480 gives a height of 473 and no
  // scrolling; 432 gives 425, under 426, so the buttons scroll.
  p.buttonsScroll = p.navigation.height < kNavigationContentHeight + 2;
  p.buttons.height = p.buttonsScroll ? p.navigation.height - 2 : kNavigationContentHeight;
  // The bar's width plus a pixel of gap: a bar of 17 narrows the buttons from 148 to 130.
  const int scroll = p.buttonsScroll ? scrollBarWidth + 1 : 0;
  // One pixel narrower than the column, whose frame line would otherwise be covered on the
  // right; the buttons (1 to 148) and the group titles' own frames still fit.
  p.navigation.width = 150 + navigationExtra_;
  p.buttons.width = 149 + navigationExtra_;
  p.groupWidth = 150 + navigationExtra_ - scroll;
  p.navigationButtonWidth = 148 + navigationExtra_ - scroll;

  // Stacked upwards from the bottom; the pane's height includes the row of buttons. A bottom of
  // 480 and a log of 90 put the splitter at 386, the list at 391 with a height of 66, and the
  // buttons at 459.
  const int workBottom = bottom - log.height - kSplitterHeight;
  p.work.height = workBottom - kWorkTop - 1;
  p.splitter.top = workBottom;
  p.log.top = workBottom + kSplitterHeight + 1;
  p.log.height = log.height - p.saveLog.height - kSplitterHeight;
  p.saveLog.top = bottom - p.saveLog.height - 1;
  p.clearLog.top = p.saveLog.top;
  p.description.height = kHeaderBandHeight - p.description.top - 2;
}

void FrameLayout::PlacePage(int page) {
  // Kept so that later layouts place the same page again.
  page_ = page;
  FramePlacement& p = placement_;
  const bool bar = IsPage(page) && Pages()[static_cast<size_t>(page)].bottomBar;
  // A work area 347 high gives a page of 303, or 267 with a bar; that one ends at 309, two pixels
  // above the bar at 311.
  p.page = Box{2, kHeaderBandHeight, p.work.width - 4,
               p.work.height - 44 - (bar ? kBottomBarHeight : 0)};
  p.bottomBar = bar ? Box{2, p.work.height - kBottomBarHeight, p.work.width - 4, 34} : Box{};
}

LogSplitter::Range LogSplitter::Press(int cursorY, int splitterTop, int paneBottom,
                                      const LogPane& log) {
  dragging_ = true;
  ghostShown_ = false;
  moved_ = false;
  ignoreClick_ = false;
  grabOffset_ = cursorY - splitterTop;
  splitterTop_ = splitterTop;
  startY_ = cursorY;
  startHeight_ = log.height;
  startMinimised_ = log.minimised;
  // The cursor's y for a log of height h is paneBottom + offset - splitter - h.
  const int base = grabOffset_ + paneBottom - kSplitterHeight;
  // With a grab offset of 1, a pane bottom of 480 and a maxHeight of 237, base is 477, so the
  // cursor may go from 240 to 435.
  return Range{base - log.maxHeight, base - kMinLogHeight + 1};
}

// The first move only shows the ghost bar and notes the cursor; a drag counts from a later move to
// another y. Subtracting the grab offset keeps the grabbed point under the cursor.
int LogSplitter::Move(int cursorY, LogPane& log) {
  // A move that arrives without the cursor moving (the system sends some) is no drag: the
  // click that follows must still fold or unfold the pane.
  if (ghostShown_ && cursorY != lastY_) {
    log.minimised = false;
    moved_ = true;
  }
  ghostShown_ = true;
  lastY_ = cursorY;
  return cursorY - grabOffset_;
}

// The inverse of the formula in Press: offset 1, pane bottom 480 and cursor 387 give 90. Nothing
// is clamped here, so the cursor must have been held to the range Press returned.
int LogSplitter::HeightAt(int cursorY, int paneBottom) const {
  return static_cast<int16_t>(grabOffset_ + paneBottom - cursorY - kSplitterHeight);
}

bool LogSplitter::Release(int cursorY, int paneBottom, LogPane& log) {
  dragging_ = false;
  // A press without a move changes nothing and leaves the coming click free to fold the pane.
  if (!ghostShown_) return false;
  ghostShown_ = false;
  ignoreClick_ = moved_;
  const int height = HeightAt(cursorY, paneBottom);
  log.height = height;
  // Dragging down to the minimum counts as folding. The starting height is remembered for the
  // click that unfolds, unless the pane was folded already and previousHeight holds an older one.
  if (height == kMinLogHeight && moved_) {
    if (!startMinimised_ && startHeight_ != height) log.previousHeight = startHeight_;
    log.minimised = true;
  }
  // Back at the starting height, the fold state that Move or the step above changed is put back,
  // and no layout is needed.
  if (height == startHeight_) {
    log.minimised = startMinimised_;
    return false;
  }
  return true;
}

void LogSplitter::Cancel(LogPane& log) {
  // After a release this does nothing, so losing the capture then cannot undo the new height.
  if (!dragging_) return;
  dragging_ = false;
  ghostShown_ = false;
  moved_ = false;
  ignoreClick_ = false;
  log.height = startHeight_;
  log.minimised = startMinimised_;
}

bool LogSplitter::Click(LogPane& log) {
  // Swallows just the one click that ends a real drag.
  if (ignoreClick_) {
    ignoreClick_ = false;
    return false;
  }
  if (log.minimised) {
    // The window may have shrunk since the fold: a remembered 90 comes back as 60 when only 60
    // fits.
    log.height = std::min(log.previousHeight, log.maxHeight);
  } else {
    log.previousHeight = log.height;
    log.height = kMinLogHeight;
  }
  log.minimised = !log.minimised;
  return true;
}

std::string ResolutionText(int screenWidth, int screenHeight) {
  return std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
}

// At the design dpi a 1024x768 screen gives 192, 144. A screen smaller than the window gives a
// negative position.
WindowRect CentredDefaultRect(int screenWidth, int screenHeight, int dpi) {
  const int width = ui::ToScreenPixels(kDefaultWindowWidth, dpi);
  const int height = ui::ToScreenPixels(kDefaultWindowHeight, dpi);
  return WindowRect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

WindowRect StartRect(const std::string& savedResolution, const WindowRect& saved, int screenWidth,
                     int screenHeight, int dpi) {
  if (savedResolution != ResolutionText(screenWidth, screenHeight)) {
    return CentredDefaultRect(screenWidth, screenHeight, dpi);
  }
  // A size saved at a smaller text size (or the defaults) still holds the frame at this one.
  WindowRect start = saved;
  start.width = std::max(start.width, ui::ToScreenPixels(kMinWindowWidth, dpi));
  start.height = std::max(start.height, ui::ToScreenPixels(kMinWindowHeight, dpi));
  return start;
}

int MinimumSize::leastWidth() const { return ui::ToScreenPixels(kMinWindowWidth, dpi_); }
int MinimumSize::leastHeight() const { return ui::ToScreenPixels(kMinWindowHeight, dpi_); }

void MinimumSize::Apply(bool normal, WindowRect& proposed) {
  // A proposal without a size only updates the remembered position.
  if (normal && proposed.width > 0 && proposed.height > 0) {
    const int leastHeight = this->leastHeight();
    const int leastWidth = this->leastWidth();
    if (proposed.height < leastHeight) {
      proposed.height = leastHeight;
      // Dragging the top edge down moves y as well: from y 100 and height 400 to y 150 and height
      // 350. Restoring 100 stops the window from sliding down.
      proposed.y = previousY_;
    }
    if (proposed.width < leastWidth) {
      proposed.width = leastWidth;
      proposed.x = previousX_;
    }
    // Minimised or maximised bounds never replace the rectangle to save.
    saved_ = proposed;
  }
  previousX_ = proposed.x;
  previousY_ = proposed.y;
}

void PageSwitcher::Show(int page, PageView& view) {
  if (!IsPage(page)) return;
  // False while no page is shown. Showing the current page again hides it first, then runs the
  // remaining steps.
  if (IsPage(current_)) {
    view.SetPageButton(current_, false);
    view.ShowPageContainer(current_, false);
  }
  view.SetPageButton(page, true);
  current_ = page;
  bool& initialised = initialised_[static_cast<size_t>(page)];
  if (!initialised) {
    // Set before the call, so a nested Show of this page does not initialise it twice.
    initialised = true;
    view.InitPage(page);
  }
  view.ShowHeader(page);
  view.ShowPageContainer(page, true);
  view.LayOutAndFocusPage(page);
}

}  // namespace nimbra
