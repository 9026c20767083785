// Labels, headers, lines and pictures drawn by the window they lie in: the same pixels as their
// windowed twins, nothing left behind when they move or hide, clicks only when listened to,
// scrolling with their container, and the builder's choice of what becomes a drawn part.
#include <gtest/gtest.h>

#include "lang/built_localisation_win32.h"
#include "tests/ui/ui_test_support_win32.h"
#include "ui/container_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"
#include "ui/line_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra::test {
namespace {

const ui::FontInfo kFont{"Tahoma", 8.25};
constexpr COLORREF kBack = RGB(250, 250, 210);
constexpr COLORREF kText = RGB(0, 0, 160);

// A host that counts the mouse presses it receives itself.
class CountingHost : public HostWindow {
 public:
  int presses = 0;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) ++presses;
    return HostWindow::OnMessage(message, wParam, lParam);
  }
};

void RedrawNow(HWND window) {
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Pixels of `window` from (x, y) on that differ from the twin window's own surface.
int DifferentPixels(HWND window, int x, int y, HWND twin, int width, int height) {
  win32::ScopedWindowDc a(window);
  win32::ScopedWindowDc b(twin);
  int different = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      if (::GetPixel(a.get(), x + column, y + row) != ::GetPixel(b.get(), column, row)) {
        ++different;
      }
    }
  }
  return different;
}

struct Twins {
  std::unique_ptr<ui::Window> windowed;
  std::unique_ptr<ui::Window> drawn;
};

// The same control made twice by `make`: as a window at `windowAt`, as a part at `drawnAt`.
template <typename Make>
Twins TwinsOf(HWND host, const RECT& windowAt, const RECT& drawnAt, Make make) {
  auto windowed = make();
  windowed->Create(host, windowAt.left, windowAt.top, windowAt.right - windowAt.left,
                   windowAt.bottom - windowAt.top);
  auto drawn = make();
  drawn->CreateDrawn(host, drawnAt);
  return {std::move(windowed), std::move(drawn)};
}

Twins LabelTwins(HWND host, const RECT& windowAt, const RECT& drawnAt) {
  return TwinsOf(host, windowAt, drawnAt, [] {
    auto label = std::make_unique<ui::QLabel>("lbl", kFont, 0);
    label->Change([](ui::LabelProperties& p) {
      p.Caption = "Drawn & framed";
      p.BackColor = kBack;
      p.ForeColor = kText;
      p.Frame = true;
      p.Border = 2;
      p.UseMnemonic = false;
    });
    return label;
  });
}

Twins HeaderTwins(HWND host, const RECT& windowAt, const RECT& drawnAt) {
  return TwinsOf(host, windowAt, drawnAt, [] {
    auto header = std::make_unique<ui::QHeader>("fh", kFont);
    header->Change([](ui::HeaderProperties& p) {
      p.Caption = "General:";
      p.BackColor = kBack;
    });
    return header;
  });
}

Twins LineTwins(HWND host, const RECT& windowAt, const RECT& drawnAt) {
  return TwinsOf(host, windowAt, drawnAt, [] { return std::make_unique<ui::QLine>(); });
}

TEST(DrawnPart, ShowsTheSamePixelsAsTheControlsWindow) {
  struct Case {
    const char* kind;
    Twins (*make)(HWND, const RECT&, const RECT&);
    int height;
  };
  const Case cases[] = {{"label", LabelTwins, 22}, {"header", HeaderTwins, 17},
                        {"line", LineTwins, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    HostWindow host(300, 120);
    const RECT windowAt{10, 10, 170, 10 + c.height};
    const RECT drawnAt{10, 60, 170, 60 + c.height};
    const Twins twins = c.make(host.hwnd(), windowAt, drawnAt);
    RedrawNow(host.hwnd());
    Pump(50);
    EXPECT_TRUE(dynamic_cast<ui::DrawnPart&>(*twins.drawn).drawn());
    EXPECT_EQ(nullptr, twins.drawn->hwnd());
    EXPECT_EQ(0, DifferentPixels(host.hwnd(), drawnAt.left, drawnAt.top, twins.windowed->hwnd(),
                                 drawnAt.right - drawnAt.left, c.height));
  }
}

TEST(DrawnPart, MovingHidingAndChangingLeaveNothingStale) {
  HostWindow host(300, 120);
  ui::QLabel label("lbl", kFont, 0);
  label.Change([](ui::LabelProperties& p) {
    p.Caption = "one";
    p.BackColor = kBack;
    p.ForeColor = kText;
    p.Border = 0;
  });
  ASSERT_TRUE(label.CreateDrawn(host.hwnd(), RECT{10, 10, 110, 30}));
  Pump(50);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(kBack, PixelOf(host.hwnd(), 100, 25));
  label.MovePart(RECT{10, 50, 110, 70});
  Pump(50);
  EXPECT_EQ(face, PixelOf(host.hwnd(), 100, 25));  // the old place is the host's again
  EXPECT_EQ(kBack, PixelOf(host.hwnd(), 100, 65));
  // A new caption shows at once, without waiting for the messages: long runs change theirs
  // between their steps.
  label.Change([](ui::LabelProperties& p) { p.Caption = "a much longer caption"; });
  win32::ScopedWindowDc dc(host.hwnd());
  EXPECT_GT(CountPixels(dc.get(), RECT{60, 50, 110, 70}, kText), 0);
  label.ShowPart(false);
  Pump(50);
  EXPECT_EQ(face, PixelOf(host.hwnd(), 100, 65));
}

TEST(DrawnPart, TakesTheMouseOnlyWhenItsClicksAreListenedTo) {
  CountingHost host;
  ui::QLabel label("lbl", kFont, 0);
  ASSERT_TRUE(label.CreateDrawn(host.hwnd(), RECT{10, 10, 110, 30}));
  LeftDown(host.hwnd(), 20, 20);
  LeftUp(host.hwnd(), 20, 20);
  EXPECT_EQ(1, host.presses);
  std::vector<std::string> events;
  label.Press = [&](int button) { events.push_back("Press" + std::to_string(button)); };
  label.Click = [&](int button) { events.push_back("Click" + std::to_string(button)); };
  LeftDown(host.hwnd(), 20, 20);
  EXPECT_EQ(host.hwnd(), ::GetCapture());
  LeftUp(host.hwnd(), 110, 30);  // the edges count as inside
  LeftDown(host.hwnd(), 20, 20);
  LeftUp(host.hwnd(), 200, 20);  // released outside: no click
  EXPECT_EQ((std::vector<std::string>{"Press1", "Click1", "Press1"}), events);
  EXPECT_EQ(1, host.presses);
  EXPECT_EQ(nullptr, ::GetCapture());
  LeftDown(host.hwnd(), 200, 50);  // beside the label: the host's own
  EXPECT_EQ(2, host.presses);
}

TEST(DrawnPart, ScrollsWithItsContainer) {
  HostWindow host;
  ui::QContainer container;
  ASSERT_TRUE(container.Create(host.hwnd(), 0, 0, 120, 100));
  ui::QLabel windowed("lbl0", kFont, 0);
  windowed.Create(container.hwnd(), 5, 0, 80, 20);
  ui::QLabel drawn("lbl1", kFont, 0);
  ASSERT_TRUE(drawn.CreateDrawn(container.hwnd(), RECT{5, 120, 85, 150}));
  container.InitContainer();
  EXPECT_TRUE(container.bScroll());  // the drawn part counts for the content height
  ::SendMessageW(container.hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(120 - 50, drawn.rect().top);
  EXPECT_EQ(150 - 50, drawn.rect().bottom);
  ::SetWindowPos(container.hwnd(), nullptr, 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(120, drawn.rect().top);
}

TEST(DrawnPart, TheBuilderDrawsWhatOnlyShowsSomethingAndKeepsHoldersAsWindows) {
  ui::WindowDesign design;
  design.name = "frmTest";
  auto add = [&design](const char* name, ui::DesignKind kind, const char* parent,
                       const ui::Box& box, const char* properties = "") {
    design.controls.push_back(ui::DialogControl(name, -1, kind, box, properties));
    design.controls.back().parent = parent;
  };
  add("flTitle", ui::DesignKind::kLabel, "", {10, 10, 100, 20}, "Caption=Title");
  add("fhGen", ui::DesignKind::kHeader, "", {10, 40, 200, 17}, "Caption=General:");
  add("flTop", ui::DesignKind::kLine, "", {0, 0, 300, 2});
  add("flFrame", ui::DesignKind::kLabel, "", {10, 70, 200, 60}, "Caption=");
  add("fbInside", ui::DesignKind::kFlatButton, "flFrame", {5, 5, 80, 20}, "Caption=&Go");
  add("picBox", ui::DesignKind::kPictureBox, "", {220, 70, 60, 60});
  add("flInBox", ui::DesignKind::kLabel, "picBox", {2, 2, 50, 20}, "Caption=In\nVisible=0");
  HostWindow host(320, 160);
  ui::BuiltWindow built;
  built.DrawStaticParts(true);
  built.Build(design, host.hwnd(), ::GetModuleHandleW(nullptr), kFont);

  for (const char* name : {"flTitle", "fhGen", "flTop", "flInBox"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nullptr, built.Handle(name));
    EXPECT_TRUE(built.Exists(name));
  }
  EXPECT_NE(nullptr, built.Handle("flFrame"));  // it holds a button
  EXPECT_NE(nullptr, built.Handle("fbInside"));
  EXPECT_EQ(host.hwnd(), built.Host("flTitle"));
  EXPECT_EQ(built.Handle("picBox"), built.Host("flInBox"));
  EXPECT_EQ(built.Handle("flFrame"), built.Host("fbInside"));
  EXPECT_FALSE(built.Control<ui::QLabel>("flInBox")->shown());
  // Rectangles where the dump and the re-alignment read them, for parts and windows alike.
  const RECT title = built.Extent("flTitle");
  EXPECT_TRUE((title.left == 10 && title.top == 10 && title.right == 110 && title.bottom == 30));
  const RECT inside = built.Extent("fbInside");
  EXPECT_TRUE((inside.left == 5 && inside.top == 5 && inside.right == 85 && inside.bottom == 25));
  built.Place("flTitle", -1, 20, 12, 120, 20);
  const RECT moved = built.Extent("flTitle");
  EXPECT_TRUE((moved.left == 20 && moved.top == 12 && moved.right == 140 && moved.bottom == 32));
  built.MoveExtent("flTitle", -1, 30, 14);
  EXPECT_EQ(30, built.Extent("flTitle").left);
  EXPECT_EQ(120, built.Extent("flTitle").right - built.Extent("flTitle").left);
  built.Show("flInBox", -1, true);
  EXPECT_TRUE(built.Control<ui::QLabel>("flInBox")->shown());
  // Without the choice every control is a window, as dialogs build theirs.
  ui::BuiltWindow windows;
  HostWindow other(320, 160);
  windows.Build(design, other.hwnd(), ::GetModuleHandleW(nullptr), kFont);
  EXPECT_NE(nullptr, windows.Handle("flTitle"));
  EXPECT_NE(nullptr, windows.Handle("flTop"));
}

// Drawn parts paint with every paint of their host: their font is made once, and again only
// when it changes.
TEST(CachedFont, IsMadeAgainOnlyWhenTheFontChanges) {
  ui::CachedFont cache;
  const HGDIOBJ first = cache.For(kFont);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, cache.For(kFont));
  ui::FontInfo bold = kFont;
  bold.bold = true;
  LOGFONTW made{};
  ASSERT_NE(0, ::GetObjectW(cache.For(bold), sizeof made, &made));
  EXPECT_EQ(700, made.lfWeight);
}

// A tooltip needs a window: a language file that gives a drawn label one gives it a window at
// the part's place, which the tooltip then covers.
TEST(DrawnPart, GivenATooltipBecomesAWindowWhereItWas) {
  ui::WindowDesign design;
  design.name = "frmTips";
  design.controls = {ui::DialogControl("lblNote", -1, ui::DesignKind::kLabel, {12, 20, 90, 18},
                                       "Caption=Note")};
  HostWindow host(200, 100);
  ui::BuiltWindow built;
  built.DrawStaticParts(true);
  built.Build(design, host.hwnd(), ::GetModuleHandleW(nullptr), kFont);
  ASSERT_EQ(nullptr, built.Handle("lblNote"));
  BuiltLocalisation localisation({&built}, host.hwnd());
  LocalisedControl* note = localisation.Find("lblNote");
  ASSERT_NE(nullptr, note);
  const intptr_t window = note->TooltipWindow();
  ASSERT_NE(0, window);
  EXPECT_EQ(reinterpret_cast<HWND>(window), built.Handle("lblNote"));
  EXPECT_EQ(host.hwnd(), ::GetParent(built.Handle("lblNote")));
  EXPECT_TRUE(built.Host("lblNote") == host.hwnd() && host.parts().empty());
  const RECT at = built.Extent("lblNote");
  EXPECT_TRUE((at.left == 12 && at.top == 20 && at.right == 102 && at.bottom == 38));
  ASSERT_TRUE(localisation.AddTooltip(window, "What the note says"));
  EXPECT_EQ(1, ::SendMessageW(localisation.tooltipWindow(), TTM_GETTOOLCOUNT, 0, 0));
  EXPECT_EQ("Note", built.Control<ui::QLabel>("lblNote")->properties().Caption);
}

}  // namespace
}  // namespace nimbra::test
