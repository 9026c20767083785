// The flat button on a real window: looks under mouse messages and capture, clicks, keys,
// toggles, the embossed disabled caption, picture frames and untranslatable colours.
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/flat_button_win32.h"

namespace nimbra::test {
namespace {

using ui::ButtonModel;
using ui::QButton;

// Drives a real button with mouse, key and capture messages and checks its pixels, its model and
// the number of clicks. The fixture gives the normal, hover and pressed looks a colour each, so
// that one pixel near the corner tells which is shown. Properties go through Set, which passes a
// value to one of the model's setters. The picture tests read the rendered frames instead of the
// window: one bitmap with four bands of the button's height, from the top normal, pressed, hover
// and disabled.
constexpr COLORREF kNormal = RGB(200, 40, 40);
constexpr COLORREF kOver = RGB(40, 200, 40);
constexpr COLORREF kPressed = RGB(40, 40, 200);
const ui::FontInfo kFont{"Tahoma", 8.25};

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() : button_("fbTest", kFont) {
    // A colour per look and no borders, so that a corner pixel tells the look shown.
    button_.Set(&ButtonModel::SetBackColor, uint32_t{kNormal});
    button_.Set(&ButtonModel::SetBackColor_Over, uint32_t{kOver});
    button_.Set(&ButtonModel::SetBackColor_Pressed, uint32_t{kPressed});
    button_.Set(&ButtonModel::SetBorder_Normal, 0);
    button_.Set(&ButtonModel::SetBorder_Over, 0);
    button_.Set(&ButtonModel::SetBorder_Pressed, 0);
    EXPECT_TRUE(button_.Create(host_.hwnd(), 10, 10, 80, 24));
    // Each click is counted, so a test can tell one click from two and not just whether any came.
    button_.events().Click = [this] { ++clicks_; };
  }
  HWND hwnd() const { return button_.hwnd(); }
  COLORREF Shown() const { return PixelOf(button_.hwnd(), 1, 1); }

  // Declared before the button, so the parent window exists first and is destroyed last.
  HostWindow host_;
  QButton button_;
  int clicks_ = 0;
};

TEST_F(ButtonTest, HoverPressAndReleaseInsideClickOnce) {
  EXPECT_EQ(kNormal, Shown());
  MouseMove(hwnd(), 5, 5);
  EXPECT_EQ(kOver, Shown());
  // Hovering takes the capture, without which the button would not be told when the mouse leaves
  // it.
  EXPECT_EQ(hwnd(), ::GetCapture());
  LeftDown(hwnd(), 5, 5);
  EXPECT_EQ(kPressed, Shown());
  LeftUp(hwnd(), 5, 5);
  EXPECT_EQ(1, clicks_);
  // The release ends the hover as well, although the mouse is still inside; the next move would
  // bring it back.
  EXPECT_EQ(kNormal, Shown());
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ButtonTest, DragOutShowsHoverAndReleaseOutsideGivesNoClick) {
  MouseMove(hwnd(), 5, 5);
  LeftDown(hwnd(), 5, 5);
  // Under capture, positions outside arrive relative to the button and may be negative. While the
  // mouse button is held down, the look goes back to hover and not to normal.
  MouseMove(hwnd(), -20, 5, MK_LBUTTON);
  EXPECT_EQ(kOver, Shown());
  LeftUp(hwnd(), -20, 5);
  EXPECT_EQ(0, clicks_);
  EXPECT_EQ(kNormal, Shown());
  // Moving out without a button releases the capture.
  MouseMove(hwnd(), 5, 5);
  MouseMove(hwnd(), 200, 5);
  EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ButtonTest, CaptureTakenByAnotherWindowMidPress) {
  HostWindow other(50, 50);
  MouseMove(hwnd(), 5, 5);
  LeftDown(hwnd(), 5, 5);
  ::SetCapture(other.hwnd());
  // Not stuck in the pressed look, and no click.
  EXPECT_EQ(kNormal, Shown());
  // Losing the capture also clears the model's idea of where the mouse is, so the next move starts
  // a new hover.
  EXPECT_FALSE(button_.model().inside());
  ::ReleaseCapture();
  MouseMove(hwnd(), 6, 6);
  EXPECT_EQ(kOver, Shown());
  EXPECT_EQ(0, clicks_);
}

TEST_F(ButtonTest, ToggleOnShowsPressedLookAlsoUnderTheMouse) {
  button_.Set(&ButtonModel::SetToggle, true);
  button_.Set(&ButtonModel::SetToggleOn, true);
  EXPECT_EQ(kPressed, Shown());
  MouseMove(hwnd(), 5, 5);
  EXPECT_EQ(kPressed, Shown());
  // A press dragged out and released outside gives no click and must leave the toggled look as it
  // was.
  LeftDown(hwnd(), 5, 5);
  MouseMove(hwnd(), 300, 5, MK_LBUTTON);
  LeftUp(hwnd(), 300, 5);
  EXPECT_EQ(kPressed, Shown());
  button_.Set(&ButtonModel::SetToggleOn, false);
  EXPECT_EQ(kNormal, Shown());
}

TEST_F(ButtonTest, KeysAndAccessKeyClick) {
  // The ampersand marks x as the access key; the capital X sent below has to match it too.
  button_.Set(&ButtonModel::SetCaption, std::string("E&xit"));
  button_.Size(81, 24);  // a new set-up takes the access key
  ::SendMessageW(hwnd(), WM_SYSCHAR, 'X', 0);
  EXPECT_EQ(1, clicks_);
  ::SendMessageW(hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  // Return does nothing while the button is not the default one.
  EXPECT_EQ(1, clicks_);
  button_.Set(&ButtonModel::SetDefaultOK, true);
  button_.InputKey(VK_RETURN);
  button_.InputKey(VK_ESCAPE);
  // Only Return added a click: DefaultOK does not make the button answer Escape.
  EXPECT_EQ(2, clicks_);
}

TEST_F(ButtonTest, DisabledButtonEmbossesItsCaption) {
  // Large bold letters give each embossing colour clearly more than the ten pixels asked for.
  button_.Set(&ButtonModel::SetFont, ui::FontInfo{"Tahoma", 14, true});
  button_.Set(&ButtonModel::SetCaption, std::string("Wash"));
  // The background must differ from the highlight and shadow colours, or it would be counted with
  // them.
  button_.Set(&ButtonModel::SetBackColor, uint32_t{RGB(128, 128, 0)});
  button_.Set(&ButtonModel::SetEnabled, false);
  EXPECT_FALSE(::IsWindowEnabled(hwnd()));
  EXPECT_EQ(ui::kLookDisabled, button_.model().look());
  win32::ScopedWindowDc dc(hwnd());
  const RECT all{0, 0, 80, 24};
  EXPECT_GT(CountPixels(dc.get(), all, ::GetSysColor(COLOR_3DHILIGHT)), 10);
  EXPECT_GT(CountPixels(dc.get(), all, ::GetSysColor(COLOR_BTNSHADOW)), 10);
  button_.Set(&ButtonModel::SetEnabled, true);
  // The shadow colour comes from the embossing alone, so none may be left once the button is
  // enabled.
  EXPECT_EQ(0, CountPixels(dc.get(), all, ::GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(ButtonTest, ThreeFramePictureUsesFrameZeroWhenDisabled) {
  // 16 × 48: three frames of one colour each, shown alone (centred picture, no caption).
  const COLORREF frameColours[] = {RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255)};
  HDC screen = ::GetDC(nullptr);
  // Made from the screen's context, because a new memory context would give a monochrome bitmap.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 48);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ previous = ::SelectObject(dc, bitmap);
  for (int f = 0; f < 3; ++f) {
    win32::ScopedGdiObject brush(::CreateSolidBrush(frameColours[f]));
    // Frame f fills rows 16f to 16f + 15, so frame 1 takes rows 16 to 31.
    const RECT band{0, f * 16, 16, f * 16 + 16};
    ::FillRect(dc, &band, static_cast<HBRUSH>(brush.get()));
  }
  ::SelectObject(dc, previous);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  button_.Set(&ButtonModel::SetPictureAlign, ui::kAlignCentre);
  // The bitmap was taken out of its drawing context above, as a bitmap can be selected into only
  // one context at a time.
  button_.SetPictureBitmap(bitmap);

  const HDC frames = button_.frames().hDC();
  ASSERT_NE(nullptr, frames);
  EXPECT_EQ(80, button_.frames().Width());
  // Four looks of 24 pixels each.
  EXPECT_EQ(96, button_.frames().Height());
  // The picture's centre in each band: (40, 12), the pressed look moved by (1, 1).
  EXPECT_EQ(frameColours[0], ::GetPixel(frames, 40, 12));
  EXPECT_EQ(frameColours[1], ::GetPixel(frames, 41, 24 + 13));
  EXPECT_EQ(frameColours[2], ::GetPixel(frames, 40, 48 + 12));
  // The disabled band starts at 3 × 24 = 72 and repeats the normal frame, since the picture has no
  // fourth.
  EXPECT_EQ(frameColours[0], ::GetPixel(frames, 40, 72 + 12));
}

TEST_F(ButtonTest, IconPictureHasOneFrameForEveryLook) {
  button_.Set(&ButtonModel::SetPictureAlign, ui::kAlignCentre);
  button_.SetPictureIcon(::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION)));
  const HDC frames = button_.frames().hDC();
  ASSERT_NE(nullptr, frames);
  // A 16 × 16 picture centred in each band: something other than the band's background shows.
  const COLORREF backgrounds[] = {kNormal, kPressed, kOver, kNormal};
  for (int k = 0; k < ui::kButtonLooks; ++k) {
    // Centred in 80 by 24: (80 - 16) / 2 = 32 from the left and (24 - 16) / 2 = 4 from the top of
    // each band. For k = 2 that is rows 52 to 67.
    const RECT picture{32, k * 24 + 4, 48, k * 24 + 20};
    // Fewer than 256 background pixels means that at least part of the icon was drawn.
    EXPECT_LT(CountPixels(frames, picture, backgrounds[k]), 16 * 16) << k;
  }
}

TEST_F(ButtonTest, DesignReadThroughThePropertyBag) {
  // The value 255 is red, because a COLORREF keeps red in its lowest byte. ToggleOn makes the
  // pressed look visible without the mouse.
  button_.ReadProperties(
      ui::PropertyBag::Parse("Caption=&Go\nToggle=True\nToggleOn=True\nBackColor_Pressed=255\n"));
  EXPECT_EQ("&Go", button_.model().properties().Caption);
  // The design replaces every property: the pressed look's sunken edge is back, so look inside it.
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(hwnd(), 4, 4));
  // The access key comes from the caption just read, and using it clicks the button.
  EXPECT_TRUE(button_.AccessKey('g'));
  EXPECT_EQ(1, clicks_);
  ui::PropertyBag written;
  button_.WriteProperties(written);
  EXPECT_EQ("&Go", written.ReadText("Caption", ""));
}

TEST_F(ButtonTest, UntranslatableColourIsAnError) {
  EXPECT_EQ(0, button_.lastError());
  // No system colour has the index 99, so there is nothing to translate it to.
  button_.Set(&ButtonModel::SetBackColor, ui::SystemColour(99));
  EXPECT_EQ(ui::kInvalidPropertyValue, button_.lastError());
  // Neither a plain colour nor a system colour, because of its highest byte.
  button_.Set(&ButtonModel::SetBackColor, uint32_t{0x05000000});
  EXPECT_EQ(ui::kInvalidPropertyValue, button_.lastError());
  button_.Set(&ButtonModel::SetBackColor, ui::SystemColour(ui::kButtonFace));
  // A valid colour clears the error left by the one before.
  EXPECT_EQ(0, button_.lastError());
}

TEST_F(ButtonTest, ResizingRendersNewFrames) {
  button_.Size(120, 30);
  EXPECT_EQ(120, button_.frames().Width());
  EXPECT_EQ(120, button_.model().width());
  EXPECT_EQ(4 * 30, button_.frames().Height());
  // The last pixel of the new size lies outside the old 80 by 24, so the window itself has grown
  // and been painted.
  EXPECT_EQ(kNormal, PixelOf(hwnd(), 119, 29));
  // Stored properties wait for the next rebuild.
  const int rebuilds = button_.rebuilds();
  // Storing a text colour for the hover look does not render the frames again by itself.
  button_.Set(&ButtonModel::SetForeColor_Over, uint32_t{RGB(1, 2, 3)});
  EXPECT_EQ(rebuilds, button_.rebuilds());
}

}  // namespace
}  // namespace nimbra::test
