// The flat button's model: property rules, stored properties, looks under the mouse and keys,
// and the layout of each look.
#include "ui/flat_button.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/window_design.h"

namespace nimbra::ui {
namespace {

// Drives the flat button's model without a real window. The fixture is itself the model's host: it
// keeps the mouse capture as a flag, records each frame the model asks to show and logs the events
// raised, so a test feeds in mouse or key input and then compares look, capture and log. The later
// tests use a bare ButtonModel for property rules, storage and the layout planned for each look.
// Caption keys depend on order, since a new caption's key counts only after SetUp.
const FontInfo kContainerFont{"Tahoma", 8.25};

// Records what the model asks of its window and which events it raises.
class ButtonFixture : public ::testing::Test, public ButtonHost {
 protected:
  ButtonFixture() : button_("fbTest", kContainerFont) {
    // Inside is therefore x from 0 to 79 and y from 0 to 19; the mouse tests below rely on these
    // edges.
    button_.SetSize(80, 20);
    button_.Attach(this);
    button_.events.Click = [this] { log_.push_back("Click"); };
    button_.events.MouseDown = [this](ButtonMouseArgs&) { log_.push_back("MouseDown"); };
    button_.events.MouseUp = [this](ButtonMouseArgs&) { log_.push_back("MouseUp"); };
    button_.events.MouseOver = [this] { log_.push_back("MouseOver"); };
    button_.events.MouseOut = [this] { log_.push_back("MouseOut"); };
  }

  // The frame is asked for at the moment of the call, so shown_ keeps the sequence, with the
  // toggle state already worked in.
  void ShowLook() override { shown_.push_back(button_.ShownFrame()); }
  // A test can clear capture_ itself to play a capture that was taken away from the button.
  bool HasCapture() override { return capture_; }
  void TakeCapture() override { capture_ = true; }
  void ReleaseCapture() override { capture_ = false; }

  static ButtonMouseArgs At(int x, int y, int buttons = 0) {
    return ButtonMouseArgs{static_cast<int16_t>(buttons), 0, static_cast<float>(x),
                           static_cast<float>(y)};
  }
  // Taking the log also empties it, so the next check sees only the events raised since this one.
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  ButtonModel button_;
  std::vector<std::string> log_;
  std::vector<int> shown_;
  bool capture_ = false;
};

TEST_F(ButtonFixture, HoverPressReleaseInsideClicks) {
  button_.MouseMove(At(10, 10));
  EXPECT_EQ(kLookOver, button_.look());
  // The capture is taken on hovering already, not on the press: without it a real window would get
  // no move once the mouse has left, and the hover look would stay.
  EXPECT_TRUE(capture_);
  button_.MouseDown(At(10, 10, kLeftButton));
  EXPECT_EQ(kLookPressed, button_.look());
  button_.MouseUp(At(10, 10, kLeftButton));
  EXPECT_EQ((std::vector<std::string>{"MouseOver", "MouseDown", "MouseUp", "Click"}), TakeLog());
  // Release after the click: normal look, capture given back.
  EXPECT_EQ(kLookNormal, button_.look());
  EXPECT_FALSE(capture_);
  EXPECT_FALSE(button_.inside());
}

TEST_F(ButtonFixture, DraggingOutShowsHoverAndReleasingOutsideGivesNoClick) {
  button_.MouseMove(At(5, 5));
  button_.MouseDown(At(5, 5, kLeftButton));
  button_.MouseMove(At(100, 5, kLeftButton));
  // While the left button is held outside, the look goes back to hover rather than normal, and
  // returning inside brings the pressed look back.
  EXPECT_EQ(kLookOver, button_.look());
  button_.MouseMove(At(6, 5, kLeftButton));
  EXPECT_EQ(kLookPressed, button_.look());
  button_.MouseMove(At(-1, 5, kLeftButton));
  button_.MouseUp(At(-1, 5, kLeftButton));
  EXPECT_EQ(kLookNormal, button_.look());
  // The press survives the way out and back: returning raises MouseOver but no second MouseDown.
  // The release at x = -1 is outside, so MouseUp comes without a Click.
  EXPECT_EQ((std::vector<std::string>{"MouseOver", "MouseDown", "MouseOut", "MouseOver", "MouseOut",
                                      "MouseUp"}),
            TakeLog());
}

TEST_F(ButtonFixture, LeavingWithoutButtonsReleasesCapture) {
  button_.MouseMove(At(79, 19));  // the last pixel is inside
  EXPECT_EQ(kLookOver, button_.look());
  // x = 80 equals the width and is the first column outside. With no button held, the look goes to
  // normal at once, unlike in a drag.
  button_.MouseMove(At(80, 19));
  EXPECT_EQ(kLookNormal, button_.look());
  EXPECT_FALSE(capture_);
  EXPECT_EQ((std::vector<std::string>{"MouseOver", "MouseOut"}), TakeLog());
}

TEST_F(ButtonFixture, RightButtonRaisesEventsButNoClick) {
  button_.MouseMove(At(5, 5));
  button_.MouseDown(At(5, 5, kRightButton));
  // Only the left button presses: the right one leaves the hover look as it is.
  EXPECT_EQ(kLookOver, button_.look());
  button_.MouseUp(At(5, 5, kRightButton));
  EXPECT_EQ((std::vector<std::string>{"MouseOver", "MouseDown", "MouseUp"}), TakeLog());
}

TEST_F(ButtonFixture, CaptureLostMidPressReturnsToNormal) {
  button_.MouseMove(At(5, 5));
  button_.MouseDown(At(5, 5, kLeftButton));
  // Cleared before the model is told, so HasCapture already answers false while the loss is
  // handled.
  capture_ = false;
  button_.CaptureLost();
  EXPECT_EQ(kLookNormal, button_.look());
  EXPECT_FALSE(button_.inside());
  EXPECT_EQ(kLookNormal, shown_.back());
  // The release that follows elsewhere gives no click.
  button_.MouseUp(At(300, 5, kLeftButton));
  // The loss itself raises no MouseOut, and the late release still raises MouseUp.
  EXPECT_EQ((std::vector<std::string>{"MouseOver", "MouseDown", "MouseUp"}), TakeLog());
}

TEST_F(ButtonFixture, ToggleOnShowsPressedFrameInNormalAndHover) {
  EXPECT_EQ(ButtonChange::kNothing, button_.SetToggleOn(true));  // not a toggle: not stored
  EXPECT_FALSE(button_.properties().ToggleOn);
  button_.SetToggle(true);
  // Switching a toggle needs only another frame shown; setting the value it already has asks for
  // nothing.
  EXPECT_EQ(ButtonChange::kShow, button_.SetToggleOn(true));
  EXPECT_EQ(ButtonChange::kNothing, button_.SetToggleOn(true));
  // Expected frames for a toggle button. Being on replaces the normal and hover frames by the
  // pressed one, but a disabled button keeps its disabled frame.
  struct Case {
    int look;
    bool on;
    int frame;
  } cases[] = {
      {kLookNormal, true, kLookPressed},   {kLookOver, true, kLookPressed},
      {kLookPressed, true, kLookPressed},  {kLookDisabled, true, kLookDisabled},
      {kLookNormal, false, kLookNormal},   {kLookOver, false, kLookOver},
      {kLookPressed, false, kLookPressed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.frame, FrameToShow(c.look, true, c.on)) << c.look << " " << c.on;
    // When the button is no toggle, the on state is ignored and each look shows its own frame.
    EXPECT_EQ(c.look, FrameToShow(c.look, false, c.on));
  }
}

TEST_F(ButtonFixture, DisabledLookAndEnabledAgain) {
  EXPECT_EQ(ButtonChange::kShow, button_.SetEnabled(false));
  EXPECT_EQ(kLookDisabled, button_.look());
  button_.SetEnabled(true);
  EXPECT_EQ(kLookNormal, button_.look());
}

TEST_F(ButtonFixture, AccessKeyAndInputKey) {
  button_.SetCaption("E&xit");
  EXPECT_FALSE(button_.AccessKey('x'));  // the key is taken at set-up
  button_.SetUp();
  EXPECT_TRUE(button_.AccessKey('x'));
  EXPECT_TRUE(button_.AccessKey('X'));
  EXPECT_FALSE(button_.AccessKey('e'));
  button_.SetCaption("&Open");
  EXPECT_TRUE(button_.AccessKey('x'));  // the old key until the next set-up
  // One event for each accepted key: "x", "X" and "x" again after the caption changed. The refused
  // keys add none.
  EXPECT_EQ(3u, TakeLog().size());

  // 13 is Enter and 27 is Esc; neither does anything until the button is a default for it.
  button_.InputKey(13);
  button_.InputKey(27);
  EXPECT_TRUE(TakeLog().empty());
  button_.SetDefaultOK(true);
  button_.SetDefaultCancel(true);
  // The two defaults exclude each other: setting one clears the other.
  EXPECT_FALSE(button_.properties().DefaultOK);
  button_.InputKey(13);
  button_.InputKey(27);
  button_.SetDefaultOK(true);
  EXPECT_FALSE(button_.properties().DefaultCancel);
  button_.InputKey(13);
  // Two clicks from three keys: Esc while DefaultCancel was set and Enter after DefaultOK was set
  // again. The first Enter found DefaultOK already cleared.
  EXPECT_EQ(2u, TakeLog().size());
}

TEST(AccessKeyOf, TakesTheCharacterAfterTheLastAmpersand) {
  EXPECT_EQ('x', AccessKeyOf("E&xit"));
  // The last ampersand wins over the earlier one, and the key comes back in lower case.
  EXPECT_EQ('b', AccessKeyOf("&a&B"));
  EXPECT_EQ(0, AccessKeyOf("Exit"));
  // An ampersand at the end has no character after it, so there is no key.
  EXPECT_EQ(0, AccessKeyOf("Exit&"));
}

// A check box's caption is read as the system reads it: "&&" is an ampersand, the first single
// "&" marks the key (a language file's "A && B" gives a check box no key at all).
TEST(StandardAccessKeyOf, TakesTheLetterAfterTheFirstSingleAmpersand) {
  // For "&a&b" this reading gives "a", where AccessKeyOf takes the last mark and would give "b".
  const std::pair<const char*, char> cases[] = {
      {"&Hide window", 'h'}, {"Show &Tips", 't'}, {"A && B", 0}, {"A && &B", 'b'},
      {"&a&b", 'a'},         {"Plain", 0},        {"Ends&", 0},
  };
  for (const auto& [caption, key] : cases) EXPECT_EQ(key, StandardAccessKeyOf(caption)) << caption;
}

TEST(ButtonProperties, OutlookStyleAndItsBorders) {
  ButtonModel button("fb", kContainerFont);
  // Turning the style on also writes the three borders, overwriting what they held.
  button.SetOutlookStyle(true);
  EXPECT_EQ(0, button.properties().Border_Normal);
  EXPECT_EQ(21, button.properties().Border_Over);
  EXPECT_EQ(22, button.properties().Border_Pressed);
  EXPECT_TRUE(button.properties().OutlookStyle);
  // Writing the value the style itself set keeps the style; a different one, such as 5 in place of
  // 21 below, switches it off.
  button.SetBorder_Pressed(22);
  EXPECT_TRUE(button.properties().OutlookStyle);
  button.SetBorder_Over(5);
  EXPECT_FALSE(button.properties().OutlookStyle);
}

TEST(ButtonProperties, GroupSettersAndChangeKinds) {
  ButtonModel button("fb", kContainerFont);
  const FontInfo bold{"Arial", 10, true};
  // The result tells the caller how much has to be redone, from kStored, where the value is just
  // kept, to kRebuild. A group setter writes the value for several looks at once.
  EXPECT_EQ(ButtonChange::kRebuild, button.SetFont(bold));
  EXPECT_EQ(bold, button.properties().Font_Normal);
  EXPECT_EQ(bold, button.properties().Font_Pressed);
  EXPECT_EQ(bold, button.properties().Font_Over);
  EXPECT_EQ(ButtonChange::kRebuild, button.SetBackColorAll(MakeRgb(1, 2, 3)));
  EXPECT_EQ(MakeRgb(1, 2, 3), button.properties().BackColor_Pressed);
  EXPECT_EQ(ButtonChange::kStored, button.SetForeColor_Over(0));
  EXPECT_EQ(ButtonChange::kStored, button.SetOffset_X(3));
  EXPECT_EQ(ButtonChange::kSetUp, button.SetPicture_H(20));
  EXPECT_EQ(13, ButtonFontCellHeight(kContainerFont));  // 8.25 × 1.6 = 13.2
  EXPECT_EQ(700, FontWeight(bold));
}

TEST(ButtonProperties, StoredInOrderWithBackColorTwice) {
  ButtonModel button("fbOk", kContainerFont);
  PropertyBag untouched;
  button.Save(untouched);
  // The button face differs from the first default, so a new button stores it once.
  EXPECT_EQ((std::vector<std::string>{"BackColor"}), untouched.Names());

  button.SetCaption("&OK");
  button.SetToggle(true);
  button.SetBorder_Pressed(20);
  button.SetBackColor(MakeRgb(232, 227, 255));
  button.SetDefaultOK(true);
  PropertyBag bag;
  // The names come out in the model's own order, not in that of the setters: BackColor was set
  // before DefaultOK and is still stored last.
  button.Save(bag);
  // The first default matches, so only the second write stores it.
  EXPECT_EQ(
      (std::vector<std::string>{"Border_Pressed", "Caption", "DefaultOK", "Toggle", "BackColor"}),
      bag.Names());
  ButtonModel read("fbOk", kContainerFont);
  // Going through the serialised text checks that the values survive as text too, not just in the
  // bag.
  read.Load(PropertyBag::Parse(bag.Serialise()));
  EXPECT_EQ("&OK", read.properties().Caption);
  EXPECT_EQ(MakeRgb(232, 227, 255), read.properties().BackColor);
  EXPECT_EQ(20, read.properties().Border_Pressed);
  EXPECT_TRUE(read.properties().Toggle);
  EXPECT_TRUE(read.properties().DefaultOK);
  ButtonModel plain("fbOk", kContainerFont);
  plain.Load(untouched);
  EXPECT_EQ(SystemColour(kButtonFace), plain.properties().BackColor);
  // A caption that equals the button's name is not stored, as the untouched bag shows, so loading
  // has to fall back to the name.
  EXPECT_EQ("fbOk", plain.properties().Caption);
}

TEST(PictureFrames, CountAndChoicePerLook) {
  EXPECT_EQ(3, PictureFrameCount(48, 16));
  // 70 / 16 leaves a remainder of 6, which is dropped. The count never falls below 1 in these
  // cases, even for a frame height of 0.
  EXPECT_EQ(4, PictureFrameCount(70, 16));
  EXPECT_EQ(1, PictureFrameCount(10, 16));  // smaller than one frame
  EXPECT_EQ(1, PictureFrameCount(48, 0));
  // The rows are for 4, 3, 2 and 1 frames, the columns for the looks. A look without a frame of
  // its own falls back to frame 0: with 3 frames that is look 3, with 2 frames looks 2 and 3.
  const int frames[][4] = {{0, 1, 2, 3}, {0, 1, 2, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
  for (int count = 4; count >= 1; --count) {
    for (int look = 0; look < kButtonLooks; ++look) {
      EXPECT_EQ(frames[4 - count][look], PictureFrameForLook(count, look)) << count << "/" << look;
    }
  }
}

TEST(ButtonLayout, BandsFramePaddingOffsetAndPictureAlignment) {
  ButtonModel button("fb", kContainerFont);
  button.SetSize(100, 24);
  button.SetFrame(true);
  button.SetPicture_H(16);
  // Frames lie one below the other, so a bitmap 48 high with frames of 16 holds 3.
  EXPECT_EQ(3, button.AdoptPicture(ButtonPicture{true, false, 20, 48}));
  EXPECT_EQ(20, button.properties().Picture_W);  // the bitmap's width wins

  const LookPlan pressed = button.PlanLook(kLookPressed);
  // The looks are planned as bands one below the other, each as high as the button. Pressed is
  // band 1, so its rows run from 24 to 48 and each y below includes that 24.
  EXPECT_EQ((Rect{0, 24, 100, 48}), pressed.area);
  EXPECT_EQ((Rect{1, 25, 99, 47}), pressed.borderRect);
  // Padding 2 inside the frame; picture box at the right, 20 + 2 wide; caption left of it.
  EXPECT_EQ((Rect{75, 27, 97, 45}), pressed.pictureBox);
  EXPECT_EQ((Point{75 + 1 + 1, 27 + 1 + 1}), pressed.pictureAt);  // centred, then offset 1,1
  // Before the offset the caption's box is {3, 27, 73, 45}, ending 2 pixels left of the picture's
  // box; the pressed offset then moves it by 1, 1.
  EXPECT_EQ((Rect{4, 28, 74, 46}), pressed.textRect);
  EXPECT_TRUE(pressed.caption);
  EXPECT_EQ(1, pressed.pictureFrame);

  const LookPlan disabled = button.PlanLook(kLookDisabled);
  // Three frames leave none for the disabled look, so it takes frame 0 and is embossed instead.
  EXPECT_EQ(0, disabled.pictureFrame);
  EXPECT_TRUE(disabled.embossed);
  EXPECT_EQ(SystemColour(kButtonFace), disabled.background);

  button.SetPictureAlign(kAlignLeft);
  const LookPlan normal = button.PlanLook(kLookNormal);
  EXPECT_EQ((Rect{3, 3, 25, 21}), normal.pictureBox);
  // With the picture at the left, the caption starts 2 pixels after its box: 25 + 2.
  EXPECT_EQ(27, normal.textRect.left);
  button.SetPictureAlign(kAlignCentre);
  // A centred picture takes the caption's place, so no caption is drawn.
  EXPECT_FALSE(button.PlanLook(kLookOver).caption);
}

TEST(ButtonLayout, OutlookBordersOnlyUnderTheMouse) {
  ButtonModel button("fb", kContainerFont);
  button.SetSize(50, 20);
  button.SetOutlookStyle(true);
  EXPECT_EQ(kBorderNone, button.PlanLook(kLookNormal).border);
  EXPECT_EQ(kBorderNone, button.PlanLook(kLookDisabled).border);
  const LookPlan over = button.PlanLook(kLookOver);
  EXPECT_EQ(kBorderOutlookOver, over.border);
  // The hover band starts at 2 * 20 = 40, and the line runs up the left side and along the top.
  EXPECT_EQ((std::vector<Point>{{0, 58}, {0, 40}, {49, 40}}), over.outlookLine);
  const LookPlan pressed = button.PlanLook(kLookPressed);
  // The pressed band covers rows 20 to 39. Its line takes the other two sides, the bottom and the
  // right, and ends at 19, one above the band.
  EXPECT_EQ((std::vector<Point>{{0, 39}, {49, 39}, {49, 19}}), pressed.outlookLine);
}

}  // namespace
}  // namespace nimbra::ui
