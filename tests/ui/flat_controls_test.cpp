// Labels, headers and lines on a real window: multi-line captions, clicks with the edges
// included, the header's groove and its caption, the line's forced thickness.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"
#include "ui/line_win32.h"

namespace nimbra::test {
namespace {

// Checks labels, headers and lines by what they leave on a real window, reading pixels back from
// the control's DC, or by the size and orientation they report. A caption is found through its
// exact text colour, so its extent is the span between the first and last row or column that holds
// kText. The label tests alter a created control through Change and read its pixels straight
// afterwards without pumping messages, so they count on the repaint being finished by then.
const ui::FontInfo kFont{"Tahoma", 8.25};
constexpr COLORREF kBack = RGB(250, 250, 210);
constexpr COLORREF kText = RGB(0, 0, 160);

// The first and last rows (or columns) that hold a pixel of `colour`.
std::pair<int, int> LinesWith(HWND window, COLORREF colour, bool columns) {
  win32::ScopedWindowDc dc(window);
  RECT r{};
  ::GetClientRect(window, &r);
  // Both stay -1 when no pixel matches, so callers check first before they use the span. Both ends
  // are included: text on rows 4 to 12 gives {4, 12}.
  int first = -1;
  int last = -1;
  for (int at = 0; at < (columns ? r.right : r.bottom); ++at) {
    const RECT line = columns ? RECT{at, 0, at + 1, r.bottom} : RECT{0, at, r.right, at + 1};
    if (CountPixels(dc.get(), line, colour) > 0) {
      if (first < 0) first = at;
      last = at;
    }
  }
  return {first, last};
}

std::pair<int, int> RowsWith(HWND window, COLORREF colour) {
  return LinesWith(window, colour, false);
}

TEST(LabelWindow, MultilineCaptionTakesTwoLines) {
  HostWindow host;
  ui::QLabel label("lbl", kFont, ui::SystemColour(ui::kWindowText));
  label.Change([](ui::LabelProperties& p) {
    // The caption holds a backslash and the letter n, not a line feed character.
    p.Caption = "one\\ntwo";
    p.BackColor = kBack;
    p.ForeColor = kText;
    p.Border = 0;
  });
  ASSERT_TRUE(label.Create(host.hwnd(), 0, 0, 120, 50));
  const auto single = RowsWith(label.hwnd(), kText);
  label.Change([](ui::LabelProperties& p) { p.Multiline = true; });
  const auto multi = RowsWith(label.hwnd(), kText);
  ASSERT_GE(single.first, 0);
  ASSERT_GE(multi.first, 0);
  // One and a half times the single line's span can't be reached by one line of the same font.
  // With a span of 8 the limit is 3 * 8 / 2 = 12, so two lines must span at least 13.
  EXPECT_GT(multi.second - multi.first, 3 * (single.second - single.first) / 2);
  label.Change([](ui::LabelProperties& p) { p.TextBevel = 3; });
  EXPECT_EQ(-1, RowsWith(label.hwnd(), kText).first);  // no caption at all
}

TEST(LabelWindow, AnAmpersandOfTheUsersTextIsDrawnAsItIs) {
  HostWindow host;
  ui::QLabel label("lbl", kFont, ui::SystemColour(ui::kWindowText));
  label.Change([](ui::LabelProperties& p) {
    p.Caption = "&&&&";  // two ampersands with the underline marks taken out, four without
    p.BackColor = kBack;
    p.ForeColor = kText;
    p.Border = 0;
    p.TextAlign = 0;
  });
  ASSERT_TRUE(label.Create(host.hwnd(), 0, 0, 120, 20));
  const auto marked = LinesWith(label.hwnd(), kText, true);
  label.Change([](ui::LabelProperties& p) { p.UseMnemonic = false; });
  const auto plain = LinesWith(label.hwnd(), kText, true);
  ASSERT_GE(marked.first, 0);
  ASSERT_GE(plain.first, 0);
  // Four ampersands are about twice as wide as two, so a limit of one and a half times tells them
  // apart without depending on the font's exact widths.
  EXPECT_GT(plain.second - plain.first, 3 * (marked.second - marked.first) / 2);
}

TEST(LabelWindow, PressAndClickWithTheEdgesIncluded) {
  HostWindow host;
  ui::QLabel label("lbl", kFont, 0);
  ASSERT_TRUE(label.Create(host.hwnd(), 0, 0, 60, 20));
  std::vector<std::string> events;
  label.Press = [&](int button) { events.push_back("Press" + std::to_string(button)); };
  label.Click = [&](int button) { events.push_back("Click" + std::to_string(button)); };
  ::SendMessageW(label.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
  ::SendMessageW(label.hwnd(), WM_RBUTTONUP, 0, At(60, 20));
  LeftDown(label.hwnd(), 5, 5);
  LeftUp(label.hwnd(), 61, 5);
  // The right button came up at (60, 20), the width and height themselves, and still clicked. The
  // left one came up at x = 61, one further, so only its press is logged.
  EXPECT_EQ((std::vector<std::string>{"Press2", "Click2", "Press1"}), events);
  // The mouse must be free again even though the last release fell outside the label.
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST(HeaderWindow, GrooveUnlessTheCaptionIsWiderThanTheControl) {
  HostWindow host;
  ui::QHeader header("fhGen", kFont);
  header.Change([](ui::HeaderProperties& p) {
    p.Caption = "General:";
    p.BackColor = kBack;
  });
  ASSERT_TRUE(header.Create(host.hwnd(), 0, 0, 300, 17));
  // The groove's two rows end at round(17 / 2 + 2) = 10, far right of the caption.
  const COLORREF groove[] = {PixelOf(header.hwnd(), 250, 8), PixelOf(header.hwnd(), 250, 9)};
  // One differing row is enough, since either of the two may have the background's colour.
  EXPECT_TRUE(groove[0] != kBack || groove[1] != kBack);
  EXPECT_EQ(kBack, PixelOf(header.hwnd(), 250, 14));
  EXPECT_GT(header.captionWidth(), 0);

  header.Change(
      [](ui::HeaderProperties& p) { p.Caption = "A caption much wider than the header"; });
  ::SetWindowPos(header.hwnd(), nullptr, 0, 0, 60, 17, SWP_NOMOVE | SWP_NOZORDER);
  ::UpdateWindow(header.hwnd());
  // The premise of the pixel check below: the caption really is too wide for the 60 pixels left.
  EXPECT_GT(header.captionWidth() + 5, 60);
  // Nothing of the groove is left: only the background and the caption's own pixels.
  win32::ScopedWindowDc dc(header.hwnd());
  int groovePixels = 0;
  for (int x = 0; x < 60; ++x) {
    for (int y : {8, 9}) {
      const COLORREF pixel = ::GetPixel(dc.get(), x, y);
      // Background pixels are left out because one of the sampled groove colours may itself be
      // kBack, as allowed above.
      groovePixels += (pixel != kBack && (pixel == groove[0] || pixel == groove[1])) ? 1 : 0;
    }
  }
  EXPECT_EQ(0, groovePixels);
}

TEST(LineWindow, ThicknessIsForcedToTwoPixels) {
  HostWindow host;
  ui::QLine line;
  ASSERT_TRUE(line.Create(host.hwnd(), 0, 0, 100, 50));
  // Of the 100 x 50 asked for, the longer side stays as the length and the other is cut to 2.
  EXPECT_EQ(100, line.ClientWidth());
  EXPECT_EQ(2, line.ClientHeight());
  EXPECT_EQ(ui::kHorizontal, line.Orientation());
  ::SetWindowPos(line.hwnd(), nullptr, 0, 0, 10, 80, SWP_NOMOVE | SWP_NOZORDER);
  // 10 x 80 is higher than wide, so the same line turns vertical on the resize and now its width
  // is the forced side.
  EXPECT_EQ(2, line.ClientWidth());
  EXPECT_EQ(80, line.ClientHeight());
  EXPECT_EQ(ui::kVertical, line.Orientation());
}

}  // namespace
}  // namespace nimbra::test
