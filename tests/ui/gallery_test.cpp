// The gallery: every control in every look on one window, saved as a picture for a person to
// look at (--gallery=PATH).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/colour.h"
#include "tests/ui/ui_test_support_win32.h"
#include "ui/container_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/header_win32.h"
#include "ui/label_win32.h"
#include "ui/line_win32.h"
#include "ui/progress_win32.h"
#include "ui/status_bar_win32.h"

namespace nimbra::test {
namespace {

using ui::ButtonModel;
const ui::FontInfo kFont{"Tahoma", 8.25};

// Shows the four pre-rendered looks of a button side by side.
class LookStrip : public ui::Window {
 public:
  // The button is held by reference, not owned, so it must be alive whenever the strip paints.
  explicit LookStrip(const ui::QButton& button) : button_(button) {}

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Painting is the only message handled here; the rest goes to the base window.
    if (message != WM_PAINT) return Default(message, wParam, lParam);
    ui::ScopedPaint paint(hwnd());
    const int w = button_.model().width();
    const int h = button_.model().height();
    // The button keeps its looks stacked in one tall surface, look k starting at row k * h. With a
    // 90 by 25 button, look 2 is copied from row 50 to x = 2 * 96 = 192.
    for (int k = 0; k < ui::kButtonLooks; ++k) {
      ::BitBlt(paint.get(), k * (w + 6), 0, w, h, button_.frames().hDC(), 0, k * h, SRCCOPY);
    }
    return 0;
  }

 private:
  const ui::QButton& button_;
};

// A 30 × 20 picture with a red (transparent) background and a green disc.
HBITMAP DiscPicture() {
  HDC screen = ::GetDC(nullptr);
  // Made from the screen's context and not from the memory one: a fresh memory context holds a
  // monochrome bitmap, and a bitmap compatible with it would have no colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 30, 20);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ previous = ::SelectObject(dc, bitmap);
  win32::ScopedGdiObject red(::CreateSolidBrush(RGB(255, 0, 0)));
  const RECT all{0, 0, 30, 20};
  ::FillRect(dc, &all, static_cast<HBRUSH>(red.get()));
  win32::ScopedGdiObject green(::CreateSolidBrush(RGB(60, 160, 60)));
  // The previous brush is kept so that the green one can be selected out again before it is
  // deleted.
  HGDIOBJ brush = ::SelectObject(dc, green.get());
  ::Ellipse(dc, 7, 2, 23, 18);
  ::SelectObject(dc, brush);
  ::SelectObject(dc, previous);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  // The bitmap is selected out of its context by now and is not deleted here; the handle passes to
  // the caller.
  return bitmap;
}

// Makes a live button 25 pixels high. The caption and the style are set before the window is
// created, so it appears in its final look, and the style runs after the caption and may replace
// it. The caller owns the result.
std::unique_ptr<ui::QButton> Button(HWND parent, const char* caption, int x, int y, int w,
                                    const std::function<void(ui::QButton&)>& style = nullptr) {
  auto button = std::make_unique<ui::QButton>("fb", kFont);
  button->Set(&ButtonModel::SetCaption, std::string(caption));
  if (style) style(*button);
  button->Create(parent, x, y, w, 25);
  return button;
}

TEST(Gallery, EveryControlInEveryLook) {
  HostWindow host(660, 470);
  const HWND h = host.hwnd();
  const Palette palette = MakePalette(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DHILIGHT));
  // Controls made in the blocks below are moved in here, so that they outlive those blocks and are
  // still there when the picture is taken.
  std::vector<std::unique_ptr<ui::Window>> keep;

  // Headers, one whose caption is too wide for it.
  auto header = std::make_unique<ui::QHeader>("fh", kFont);
  header->Change([](ui::HeaderProperties& p) {
    p.Caption = "Buttons: normal, pressed (toggle on), disabled, hover";
  });
  header->Create(h, 8, 4, 640, 17);
  keep.push_back(std::move(header));

  // Live buttons; the hovered one is made last, as it keeps the mouse capture.
  auto navigation = [&](ui::QButton& b) {
    b.Set(&ButtonModel::SetBackColor, palette.PanelColour);
    b.Set(&ButtonModel::SetBackColor_Over, palette.NavLightColour);
    b.Set(&ButtonModel::SetBackColor_Pressed, palette.NavStrongColour);
    b.Set(&ButtonModel::SetFrameBorderColor, palette.NavDarkColour);
    b.Set(&ButtonModel::SetBorder_Normal, 0);
    b.Set(&ButtonModel::SetBorder_Over, 0);
    b.Set(&ButtonModel::SetBorder_Pressed, ui::kBorderRectangle);
    b.Set(&ButtonModel::SetPictureAlign, ui::kAlignLeft);
    // The same size as the bitmap that DiscPicture draws.
    b.Set(&ButtonModel::SetPicture_W, 30);
    b.Set(&ButtonModel::SetPicture_H, 20);
    b.Set(&ButtonModel::SetPadding, 0);
    b.Set(&ButtonModel::SetTextAlign, ui::kAlignLeft);
    b.Set(&ButtonModel::SetToggle, true);
    // Each call draws a new bitmap, so no two buttons are given the same handle.
    b.SetPictureBitmap(DiscPicture());
  };
  // The four buttons are 148 wide and start 156 apart, at 8, 164, 320 and 476, which leaves gaps
  // of 8 pixels.
  auto plain = Button(h, "&Normal", 8, 26, 148, navigation);
  auto toggled = Button(h, "Toggle on", 164, 26, 148, navigation);
  toggled->Set(&ButtonModel::SetToggleOn, true);
  auto disabled = Button(h, "Disabled", 320, 26, 148, navigation);
  disabled->Set(&ButtonModel::SetEnabled, false);
  auto hovered = Button(h, "Hover", 476, 26, 148, navigation);

  // The four looks of three button styles, side by side.
  auto header2 = std::make_unique<ui::QHeader>("fh", kFont);
  header2->Change(
      [](ui::HeaderProperties& p) { p.Caption = "Looks 0-3: 3-D borders, Outlook style, framed"; });
  header2->Create(h, 8, 56, 640, 17);
  keep.push_back(std::move(header2));
  // This button and the next two only supply rendered looks for the strips. They all sit at (0, 0)
  // and are hidden below, otherwise they would cover the corner of the gallery.
  auto edged =
      Button(h, "OK", 0, 0, 90, [](ui::QButton& b) { b.Set(&ButtonModel::SetDefaultOK, true); });
  auto outlook = Button(h, "Outlook", 0, 0, 90,
                        [](ui::QButton& b) { b.Set(&ButtonModel::SetOutlookStyle, true); });
  auto framed = Button(h, "E&xit", 0, 0, 90, [](ui::QButton& b) {
    b.Set(&ButtonModel::SetFrame, true);
    b.Set(&ButtonModel::SetBackColorAll, MakeRgb(232, 227, 255));
  });
  for (ui::QButton* b : {edged.get(), outlook.get(), framed.get()})
    ::ShowWindow(b->hwnd(), SW_HIDE);
  int y = 78;
  for (ui::QButton* b : {edged.get(), outlook.get(), framed.get()}) {
    auto strip = std::make_unique<LookStrip>(*b);
    // Four looks of 90 pixels, each with the gap of 6 that LookStrip adds, need 4 * 96 = 384
    // pixels. The strips stand at y = 78, 108 and 138.
    strip->CreateChild(h, 8, y, 4 * 96, 25);
    keep.push_back(std::move(strip));
    y += 30;
  }

  // Labels.
  auto label = [&](const char* caption, int x, int yy, int w, int hh,
                   const std::function<void(ui::LabelProperties&)>& edit) {
    auto l = std::make_unique<ui::QLabel>("lbl", kFont, ui::SystemColour(ui::kButtonText));
    l->Change([&](ui::LabelProperties& p) {
      p.Caption = caption;
      // Runs after the caption is set, so a caller's edit can override it as well as the other
      // properties.
      edit(p);
    });
    l->Create(h, x, yy, w, hh);
    keep.push_back(std::move(l));
  };
  label("Framed, sunken", 410, 78, 110, 24, [](ui::LabelProperties& p) { p.Frame = true; });
  label("Raised bevel", 530, 78, 110, 24, [&](ui::LabelProperties& p) {
    p.Border = 0;
    p.TextBevel = 1;
    p.BackColor = palette.HeaderColour;
  });
  // As in the label test, the caption holds a backslash and an n, which Multiline turns into a
  // line break.
  label("Two\\nlines", 410, 108, 110, 34, [](ui::LabelProperties& p) {
    p.Multiline = true;
    p.Border = 5;
  });
  label("Bottom, right", 530, 108, 110, 34, [](ui::LabelProperties& p) {
    p.TextAlign = 2;
    p.VerticalAlign = 8;
    p.TextBevel = 2;
    p.Border = 10;
  });
  label("Group title", 410, 148, 230, 22, [&](ui::LabelProperties& p) {
    p.Frame = true;
    p.Border = 0;
    p.Font.bold = true;
    p.BackColor = palette.PanelColour;
  });

  // Lines and a header too narrow for its caption.
  auto line = std::make_unique<ui::QLine>();
  // The line forces its own thickness to 2 pixels, so of 630 by 40 only the length is kept. The
  // vertical one below likewise keeps its 92 and not its 10.
  line->Create(h, 8, 178, 630, 40);
  keep.push_back(std::move(line));
  auto vertical = std::make_unique<ui::QLine>();
  vertical->Create(h, 400, 78, 10, 92);
  keep.push_back(std::move(vertical));
  auto narrow = std::make_unique<ui::QHeader>("fh", kFont);
  narrow->Change([](ui::HeaderProperties& p) { p.Caption = "A caption wider than its header"; });
  narrow->Create(h, 8, 186, 80, 17);
  keep.push_back(std::move(narrow));

  // Progress bars: empty, half, full in the program's scheme; the default scheme at 30%.
  const int values[] = {0, 50, 100};
  // The bars stand 20 apart, at y = 212, 232 and 252; the one in the default scheme follows at
  // 272.
  for (int i = 0; i < 3; ++i) {
    auto bar = std::make_unique<ui::QProgress>();
    bar->SetColours(ui::GreenProgressScheme());
    bar->Create(h, 8, 212 + i * 20, 300, 14);
    bar->SetValue(values[i]);
    keep.push_back(std::move(bar));
  }
  auto grey = std::make_unique<ui::QProgress>();
  grey->Create(h, 8, 272, 300, 14);
  grey->SetValue(30);
  keep.push_back(std::move(grey));

  // A container scrolled part way down.
  auto container = std::make_unique<ui::QContainer>();
  container->Create(h, 330, 212, 310, 100);
  container->SetBackColor(palette.PanelColour);
  // The rows start 30 apart, so the sixth runs from y = 155 to 179, well past the container's
  // height of 100. Without that overflow there would be nothing to scroll.
  for (int i = 0; i < 6; ++i) {
    auto child = std::make_unique<ui::QLabel>("lbl", kFont, 0);
    child->Change([i](ui::LabelProperties& p) {
      p.Caption = "Row " + std::to_string(i + 1);
      p.TextAlign = 0;
    });
    // The parent is the container's window and not the host, so the position counts from the
    // container's corner.
    child->Create(container->hwnd(), 5, 5 + i * 30, 260, 24);
    keep.push_back(std::move(child));
  }
  // Called once all rows exist; the scroll message after it then moves the content by one line for
  // the picture.
  container->InitContainer();
  ::SendMessageW(container->hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  keep.push_back(std::move(container));

  // The status bar with an owner-drawn state panel, a text and a clock.
  auto status = std::make_unique<ui::QStatusBar>();
  status->Create(h);
  // Set before the first panel is added, so the handler is in place when the state panel is first
  // drawn. It fills a square of 12 by 12 pixels, 3 in from the panel's top left corner.
  status->OwnerDraw = [](HDC dc, int, const RECT& r) {
    const RECT square{r.left + 3, r.top + 3, r.left + 15, r.top + 15};
    ui::FillSolid(dc, square, RGB(40, 170, 40));
  };
  status->AddPanel(ui::kPanelOwnerDraw | ui::kPanelNoBorders, 18, "STATE");
  status->AddPanel(0, 300, "ST_TEXT");
  status->AddPanel(ui::kPanelClock, 70, "TIME");
  status->PanelText("ST_TEXT", "Ready");
  keep.push_back(std::move(status));

  // The real pointer rests on the hovered button, so that no move takes its hover away.
  RECT over{};
  ::GetWindowRect(hovered->hwnd(), &over);
  ::SetCursorPos(over.left + 20, over.top + 10);
  // Uses the same point that the real pointer was just moved to, so real and sent mouse messages
  // agree.
  MouseMove(hovered->hwnd(), 20, 10);
  ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Sent again after the full repaint, so that the hover is in force when the pumping starts.
  MouseMove(hovered->hwnd(), 20, 10);
  // Gives queued messages and timers time to run; the hover must survive them, which the next
  // check proves.
  Pump(300);
  EXPECT_EQ(ui::kLookOver, hovered->model().look());
  // Without --gallery the test still builds all the controls and checks the hover, but writes no
  // file.
  if (!GalleryPath().empty()) {
    EXPECT_TRUE(SaveWindowBitmap(h, GalleryPath()));
  }
  ::ReleaseCapture();
}

}  // namespace
}  // namespace nimbra::test
