// The main window's frame as geometry: layout at the sizes users give it, the log splitter, the
// geometry kept between runs, page switching, and the design against the language file.
#include "main/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/text.h"
#include "autorun/autorun_add_dialog.h"
#include "browsers/site_keep_dialog.h"
#include "lang/about_box.h"
#include "lang/tips.h"
#include "lang/window_entries.h"
#include "lock/lock_screen.h"
#include "lock/password_dialog.h"
#include "protect/chosen_crypt_dialog.h"
#include "main/main_pages.h"
#include "scripts/script_editor.h"
#include "wash/cookie_dialog.h"
#include "wash/preview_window.h"
#include "wash/profile_dialog.h"
#include "wash/wash_window.h"

namespace nimbra {
namespace {

constexpr int kStatusHeight = 20;
constexpr int kScrollBar = 16;

struct Frame {
  FrameLayout layout;
  LogPane log;
  LayoutPasses Lay(int clientWidth, int clientHeight, bool force = false) {
    // A frame 4 pixels thick with a 38-pixel caption and menu.
    return layout.Layout(clientWidth + 8, clientHeight + 42, clientWidth, clientHeight,
                         kStatusHeight, kScrollBar, force, log);
  }
  const FramePlacement& p() const { return layout.placement(); }
};

int Bottom(const Box& box) { return box.top + box.height; }
int Right(const Box& box) { return box.left + box.width; }

TEST(MainWindowLayout, FrameFitsTheClientAreaAtEverySize) {
  struct Case {
    const char* what;
    int width;
    int height;
    int logHeight;
    int expectedLog;
    bool buttonsScroll;
  };
  const Case cases[] = {
      {"design size", 697, 505, 90, 90, false},
      {"smallest window", 632, 358, 90, 90, true},
      {"maximised", 1280, 970, 90, 90, false},
      {"log larger than allowed is cut", 697, 505, 400, 505 - kStatusHeight - 38 - 200 - 5, false},
      {"log below its minimum", 697, 505, 10, kMinLogHeight, false},
      {"window too low for any log keeps the minimum", 632, 250, 90, kMinLogHeight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame frame;
    frame.log.height = c.logHeight;
    frame.Lay(c.width, c.height);
    const FramePlacement& p = frame.p();
    const int bottom = c.height - kStatusHeight;
    EXPECT_EQ(c.expectedLog, frame.log.height);
    // The work area, splitter, log and its buttons stack without gaps or overlaps.
    EXPECT_EQ(kWorkTop, p.work.top);
    EXPECT_EQ(p.splitter.top, Bottom(p.work) + 1);
    EXPECT_EQ(Bottom(p.splitter) + 1, p.log.top);
    EXPECT_LE(Bottom(p.log), p.saveLog.top);
    EXPECT_EQ(bottom - 1, Bottom(p.saveLog));
    EXPECT_EQ(p.saveLog.top, p.clearLog.top);
    // Right margin as wide as the left one; the log buttons end at the work area's right edge.
    EXPECT_EQ(c.width - kNavigationLeft, Right(p.work));
    EXPECT_EQ(Right(p.work), Right(p.saveLog));
    EXPECT_EQ(p.saveLog.left - 4, Right(p.clearLog));
    EXPECT_EQ(p.work.width, p.log.width);
    EXPECT_EQ((p.splitter.width - p.grip.width) / 2, p.grip.left);
    EXPECT_EQ(c.width, p.topLine.width);
    EXPECT_EQ(c.width - 5, p.logoEnd.left);
    // The navigation column reaches the status bar less the margins; when too short its buttons
    // make room for the scroll bar.
    EXPECT_EQ(bottom + 3 - 2 * kNavigationTop, p.navigation.height);
    EXPECT_EQ(c.buttonsScroll, p.buttonsScroll);
    EXPECT_EQ(c.buttonsScroll ? 148 - kScrollBar - 1 : 148, p.navigationButtonWidth);
    EXPECT_EQ(149, p.buttons.width);
    EXPECT_EQ(c.buttonsScroll ? p.navigation.height - 2 : kNavigationContentHeight,
              p.buttons.height);
    EXPECT_EQ(p.work.width - 48, p.title.width);
    EXPECT_EQ(21, p.description.height);
  }
}

TEST(MainWindowLayout, NavigationWidensToItsLongestCaption) {
  struct Case {
    const char* what;
    int caption;
    int extra;  // beyond the column's design width
  };
  const Case cases[] = {
      {"captions that fit beside a scroll bar", 130, 0},
      {"one pixel more", 132, 1},
      {"a long translation", 163, 163 + kScrollBar + 1 - 148},
      {"a caption longer than any window", 2000, FrameLayout::kMostNavigationExtra},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame frame;
    frame.Lay(697, 505);
    frame.layout.FitNavigation(c.caption, kScrollBar);
    // A wider column makes the next layout run both passes, whatever the size.
    const LayoutPasses passes = frame.Lay(697, 505);
    EXPECT_EQ(c.extra != 0, passes.horizontal && passes.vertical);
    const FramePlacement& p = frame.p();
    EXPECT_EQ(150 + c.extra, p.navigation.width);
    EXPECT_EQ(149 + c.extra, p.buttons.width);
    EXPECT_EQ(kWorkLeft + c.extra, p.work.left);
    EXPECT_EQ(p.work.left, p.log.left);
    EXPECT_EQ(p.work.left, p.splitter.left);
    EXPECT_EQ(p.work.left, p.logo.left);
    EXPECT_EQ(697 - kNavigationLeft, Right(p.work));
    // Even when the column scrolls, the longest caption fits its button, up to the widest the
    // column gets.
    frame.Lay(632, 358);
    EXPECT_TRUE(frame.p().buttonsScroll);
    EXPECT_GE(frame.p().navigationButtonWidth, std::min(c.caption, 148 + c.extra - kScrollBar - 1));
  }
}

TEST(MainWindowLayout, EachPassRunsOnlyWhenItsAxisChanged) {
  Frame frame;
  const LayoutPasses first = frame.Lay(697, 505);
  EXPECT_TRUE(first.horizontal && first.vertical);
  const LayoutPasses wider = frame.Lay(800, 505);
  EXPECT_TRUE(wider.horizontal);
  EXPECT_FALSE(wider.vertical);
  const LayoutPasses lower = frame.Lay(800, 450);
  EXPECT_FALSE(lower.horizontal);
  EXPECT_TRUE(lower.vertical);
  const LayoutPasses same = frame.Lay(800, 450);
  EXPECT_FALSE(same.horizontal || same.vertical);
  EXPECT_TRUE(frame.Lay(800, 450, true).vertical);
  // The navigation buttons return to full width when the window grows tall again.
  frame.Lay(800, 300);
  EXPECT_TRUE(frame.p().buttonsScroll);
  frame.Lay(800, 505);
  EXPECT_FALSE(frame.p().buttonsScroll);
  EXPECT_EQ(148, frame.p().navigationButtonWidth);
}

TEST(MainWindowLayout, PagesWithABottomBarLeaveRoomForIt) {
  Frame frame;
  frame.Lay(697, 505);
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    frame.layout.PlacePage(page);
    const FramePlacement& p = frame.p();
    const bool bar = page == 3 || page == 7;
    EXPECT_EQ(bar, Pages()[static_cast<size_t>(page)].bottomBar);
    EXPECT_EQ((Box{2, 42, p.work.width - 4, p.work.height - 44 - (bar ? 36 : 0)}), p.page);
    if (bar) {
      EXPECT_EQ((Box{2, p.work.height - 36, p.work.width - 4, 34}), p.bottomBar);
      EXPECT_LT(Bottom(p.page), p.bottomBar.top);
    }
  }
}

// The splitter on a client area whose bottom less the status bar lies at screen y 600: a log of
// height h puts the splitter's top at 596 - h.
class LogSplitterTest : public ::testing::Test {
 protected:
  static constexpr int kPaneBottom = 600;
  void SetUp() override {
    log_.height = 90;
    log_.previousHeight = 42;
    log_.maxHeight = 250;
  }
  int SplitterTop() const { return kPaneBottom - kSplitterHeight - log_.height; }
  // Presses 2 pixels into the bar, moves through `path` and releases at its end.
  bool Drag(const std::vector<int>& path) {
    const int grab = SplitterTop() + 2;
    range_ = splitter_.Press(grab, SplitterTop(), kPaneBottom, log_);
    splitter_.Move(grab, log_);  // the first ghost bar, where the bar is
    for (int y : path) splitter_.Move(y, log_);
    return splitter_.Release(path.empty() ? grab : path.back(), kPaneBottom, log_);
  }
  LogSplitter splitter_;
  LogPane log_;
  LogSplitter::Range range_;
};

TEST_F(LogSplitterTest, TheCursorRangeKeepsTheLogWithinItsBounds) {
  const int top = SplitterTop();
  Drag({top});
  // The highest cursor position gives the largest log, the lowest the smallest.
  EXPECT_EQ(top + 2 - (250 - 90), range_.top);
  EXPECT_EQ(top + 2 + (90 - kMinLogHeight) + 1, range_.bottom);
}

TEST_F(LogSplitterTest, DraggingSetsTheHeightAndTheClickAfterItIsIgnored) {
  const int grab = SplitterTop() + 2;
  EXPECT_TRUE(Drag({grab - 10, grab - 30}));
  EXPECT_EQ(120, log_.height);
  EXPECT_FALSE(log_.minimised);
  EXPECT_FALSE(splitter_.Click(log_));
  EXPECT_EQ(120, log_.height);
}

TEST_F(LogSplitterTest, DraggingToTheBottomCollapsesAndAClickBringsTheHeightBack) {
  const int grab = SplitterTop() + 2;
  EXPECT_TRUE(Drag({grab + 20, grab + 90 - kMinLogHeight}));
  EXPECT_EQ(kMinLogHeight, log_.height);
  EXPECT_TRUE(log_.minimised);
  EXPECT_EQ(90, log_.previousHeight);
  splitter_.Click(log_);  // the click that follows the drag
  // A plain click (press and release in place) now opens, the next one collapses again.
  EXPECT_FALSE(Drag({}));
  EXPECT_TRUE(splitter_.Click(log_));
  EXPECT_EQ(90, log_.height);
  EXPECT_FALSE(log_.minimised);
  EXPECT_FALSE(Drag({}));
  EXPECT_TRUE(splitter_.Click(log_));
  EXPECT_EQ(kMinLogHeight, log_.height);
  EXPECT_TRUE(log_.minimised);
}

TEST_F(LogSplitterTest, AMoveWithoutMovingIsNoDrag) {
  const int grab = SplitterTop() + 2;
  EXPECT_FALSE(Drag({grab, grab}));
  EXPECT_TRUE(splitter_.Click(log_));
  EXPECT_EQ(kMinLogHeight, log_.height);
  EXPECT_TRUE(log_.minimised);
}

TEST_F(LogSplitterTest, OpeningNeverExceedsTheCurrentMaximum) {
  log_.height = kMinLogHeight;
  log_.minimised = true;
  log_.previousHeight = 300;
  EXPECT_TRUE(splitter_.Click(log_));
  EXPECT_EQ(250, log_.height);
}

TEST_F(LogSplitterTest, ADragBackToTheStartChangesNothing) {
  log_.minimised = true;
  log_.height = kMinLogHeight;
  const int grab = SplitterTop() + 2;
  EXPECT_FALSE(Drag({grab - 40, grab}));
  EXPECT_EQ(kMinLogHeight, log_.height);
  EXPECT_TRUE(log_.minimised);
}

TEST_F(LogSplitterTest, ADragWhoseCaptureIsLostLeavesTheLogAsItWas) {
  const int grab = SplitterTop() + 2;
  splitter_.Press(grab, SplitterTop(), kPaneBottom, log_);
  splitter_.Move(grab, log_);
  splitter_.Move(grab + 90 - kMinLogHeight, log_);  // down to the bottom: folds meanwhile
  splitter_.Cancel(log_);
  EXPECT_FALSE(splitter_.dragging());
  EXPECT_FALSE(splitter_.ghostShown());
  EXPECT_EQ(90, log_.height);
  EXPECT_FALSE(log_.minimised);
  // The next press and release in place is a plain click again.
  EXPECT_FALSE(Drag({}));
  EXPECT_TRUE(splitter_.Click(log_));
  EXPECT_TRUE(log_.minimised);
}

TEST(MainWindowGeometry, SavedPlaceOnlyForTheScreenItWasSavedFor) {
  const WindowRect saved{30, 40, 900, 700};
  EXPECT_EQ(saved, StartRect("1280x1024", saved, 1280, 1024));
  EXPECT_EQ((WindowRect{320, 272, 640, 480}), StartRect("1024x768", saved, 1280, 1024));
  EXPECT_EQ((WindowRect{192, 144, 640, 480}), CentredDefaultRect(1024, 768));
  EXPECT_EQ("1024x768", ResolutionText(1024, 768));
}

TEST(MainWindowGeometry, DefaultAndLeastSizesGrowWithTheTextSize) {
  // At 150 % the default window is 960 × 720, centred; a saved one keeps its place and grows to
  // the least size of 960 × 600.
  EXPECT_EQ((WindowRect{160, 120, 960, 720}), CentredDefaultRect(1280, 960, 144));
  EXPECT_EQ((WindowRect{30, 40, 960, 700}),
            StartRect("1280x960", {30, 40, 900, 700}, 1280, 960, 144));
  EXPECT_EQ((WindowRect{30, 40, 960, 600}),
            StartRect("1280x960", {30, 40, 640, 480}, 1280, 960, 144));
  MinimumSize minimum;
  minimum.set_dpi(144);
  // The same least size is told to the system as the window's least tracking size.
  EXPECT_EQ(960, minimum.leastWidth());
  EXPECT_EQ(600, minimum.leastHeight());
  WindowRect rect{100, 100, 1000, 700};
  minimum.Apply(true, rect);
  rect = WindowRect{100, 100, 700, 500};
  minimum.Apply(true, rect);
  EXPECT_EQ((WindowRect{100, 100, 960, 600}), rect);
}

TEST(MainWindowGeometry, MinimumSizeKeepsTheOppositeEdge) {
  MinimumSize minimum;
  WindowRect rect{100, 100, 700, 500};
  minimum.Apply(true, rect);
  // Dragging the left edge past the limit: the size stops at 640 and the left edge where it was.
  rect = WindowRect{170, 100, 630, 500};
  minimum.Apply(true, rect);
  EXPECT_EQ((WindowRect{100, 100, 640, 500}), rect);
  // The top edge past the limit.
  rect = WindowRect{100, 220, 640, 380};
  minimum.Apply(true, rect);
  EXPECT_EQ((WindowRect{100, 100, 640, 400}), rect);
  EXPECT_EQ(rect, minimum.saved());
  // Minimised or maximised rectangles pass untouched and are not saved.
  WindowRect maximised{-4, -4, 200, 100};
  minimum.Apply(false, maximised);
  EXPECT_EQ((WindowRect{-4, -4, 200, 100}), maximised);
  EXPECT_EQ((WindowRect{100, 100, 640, 400}), minimum.saved());
}

class RecordingPages : public PageView {
 public:
  void SetPageButton(int page, bool on) override {
    steps.push_back("button " + std::to_string(page) + (on ? " on" : " off"));
  }
  void ShowPageContainer(int page, bool shown) override {
    steps.push_back((shown ? "show " : "hide ") + std::to_string(page));
  }
  void InitPage(int page) override { steps.push_back("init " + std::to_string(page)); }
  void ShowHeader(int page) override { steps.push_back("header " + std::to_string(page)); }
  void LayOutAndFocusPage(int page) override { steps.push_back("layout " + std::to_string(page)); }
  std::vector<std::string> steps;
};

TEST(PageSwitching, StepsInOrderAndFirstVisitSetUpOnce) {
  PageSwitcher pages;
  RecordingPages view;
  pages.set_current(kNoPage);  // a saved 9 shows no page until one is chosen
  pages.Show(kNoPage, view);
  EXPECT_TRUE(view.steps.empty());
  pages.Show(3, view);
  pages.Show(5, view);
  pages.Show(3, view);
  EXPECT_EQ((std::vector<std::string>{"button 3 on", "init 3", "header 3", "show 3", "layout 3",
                                      "button 3 off", "hide 3", "button 5 on", "init 5", "header 5",
                                      "show 5", "layout 5", "button 5 off", "hide 5", "button 3 on",
                                      "header 3", "show 3", "layout 3"}),
            view.steps);
  EXPECT_EQ(3, pages.current());
}

TEST(MainWindowDesign, TreeIsSoundAndNavigationMatchesThePages) {
  const ui::WindowDesign& design = MainWindowDesign();
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(design));
  for (int page = 0; page < kPageCount; ++page) {
    const ui::ControlDesign* button = design.Find("fbBar", NavigationButtonOf(page));
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(page, PageOfNavigationButton(button->index));
    const ui::PropertyBag properties = button->Properties();
    EXPECT_EQ(Pages()[static_cast<size_t>(page)].title, properties.ReadText("Caption", ""));
    EXPECT_TRUE(properties.ReadBool("Toggle", false));
    EXPECT_NE(nullptr, design.Find("fcPage", page));
  }
  EXPECT_EQ(13u, design.Array("fbBar").size());
  EXPECT_EQ(4u, design.Array("flBar").size());
  // Rows 25 pixels apart from the top, Preview right below Wash Now, and the column's content
  // ending with the last row.
  std::vector<int> tops;
  for (const char* name : {"fbBar", "flBar"}) {
    for (const ui::ControlDesign* row : design.Array(name)) tops.push_back(row->top);
  }
  std::sort(tops.begin(), tops.end());
  for (size_t row = 0; row < tops.size(); ++row) {
    EXPECT_EQ(-1 + 25 * static_cast<int>(row), tops[row]) << row;
  }
  EXPECT_EQ(tops.back() + 25, kNavigationContentHeight);
  EXPECT_EQ(design.Find("fbBar", kWashButton)->top + 25, design.Find("fbBar", kPreviewButton)->top);
  EXPECT_EQ(kNavigationContentHeight + 2, design.Find("flNavigation")->height);
}

TEST(WindowDesignFaults, EachFaultIsNamed) {
  const auto control = [](const char* name, int index, ui::DesignKind kind, const char* parent,
                          const char* properties = "") {
    ui::ControlDesign design;
    design.name = name;
    design.index = index;
    design.kind = kind;
    design.parent = parent;
    design.properties = properties;
    return design;
  };
  ui::WindowDesign design;
  design.controls = {
      control("fcPage", 0, ui::DesignKind::kContainer, "", "EnableScroll=1"),
      control("fbOk", -1, ui::DesignKind::kFlatButton, "fcPage(0)", "Caption=OK\nCaptoin=x"),
      control("fbOk", -1, ui::DesignKind::kFlatButton, ""),
      control("lbList", -1, ui::DesignKind::kListBox, "picMissing"),
      control("mnuFile", -1, ui::DesignKind::kMenu, ""),
      control("mnuOpen", -1, ui::DesignKind::kMenu, "mnuFile"),
      control("lblStray", -1, ui::DesignKind::kLabel, "mnuFile"),
  };
  EXPECT_EQ((std::vector<std::string>{"fbOk: no property Captoin", "fbOk: named twice",
                                      "lbList: parent picMissing is not made before it",
                                      "lblStray: menus hold only menu entries"}),
            ui::DesignFaults(design));
}

#ifndef _WIN32
// The dialogs designed so far, by their language file section.
const std::map<std::string, const ui::WindowDesign*>& DialogDesigns() {
  static const std::map<std::string, const ui::WindowDesign*> designs = {
      {"[frmCookies]", &CookieDialogDesign()},
      {"[frmSiteKeep]", &SiteKeepDialogDesign()},
      {"[frmPreview]", &PreviewWindowDesign()},
      {"[frmAutorunAdd]", &AutorunAddDialogDesign()},
      {"[frmAbout]", &AboutBoxDesign()},
      {"[frmTip]", &TipDialogDesign()},
      {"[frmLock]", &LockScreenDesign()},
      {"[frmPassword]", &PasswordDialogDesign()},
      {"[frmNSProfiles]", &ProfileDialogDesign(ProfileBrowser::kMozilla)},
      {"[frmOperaProfiles]", &ProfileDialogDesign(ProfileBrowser::kOpera)},
      {"[frmScript]", &ScriptEditorDesign()},
      {"[frmCryptChosen]", &ChosenCryptDialogDesign()},
      {"[frmWash]", &WashWindowDesign()},
  };
  return designs;
}

// Every entry of the English language file's main window section names a control of the frame
// or of its page's design, and every entry of a designed dialog's section one of the dialog's.
// A page's entries are checked once the page's controls are designed.
TEST(MainWindowDesign, EveryLanguageEntryNamesAControl) {
  namespace fs = std::filesystem;
  const fs::path file =
      fs::path(__FILE__).parent_path().parent_path().parent_path() / "data/Lang/default.lng";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  const ui::WindowDesign* design = &MainWindowDesign();
  bool inSection = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      const auto dialog = DialogDesigns().find(line);
      inSection = line == "[frmMain]" || dialog != DialogDesigns().end();
      design = dialog != DialogDesigns().end() ? dialog->second : &MainWindowDesign();
      continue;
    }
    if (!inSection) continue;
    if (line.rfind("; Page ", 0) == 0) design = PageDesign(std::stoi(line.substr(7)));
    WindowEntryTarget target;
    std::string value;
    if (design == nullptr || !ParseWindowEntry(line, &target, &value)) continue;
    // The window's own entries (".caption").
    if (target.control.empty()) continue;
    const bool found = target.index == EntryIndex::kOne
                           ? design->Find(target.control, target.element) != nullptr
                       : target.index == EntryIndex::kAll ? !design->Array(target.control).empty()
                                                          : design->Find(target.control) != nullptr;
    EXPECT_TRUE(found) << line;
  }
  ASSERT_NE(nullptr, PageDesign(0));
  EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(*PageDesign(0)));
  for (const auto& [section, dialog] : DialogDesigns()) {
    EXPECT_EQ((std::vector<std::string>{}), ui::DesignFaults(*dialog)) << section;
  }
}
#endif

}  // namespace
}  // namespace nimbra
