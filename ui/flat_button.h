// The flat button's model: its properties with their defaults and stored names, the look state
// and the mouse and key behaviour, and the layout of each of its four pre-rendered looks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/colour.h"
#include "ui/colour_value.h"
#include "ui/control_geometry.h"
#include "ui/font_info.h"
#include "ui/property_bag.h"
#include "ui/property_table.h"

namespace nimbra::ui {

// The looks, in the order of the frames of the pre-rendered picture.
enum ButtonLook : int { kLookNormal = 0, kLookPressed = 1, kLookOver = 2, kLookDisabled = 3 };
constexpr int kButtonLooks = 4;

// Border codes besides the platform's edge kinds.
constexpr int kBorderNone = 0;
constexpr int kBorderRectangle = 20;
constexpr int kBorderOutlookOver = 21;
constexpr int kBorderOutlookPressed = 22;

// Mouse buttons and text alignment as the properties give them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;
enum TextAlignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct ButtonProperties {
  std::string Caption;
  FontInfo Font;
  FontInfo Font_Normal;
  FontInfo Font_Pressed;
  FontInfo Font_Over;
  uint32_t ForeColor_Normal = SystemColour(kButtonText);
  uint32_t ForeColor_Over = SystemColour(kButtonText);
  uint32_t ForeColor_Pressed = SystemColour(kButtonText);
  uint32_t BackColor = SystemColour(kButtonFace);
  uint32_t BackColor_Over = SystemColour(kButtonFace);
  uint32_t BackColor_Pressed = SystemColour(kButtonFace);
  uint32_t BackColorAll = SystemColour(kButtonFace);
  int Border_Normal = 4;
  int Border_Over = 5;
  int Border_Pressed = 10;
  bool OutlookStyle = false;
  uint32_t FrameBorderColor = SystemColour(kButtonShadow);
  bool Frame = false;
  uint32_t FrameColor = SystemColour(kDarkShadow3D);
  int TextAlign = kAlignCentre;
  std::string Picture;  // the design's name of the picture; the picture itself is the owner's
  int PictureAlign = kAlignRight;
  uint32_t PictureMaskColor = MakeRgb(255, 0, 0);
  int Picture_W = 16;
  int Picture_H = 16;
  int Padding = 2;
  int Offset_X = 1;
  int Offset_Y = 1;
  bool Toggle = false;
  bool ToggleOn = false;
  bool Enabled = true;
  bool DefaultOK = false;
  bool DefaultCancel = false;
  int MousePointer = 0;
  std::string MouseIcon;
  int Charset = 1;
};

// What a property change asks of the control.
enum class ButtonChange {
  kNothing,  // no visible effect
  kStored,   // takes effect at the next rebuild
  kShow,     // the current look is copied to the screen again
  kRebuild,  // the four looks are rendered again and the current one shown
  kSetUp,    // a new frame picture and the whole set-up
};

// The picture the button shows, as far as the layout needs it.
struct ButtonPicture {
  bool present = false;
  bool icon = false;
  int width = 0;
  int height = 0;
};

// Frames of a bitmap of `height` for pictures `pictureHeight` high: 4, 3, 2 or 1.
int PictureFrameCount(int height, int pictureHeight);
// The picture frame a look uses for a picture of `frames` frames.
int PictureFrameForLook(int frames, int look);
// The frame of the pre-rendered picture that is shown for a look.
int FrameToShow(int look, bool toggle, bool toggleOn);
// The access key of a caption: the character after its last "&", lower-cased; 0 for none.
char AccessKeyOf(const std::string& caption);

// Everything that is drawn for one look, within its band of the frame picture.
struct LookPlan {
  Rect area;  // the band of the look: (0, kH, W, (k + 1)H)
  uint32_t background = 0;
  bool frame = false;
  Rect frameRect;
  uint32_t frameColour = 0;
  int border = kBorderNone;
  Rect borderRect;
  // Codes 21 and 22: the light line drawn over the dark rectangle, through these points.
  std::vector<Point> outlookLine;
  bool picture = false;
  Rect pictureBox;
  Point pictureAt;
  int pictureFrame = 0;
  bool caption = false;
  Rect textRect;
  FontInfo font;
  uint32_t textColour = 0;
  bool embossed = false;  // drawn in highlight at +1,+1, then in shadow
};

// Arguments of the mouse events, which handlers may change.
struct ButtonMouseArgs {
  int16_t Button = 0;
  int16_t Shift = 0;
  float X = 0;
  float Y = 0;
};

// The window side of the behaviour.
class ButtonHost {
 public:
  virtual ~ButtonHost() = default;
  virtual void ShowLook() = 0;
  virtual bool HasCapture() = 0;
  virtual void TakeCapture() = 0;
  virtual void ReleaseCapture() = 0;
};

class ButtonModel;
using ButtonTable = PropertyTable<ButtonProperties, ButtonChange, ButtonModel>;

struct ButtonEvents {
  std::function<void()> Click;
  std::function<void(ButtonMouseArgs&)> MouseUp;
  std::function<void(ButtonMouseArgs&)> MouseDown;
  std::function<void()> MouseOver;
  std::function<void()> MouseOut;
};

class ButtonModel {
 public:
  ButtonModel(const std::string& name, const FontInfo& containerFont);

  const ButtonProperties& properties() const { return p_; }
  int look() const { return look_; }
  bool inside() const { return inside_; }
  char accessKey() const { return accessKey_; }

  // --- Properties.
  // Every property: stored name and order, default and what a change of it asks.
  static const ButtonTable& Properties();
  // Sets the property `name` from its text as designs store it, as its setter would.
  ApplyResult<ButtonChange> ApplyText(const std::string& name, const std::string& text);

  ButtonChange SetCaption(const std::string& caption);
  ButtonChange SetFont(const FontInfo& font);
  ButtonChange SetFont_Normal(const FontInfo& font);
  ButtonChange SetFont_Pressed(const FontInfo& font);
  ButtonChange SetFont_Over(const FontInfo& font);
  ButtonChange SetForeColor_Normal(uint32_t colour);
  ButtonChange SetForeColor_Over(uint32_t colour);
  ButtonChange SetForeColor_Pressed(uint32_t colour);
  ButtonChange SetBackColor(uint32_t colour);
  ButtonChange SetBackColor_Over(uint32_t colour);
  ButtonChange SetBackColor_Pressed(uint32_t colour);
  ButtonChange SetBackColorAll(uint32_t colour);
  ButtonChange SetBorder_Normal(int code);
  ButtonChange SetBorder_Over(int code);
  ButtonChange SetBorder_Pressed(int code);
  ButtonChange SetOutlookStyle(bool on);
  ButtonChange SetFrameBorderColor(uint32_t colour);
  ButtonChange SetFrame(bool on);
  ButtonChange SetFrameColor(uint32_t colour);
  ButtonChange SetTextAlign(int align);
  ButtonChange SetPicture(const std::string& name);
  ButtonChange SetPictureAlign(int align);
  ButtonChange SetPictureMaskColor(uint32_t colour);
  ButtonChange SetPicture_W(int width);
  ButtonChange SetPicture_H(int height);
  ButtonChange SetPadding(int padding);
  ButtonChange SetOffset_X(int offset);
  ButtonChange SetOffset_Y(int offset);
  ButtonChange SetToggle(bool on);
  ButtonChange SetToggleOn(bool on);
  ButtonChange SetEnabled(bool on);
  ButtonChange SetDefaultOK(bool on);
  ButtonChange SetDefaultCancel(bool on);
  ButtonChange SetMousePointer(int pointer);
  ButtonChange SetMouseIcon(const std::string& name);
  ButtonChange SetCharset(int charset);

  void Save(PropertyBag& bag) const;
  // Reads every property (a set-up follows).
  void Load(const PropertyBag& bag);

  // --- Set-up and layout.
  // Takes the access key from the caption and the disabled look when disabled.
  void SetUp();
  void SetSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Takes the picture's size: a bitmap's width becomes Picture_W; returns its frame count.
  int AdoptPicture(const ButtonPicture& picture);
  // The drawing of look k (0 to 3) for the picture adopted last.
  LookPlan PlanLook(int k) const;
  int ShownFrame() const { return FrameToShow(look_, p_.Toggle, p_.ToggleOn); }

  // --- Behaviour.
  void Attach(ButtonHost* host) { host_ = host; }
  ButtonEvents events;
  void MouseDown(ButtonMouseArgs args);
  // `args.Button` holds the buttons that are down.
  void MouseMove(ButtonMouseArgs args);
  void MouseUp(ButtonMouseArgs args);
  // The access key (either case) raises Click.
  bool AccessKey(char key);
  // Enter with DefaultOK, else Esc with DefaultCancel, raises Click.
  void InputKey(int key);
  // Look normal, not inside, capture released, shown.
  void Release();
  // Another window took the mouse capture: the look returns to normal.
  void CaptureLost();

 private:
  bool Inside(float x, float y) const;
  void SetLook(int look);

  ButtonProperties p_;
  int look_ = kLookNormal;
  bool inside_ = false;
  char accessKey_ = 0;
  int width_ = 0;
  int height_ = 0;
  ButtonPicture picture_;
  int pictureFrames_ = 0;
  ButtonHost* host_ = nullptr;
  FontInfo containerFont_;
  std::string name_;
};

}  // namespace nimbra::ui
