// The main window's model: the page table, the frame's layout as pure geometry, the log pane's
// splitter, page switching and the window geometry kept between runs. The window
// (main_window_win32) shows what this decides.
#pragma once

#include <array>
#include <string>

#include "ui/dpi.h"
#include "ui/window_design.h"

namespace nimbra {

inline constexpr int kPageCount = 9;
inline constexpr int kWebBrowsersPage = 8;
// The page index saved when no page is shown; it names no page.
inline constexpr int kNoPage = 9;

struct PageInfo {
  const char* title;           // the design caption of its navigation button
  const char* descriptionKey;  // string-table key of the text under the title
  const char* helpTopic;
  bool bottomBar;        // a bar with the page's main commands under the page
  bool panelBackground;  // the panel colour; else the button face
};
const std::array<PageInfo, kPageCount>& Pages();

// The design of the frame: the window, its navigation column, work area, log pane, status bar
// and menus. The pages' contents have designs of their own.
const ui::WindowDesign& MainWindowDesign();

// Navigation buttons besides the pages'. The first eight pages' buttons have the pages' indices;
// the buttons after them kept theirs when the Web Browsers page came, since language files name
// the buttons by index, so that page's button is the last.
inline constexpr int kHelpButton = 8;
inline constexpr int kWashButton = 9;
inline constexpr int kLockButton = 10;
inline constexpr int kPreviewButton = 11;
inline constexpr int kWebBrowsersButton = 12;
inline constexpr int kNavigationButtons = 13;
// The navigation button of a page, and the page of a button (-1 for the action buttons).
int NavigationButtonOf(int page);
int PageOfNavigationButton(int button);
inline constexpr int kNavigationGroups = 4;

using ui::Box;

// The frame's margins and fixed sizes.
inline constexpr int kNavigationLeft = 3;
inline constexpr int kNavigationTop = 5;
inline constexpr int kWorkLeft = 158;
inline constexpr int kWorkTop = 38;
inline constexpr int kNavigationContentHeight = 424;
inline constexpr int kMinLogHeight = 42;
inline constexpr int kMinWorkHeight = 200;
inline constexpr int kSplitterHeight = 4;
inline constexpr int kHeaderBandHeight = 42;
inline constexpr int kBottomBarHeight = 36;
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 400;
inline constexpr int kDefaultWindowWidth = 640;
inline constexpr int kDefaultWindowHeight = 480;

// The log pane's height and whether it is collapsed, as the settings keep them.
struct LogPane {
  int height = 90;
  int previousHeight = 42;
  bool minimised = false;
  int maxHeight = 0;  // recomputed by every vertical pass
};

// Where the frame's controls are; starts from the design and is changed by the layout.
struct FramePlacement {
  Box topLine;     // flTop
  Box navigation;  // flNavigation
  Box buttons;     // fcButtons, inside the navigation column
  int groupWidth = 150;
  int navigationButtonWidth = 148;
  bool buttonsScroll = false;  // the column is too short for its buttons
  Box work;                    // picWork
  Box title;                   // flHeader, inside the work area
  Box description;             // flDescr, inside the work area
  Box splitter;                // picSplitter
  Box grip;                    // imgSplitter, inside the splitter
  Box log;                     // lbLog
  Box clearLog;                // fbClearLog
  Box saveLog;                 // fbSaveLog
  Box logoEnd;                 // imgLogo(1)
  Box logo;                    // imgLogo(0), above the work area's left end
  Box page;                    // the current page's container, inside the work area
  Box bottomBar;               // the current page's bottom bar, inside the work area
};

// What a layout ran.
struct LayoutPasses {
  bool horizontal = false;
  bool vertical = false;
};

// The frame's layout rules. Each pass runs only when its axis of the outer size changed (or the
// vertical one is forced), so a resize along one axis does not lay out the other.
class FrameLayout {
 public:
  FrameLayout();

  // `statusHeight` is the status bar's, `scrollBarWidth` the system's vertical scroll bar width.
  LayoutPasses Layout(int outerWidth, int outerHeight, int clientWidth, int clientHeight,
                      int statusHeight, int scrollBarWidth, bool force, LogPane& log);
  // The page container and bottom bar for a page (its bar only when it has one).
  void PlacePage(int page);
  // The widest caption of the navigation's buttons and group titles, their frames included: the
  // column grows past its design width when a language's captions need it (room for its scroll
  // bar kept), and the work area gives way. The next layout runs both passes.
  void FitNavigation(int widestCaption, int scrollBarWidth);
  // The most the column widens, whatever the captions: longer ones end with "...".
  static constexpr int kMostNavigationExtra = 120;
  // How much wider than its design the navigation column is.
  int navigationExtra() const { return navigationExtra_; }

  const FramePlacement& placement() const { return placement_; }

 private:
  void Horizontal(int clientWidth);
  void Vertical(int clientHeight, int statusHeight, int scrollBarWidth, LogPane& log);

  FramePlacement placement_;
  int lastOuterWidth_ = -1;
  int lastOuterHeight_ = -1;
  int page_ = kNoPage;
  int navigationExtra_ = 0;
};

// The bar between the work area and the log: dragged, it sets the log's height; clicked, it
// collapses the log or brings it back. Positions are the screen's, in pixels; `paneBottom` is the
// screen y just below the client area less the status bar, so the frame's thickness plays no part.
class LogSplitter {
 public:
  struct Range {
    int top = 0;     // the highest cursor position allowed
    int bottom = 0;  // just below the lowest
  };

  // The press: where the cursor may go while the button is held.
  Range Press(int cursorY, int splitterTop, int paneBottom, const LogPane& log);
  // A move with the button held: the ghost bar's top.
  int Move(int cursorY, LogPane& log);
  // The release: true when the window must be laid out again (forced).
  bool Release(int cursorY, int paneBottom, LogPane& log);
  // The click that follows a press and release: true when the window must be laid out again.
  bool Click(LogPane& log);
  // The mouse was taken away before the release (another window took the capture): the drag
  // ends where it began, and no click follows.
  void Cancel(LogPane& log);

  bool dragging() const { return dragging_; }
  bool ghostShown() const { return ghostShown_; }

 private:
  int HeightAt(int cursorY, int paneBottom) const;

  bool dragging_ = false;
  bool ghostShown_ = false;
  bool moved_ = false;
  bool ignoreClick_ = false;
  int grabOffset_ = 0;
  int lastY_ = 0;  // the cursor's y at the last ghost bar
  int splitterTop_ = 0;
  int startY_ = 0;
  int startHeight_ = 0;
  bool startMinimised_ = false;
};

// The window's normal rectangle, in pixels.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};

// "1024x768": the screen size the saved geometry belongs to.
std::string ResolutionText(int screenWidth, int screenHeight);
// The saved rectangle (at least the least size) when it was saved for this screen size, else the
// default size centred on the screen. Sizes are the screen's pixels; the default and least sizes
// grow with its `dpi`.
WindowRect StartRect(const std::string& savedResolution, const WindowRect& saved, int screenWidth,
                     int screenHeight, int dpi = ui::kDesignDpi);
// The default size centred on the screen (/resetwindow).
WindowRect CentredDefaultRect(int screenWidth, int screenHeight, int dpi = ui::kDesignDpi);

// Keeps a window in its normal state at least 640 × 400 (at 96 dpi): an edge dragged past the
// limit leaves the opposite edge where it was. Remembers the last position and the rectangle to
// save.
class MinimumSize {
 public:
  void set_dpi(int dpi) { dpi_ = dpi; }
  // The least outer size, in the screen's pixels: the design's least size scaled with the text.
  int leastWidth() const;
  int leastHeight() const;
  // Changes the proposed rectangle in place; `normal` is false while minimised or maximised.
  void Apply(bool normal, WindowRect& proposed);
  const WindowRect& saved() const { return saved_; }
  void set_saved(const WindowRect& rect) { saved_ = rect; }

 private:
  WindowRect saved_;
  int dpi_ = ui::kDesignDpi;
  int previousX_ = 0;
  int previousY_ = 0;
};

}  // namespace nimbra

namespace nimbra {

// What page switching asks of the window.
class PageView {
 public:
  virtual ~PageView() = default;
  virtual void SetPageButton(int page, bool on) = 0;
  // The page's container, and its bottom bar when it has one.
  virtual void ShowPageContainer(int page, bool shown) = 0;
  // The page's own set-up at its first visit.
  virtual void InitPage(int page) = 0;
  // The header band: the page's picture, its navigation caption as title, its description.
  virtual void ShowHeader(int page) = 0;
  // Lays out the page (both passes) and gives it the focus.
  virtual void LayOutAndFocusPage(int page) = 0;
};

class PageSwitcher {
 public:
  // Shows page `page` (0 to 7); every step runs even when one before it failed.
  void Show(int page, PageView& view);
  int current() const { return current_; }
  // The page saved at the last run, shown before any switch: kNoPage shows none.
  void set_current(int page) { current_ = page; }
  bool initialised(int page) const { return initialised_[static_cast<size_t>(page)]; }

 private:
  int current_ = kNoPage;
  std::array<bool, kPageCount> initialised_{};
};

}  // namespace nimbra
