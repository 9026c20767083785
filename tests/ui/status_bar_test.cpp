// The status bar kit on a real window: panels by key, texts, the owner-draw event, the refresh
// timer of a clock panel.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/status_bar_win32.h"

namespace nimbra::test {
namespace {

std::wstring PartText(HWND bar, int index) {
  // SB_GETTEXTW is told no buffer size, so a panel's text must stay below 128 characters here.
  wchar_t text[128] = {};
  ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(StatusBarWindow, PanelsTextsAndOwnerDraw) {
  HostWindow host(400, 300);
  ui::QStatusBar status;
  ASSERT_TRUE(status.Create(host.hwnd()));
  // Collects the index of each panel the bar asks to have drawn.
  std::vector<int> drawn;
  status.OwnerDraw = [&](HDC dc, int panel, const RECT& rect) {
    EXPECT_NE(nullptr, dc);
    EXPECT_GT(rect.right, rect.left);
    drawn.push_back(panel);
  };
  EXPECT_EQ(0, status.AddPanel(ui::kPanelOwnerDraw | ui::kPanelNoBorders, 18, "STATE"));
  EXPECT_EQ(1, status.AddPanel(0, 64, "ST_TEXT"));
  // A key already in use is refused with -1, and the first panel keeps it.
  EXPECT_EQ(-1, status.AddPanel(0, 64, "ST_TEXT"));
  EXPECT_TRUE(status.PanelText("ST_TEXT", "Ready"));
  EXPECT_EQ(L"Ready", PartText(status.bar(), 1));
  EXPECT_FALSE(status.PanelText("NONE", "x"));
  EXPECT_EQ("ST_TEXT", status.PanelKey(1));
  EXPECT_EQ("", status.PanelKey(5));

  // Forgets the draws caused by setting up, so that what is recorded next follows the explicit
  // redraw.
  drawn.clear();
  EXPECT_TRUE(status.RedrawPanel("STATE"));
  Pump(100);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(0, drawn.front());
  EXPECT_FALSE(status.RedrawPanel("NONE"));

  // Docked along the bottom.
  EXPECT_GT(status.Height(), 10);
  RECT r{};
  ::GetWindowRect(status.hwnd(), &r);
  // The stage and the host both start at the screen's origin and have no borders, so the bottom of
  // the 300-pixel host is row 300 on the screen.
  EXPECT_EQ(300, r.bottom);
  // The second panel starts where the 18-pixel one ends, give or take a few pixels for borders.
  EXPECT_NEAR(18, status.PanelRect(1).left, 3);
}

TEST(StatusBarWindow, ClockPanelIsRefreshedByTheTimer) {
  HostWindow host;
  ui::QStatusBar status;
  ASSERT_TRUE(status.Create(host.hwnd()));
  status.AddPanel(0, 64, "ST_TEXT");
  // A bar with only text panels needs no timer; adding the clock panel starts it.
  EXPECT_FALSE(status.refreshing());
  status.AddPanel(ui::kPanelClock, 60, "TIME");
  EXPECT_TRUE(status.refreshing());
  // The timer comes from ravlin exactly when the library could be loaded, so the test holds with
  // and without it.
  EXPECT_EQ(RavlinAvailable(), status.libraryTimer());
  // The timer's ticks set the time text again.
  std::wstring seen = PartText(status.bar(), 1);
  // Eight characters is the length of a time such as 12:34:56.
  EXPECT_EQ(8u, seen.size());
  ::SendMessageW(status.bar(), SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"-"));
  // The panel was just overwritten with a dash, so any other text shows that a tick has set it
  // again. The wait ends as soon as that happens, with two seconds as its limit.
  Pump(2000, [&] { return PartText(status.bar(), 1) != L"-"; });
  EXPECT_EQ(8u, PartText(status.bar(), 1).size());
}

}  // namespace
}  // namespace nimbra::test
