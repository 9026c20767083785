// The flat button's model: properties, looks, mouse and key behaviour, layout of the looks.
#include "ui/flat_button.h"

#include <cctype>

namespace nimbra::ui {
namespace {

// The first default "BackColor" is stored against (a second write uses the button face).
constexpr uint32_t kFirstBackColorDefault = MakeRgb(232, 227, 255);
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

template <typename T>
ButtonChange Assign(T& field, const T& value, ButtonChange change) {
  field = value;
  return change;
}

}  // namespace

int PictureFrameCount(int height, int pictureHeight) {
  if (pictureHeight <= 0) return 1;
  for (int frames = 4; frames > 1; --frames) {
    if (height >= frames * pictureHeight) return frames;
  }
  return 1;
}

int PictureFrameForLook(int frames, int look) {
  switch (frames) {
    case 4:
      return look;
    case 3:
      return look <= 2 ? look : 0;
    case 2:
      return look <= 1 ? look : 0;
    default:
      return 0;
  }
}

int FrameToShow(int look, bool toggle, bool toggleOn) {
  if (toggle && toggleOn && (look == kLookNormal || look == kLookOver)) return kLookPressed;
  if (toggle && !toggleOn && look == kLookNormal) return kLookNormal;
  return look;
}

char AccessKeyOf(const std::string& caption) {
  const size_t amp = caption.rfind('&');
  if (amp == std::string::npos || amp + 1 >= caption.size()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
}

ButtonModel::ButtonModel(const std::string& name, const FontInfo& containerFont)
    : containerFont_(containerFont), name_(name) {
  p_.Caption = name;
  p_.Font = p_.Font_Normal = p_.Font_Pressed = p_.Font_Over = containerFont;
}

// --- Properties.

ButtonChange ButtonModel::SetCaption(const std::string& v) {
  return Assign(p_.Caption, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetFont(const FontInfo& v) {
  p_.Font = v;
  SetFont_Normal(v);
  SetFont_Pressed(v);
  return SetFont_Over(v);
}
ButtonChange ButtonModel::SetFont_Normal(const FontInfo& v) {
  return Assign(p_.Font_Normal, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetFont_Pressed(const FontInfo& v) {
  return Assign(p_.Font_Pressed, v, ButtonChange::kStored);
}
ButtonChange ButtonModel::SetFont_Over(const FontInfo& v) {
  return Assign(p_.Font_Over, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetForeColor_Normal(uint32_t v) {
  return Assign(p_.ForeColor_Normal, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetForeColor_Over(uint32_t v) {
  return Assign(p_.ForeColor_Over, v, ButtonChange::kStored);
}
ButtonChange ButtonModel::SetForeColor_Pressed(uint32_t v) {
  return Assign(p_.ForeColor_Pressed, v, ButtonChange::kStored);
}
ButtonChange ButtonModel::SetBackColor(uint32_t v) {
  return Assign(p_.BackColor, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetBackColor_Over(uint32_t v) {
  return Assign(p_.BackColor_Over, v, ButtonChange::kStored);
}
ButtonChange ButtonModel::SetBackColor_Pressed(uint32_t v) {
  return Assign(p_.BackColor_Pressed, v, ButtonChange::kStored);
}
ButtonChange ButtonModel::SetBackColorAll(uint32_t v) {
  p_.BackColorAll = p_.BackColor = p_.BackColor_Over = p_.BackColor_Pressed = v;
  return ButtonChange::kRebuild;
}
ButtonChange ButtonModel::SetBorder_Normal(int v) {
  p_.Border_Normal = v;
  if (v != kBorderNone) p_.OutlookStyle = false;
  return ButtonChange::kRebuild;
}
ButtonChange ButtonModel::SetBorder_Over(int v) {
  p_.Border_Over = v;
  if (v != kBorderOutlookOver) p_.OutlookStyle = false;
  return ButtonChange::kRebuild;
}
ButtonChange ButtonModel::SetBorder_Pressed(int v) {
  p_.Border_Pressed = v;
  if (v != kBorderOutlookPressed) p_.OutlookStyle = false;
  return ButtonChange::kRebuild;
}
ButtonChange ButtonModel::SetOutlookStyle(bool on) {
  if (on) {
    SetBorder_Normal(kBorderNone);
    SetBorder_Over(kBorderOutlookOver);
    SetBorder_Pressed(kBorderOutlookPressed);
  }
  p_.OutlookStyle = on;
  return ButtonChange::kRebuild;
}
ButtonChange ButtonModel::SetFrameBorderColor(uint32_t v) {
  return Assign(p_.FrameBorderColor, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetFrame(bool v) { return Assign(p_.Frame, v, ButtonChange::kRebuild); }
ButtonChange ButtonModel::SetFrameColor(uint32_t v) {
  return Assign(p_.FrameColor, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetTextAlign(int v) {
  return Assign(p_.TextAlign, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetPicture(const std::string& v) {
  return Assign(p_.Picture, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetPictureAlign(int v) {
  return Assign(p_.PictureAlign, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetPictureMaskColor(uint32_t v) {
  return Assign(p_.PictureMaskColor, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetPicture_W(int v) {
  return Assign(p_.Picture_W, v, ButtonChange::kSetUp);
}
ButtonChange ButtonModel::SetPicture_H(int v) {
  return Assign(p_.Picture_H, v, ButtonChange::kSetUp);
}
ButtonChange ButtonModel::SetPadding(int v) {
  return Assign(p_.Padding, v, ButtonChange::kRebuild);
}
ButtonChange ButtonModel::SetOffset_X(int v) {
  return Assign(p_.Offset_X, static_cast<int>(static_cast<int16_t>(v)), ButtonChange::kStored);
}
ButtonChange ButtonModel::SetOffset_Y(int v) {
  return Assign(p_.Offset_Y, static_cast<int>(static_cast<int16_t>(v)), ButtonChange::kStored);
}
ButtonChange ButtonModel::SetToggle(bool v) { return Assign(p_.Toggle, v, ButtonChange::kRebuild); }
ButtonChange ButtonModel::SetToggleOn(bool v) {
  if (!p_.Toggle || v == p_.ToggleOn) return ButtonChange::kNothing;
  return Assign(p_.ToggleOn, v, ButtonChange::kShow);
}
ButtonChange ButtonModel::SetEnabled(bool v) {
  p_.Enabled = v;
  look_ = v ? kLookNormal : kLookDisabled;
  return ButtonChange::kShow;
}
ButtonChange ButtonModel::SetDefaultOK(bool v) {
  p_.DefaultOK = v;
  if (v) p_.DefaultCancel = false;
  return ButtonChange::kNothing;
}
ButtonChange ButtonModel::SetDefaultCancel(bool v) {
  p_.DefaultCancel = v;
  if (v) p_.DefaultOK = false;
  return ButtonChange::kNothing;
}
ButtonChange ButtonModel::SetMousePointer(int v) {
  return Assign(p_.MousePointer, v, ButtonChange::kNothing);
}
ButtonChange ButtonModel::SetMouseIcon(const std::string& v) {
  return Assign(p_.MouseIcon, v, ButtonChange::kNothing);
}
ButtonChange ButtonModel::SetCharset(int v) {
  return Assign(p_.Charset, v, ButtonChange::kRebuild);
}

void ButtonModel::Save(PropertyBag& bag) const {
  const ButtonModel d(name_, containerFont_);
  const ButtonProperties& q = d.p_;
  bag.WriteText("Picture", p_.Picture, q.Picture);
  bag.WriteFont("Font_Normal", p_.Font_Normal, q.Font_Normal);
  bag.WriteFont("Font_Pressed", p_.Font_Pressed, q.Font_Pressed);
  bag.WriteFont("Font_Over", p_.Font_Over, q.Font_Over);
  bag.WriteColour("ForeColor_Normal", p_.ForeColor_Normal, q.ForeColor_Normal);
  bag.WriteColour("ForeColor_Over", p_.ForeColor_Over, q.ForeColor_Over);
  bag.WriteColour("ForeColor_Pressed", p_.ForeColor_Pressed, q.ForeColor_Pressed);
  bag.WriteInt("Border_Normal", p_.Border_Normal, q.Border_Normal);
  bag.WriteInt("Border_Over", p_.Border_Over, q.Border_Over);
  bag.WriteInt("Border_Pressed", p_.Border_Pressed, q.Border_Pressed);
  bag.WriteInt("TextAlign", p_.TextAlign, q.TextAlign);
  bag.WriteInt("PictureAlign", p_.PictureAlign, q.PictureAlign);
  bag.WriteColour("PictureMaskColor", p_.PictureMaskColor, q.PictureMaskColor);
  bag.WriteColour("BackColor", p_.BackColor, kFirstBackColorDefault);
  bag.WriteInt("Offset_X", p_.Offset_X, q.Offset_X);
  bag.WriteInt("Offset_Y", p_.Offset_Y, q.Offset_Y);
  bag.WriteInt("Picture_W", p_.Picture_W, q.Picture_W);
  bag.WriteInt("Picture_H", p_.Picture_H, q.Picture_H);
  bag.WriteInt("Padding", p_.Padding, q.Padding);
  bag.WriteText("Caption", p_.Caption, q.Caption);
  bag.WriteBool("Enabled", p_.Enabled, q.Enabled);
  bag.WriteFont("Font", p_.Font, q.Font);
  bag.WriteBool("DefaultOK", p_.DefaultOK, q.DefaultOK);
  bag.WriteBool("DefaultCancel", p_.DefaultCancel, q.DefaultCancel);
  bag.WriteBool("OutlookStyle", p_.OutlookStyle, q.OutlookStyle);
  bag.WriteBool("Toggle", p_.Toggle, q.Toggle);
  bag.WriteBool("ToggleOn", p_.ToggleOn, q.ToggleOn);
  bag.WriteColour("BackColor_Over", p_.BackColor_Over, q.BackColor_Over);
  bag.WriteColour("BackColor_Pressed", p_.BackColor_Pressed, q.BackColor_Pressed);
  bag.WriteColour("FrameBorderColor", p_.FrameBorderColor, q.FrameBorderColor);
  bag.WriteBool("Frame", p_.Frame, q.Frame);
  bag.WriteColour("FrameColor", p_.FrameColor, q.FrameColor);
  bag.WriteInt("MousePointer", p_.MousePointer, q.MousePointer);
  bag.WriteText("MouseIcon", p_.MouseIcon, q.MouseIcon);
  bag.WriteColour("BackColorAll", p_.BackColorAll, q.BackColorAll);
  bag.WriteColour("BackColor", p_.BackColor, q.BackColor);
  bag.WriteInt("Charset", p_.Charset, q.Charset);
}

void ButtonModel::Load(const PropertyBag& bag) {
  const ButtonModel d(name_, containerFont_);
  const ButtonProperties& q = d.p_;
  p_.Picture = bag.ReadText("Picture", q.Picture);
  p_.Font_Normal = bag.ReadFont("Font_Normal", q.Font_Normal);
  p_.Font_Pressed = bag.ReadFont("Font_Pressed", q.Font_Pressed);
  p_.Font_Over = bag.ReadFont("Font_Over", q.Font_Over);
  p_.ForeColor_Normal = bag.ReadColour("ForeColor_Normal", q.ForeColor_Normal);
  p_.ForeColor_Over = bag.ReadColour("ForeColor_Over", q.ForeColor_Over);
  p_.ForeColor_Pressed = bag.ReadColour("ForeColor_Pressed", q.ForeColor_Pressed);
  p_.Border_Normal = bag.ReadInt32("Border_Normal", q.Border_Normal);
  p_.Border_Over = bag.ReadInt32("Border_Over", q.Border_Over);
  p_.Border_Pressed = bag.ReadInt32("Border_Pressed", q.Border_Pressed);
  p_.TextAlign = bag.ReadInt32("TextAlign", q.TextAlign);
  p_.PictureAlign = bag.ReadInt32("PictureAlign", q.PictureAlign);
  p_.PictureMaskColor = bag.ReadColour("PictureMaskColor", q.PictureMaskColor);
  p_.BackColor = bag.ReadColour("BackColor", kFirstBackColorDefault);
  p_.Offset_X = static_cast<int16_t>(bag.ReadInt32("Offset_X", q.Offset_X));
  p_.Offset_Y = static_cast<int16_t>(bag.ReadInt32("Offset_Y", q.Offset_Y));
  p_.Picture_W = bag.ReadInt32("Picture_W", q.Picture_W);
  p_.Picture_H = bag.ReadInt32("Picture_H", q.Picture_H);
  p_.Padding = bag.ReadInt32("Padding", q.Padding);
  p_.Caption = bag.ReadText("Caption", q.Caption);
  p_.Enabled = bag.ReadBool("Enabled", q.Enabled);
  p_.Font = bag.ReadFont("Font", q.Font);
  p_.DefaultOK = bag.ReadBool("DefaultOK", q.DefaultOK);
  p_.DefaultCancel = bag.ReadBool("DefaultCancel", q.DefaultCancel) && !p_.DefaultOK;
  p_.OutlookStyle = bag.ReadBool("OutlookStyle", q.OutlookStyle);
  p_.Toggle = bag.ReadBool("Toggle", q.Toggle);
  p_.ToggleOn = bag.ReadBool("ToggleOn", q.ToggleOn);
  p_.BackColor_Over = bag.ReadColour("BackColor_Over", q.BackColor_Over);
  p_.BackColor_Pressed = bag.ReadColour("BackColor_Pressed", q.BackColor_Pressed);
  p_.FrameBorderColor = bag.ReadColour("FrameBorderColor", q.FrameBorderColor);
  p_.Frame = bag.ReadBool("Frame", q.Frame);
  p_.FrameColor = bag.ReadColour("FrameColor", q.FrameColor);
  p_.MousePointer = bag.ReadInt32("MousePointer", q.MousePointer);
  p_.MouseIcon = bag.ReadText("MouseIcon", q.MouseIcon);
  p_.BackColorAll = bag.ReadColour("BackColorAll", q.BackColorAll);
  p_.BackColor = bag.ReadColour("BackColor", q.BackColor);
  p_.Charset = bag.ReadInt32("Charset", q.Charset);
}

// --- Set-up and layout.

void ButtonModel::SetUp() {
  accessKey_ = AccessKeyOf(p_.Caption);
  if (!p_.Enabled) look_ = kLookDisabled;
}

void ButtonModel::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

int ButtonModel::AdoptPicture(const ButtonPicture& picture) {
  picture_ = picture;
  if (!picture.present) {
    pictureFrames_ = 0;
  } else if (picture.icon) {
    pictureFrames_ = 1;
  } else {
    if (picture.width != p_.Picture_W) p_.Picture_W = picture.width;
    pictureFrames_ = PictureFrameCount(picture.height, p_.Picture_H);
  }
  return pictureFrames_;
}

LookPlan ButtonModel::PlanLook(int k) const {
  LookPlan plan;
  const int h = height_;
  plan.area = Rect{0, k * h, width_, (k + 1) * h};
  Rect r = plan.area;
  const bool pressed = k == kLookPressed;
  const bool over = k == kLookOver;
  plan.font = pressed ? p_.Font_Pressed : over ? p_.Font_Over : p_.Font_Normal;
  plan.border = pressed ? p_.Border_Pressed : over ? p_.Border_Over : p_.Border_Normal;
  plan.textColour = pressed ? p_.ForeColor_Pressed : over ? p_.ForeColor_Over : p_.ForeColor_Normal;
  plan.background = pressed ? p_.BackColor_Pressed : over ? p_.BackColor_Over : p_.BackColor;

  if (p_.Frame) {
    plan.frame = true;
    plan.frameRect = r;
    plan.frameColour = p_.FrameColor;
    r = r.Inset(1, 1);
  }
  plan.borderRect = r;
  if (plan.border == kBorderOutlookOver || plan.border == kBorderOutlookPressed) {
    if (!pressed && !over) {
      plan.border = kBorderNone;  // the Outlook borders show only under the mouse
    } else if (plan.border == kBorderOutlookOver) {
      plan.outlookLine = {{r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 1, r.top}};
    } else {
      plan.outlookLine = {{0, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}};
    }
  }

  r = r.Inset(p_.Padding, p_.Padding);
  const int dx = pressed ? p_.Offset_X : 0;
  const int dy = pressed ? p_.Offset_Y : 0;
  Rect text = r;
  plan.caption = true;
  if (picture_.present && pictureFrames_ > 0) {
    plan.picture = true;
    Rect box = r;
    if (p_.PictureAlign == kAlignLeft) {
      box.right = r.left + p_.Padding + p_.Picture_W;
      text.left = box.right + p_.Padding;
    } else if (p_.PictureAlign == kAlignRight) {
      box.left = r.right - p_.Picture_W - p_.Padding;
      text.right = box.left - p_.Padding;
    } else {
      plan.caption = false;
    }
    plan.pictureBox = box;
    plan.pictureAt = Point{box.left + (box.Width() - p_.Picture_W) / 2 + dx,
                           box.top + (box.Height() - p_.Picture_H) / 2 + dy};
    plan.pictureFrame = PictureFrameForLook(pictureFrames_, k);
  }
  plan.textRect = text.Moved(dx, dy);
  plan.embossed = k == kLookDisabled;
  return plan;
}

// --- Behaviour.

bool ButtonModel::Inside(float x, float y) const {
  return x >= 0 && x < width_ && y >= 0 && y < height_;
}

void ButtonModel::SetLook(int look) {
  look_ = look;
  if (host_ != nullptr) host_->ShowLook();
}

void ButtonModel::MouseDown(ButtonMouseArgs args) {
  if (events.MouseDown) events.MouseDown(args);
  if (args.Button == kLeftButton) SetLook(kLookPressed);
}

void ButtonModel::MouseMove(ButtonMouseArgs args) {
  const bool inside = Inside(args.X, args.Y);
  if ((args.Button & kLeftButton) != 0) {
    if (!inside && inside_) {
      SetLook(kLookOver);
      inside_ = false;
      if (events.MouseOut) events.MouseOut();
    } else if (inside && !inside_) {
      SetLook(kLookPressed);
      inside_ = true;
      if (events.MouseOver) events.MouseOver();
    }
    return;
  }
  if (host_ != nullptr && !host_->HasCapture()) host_->TakeCapture();
  if (!inside) {
    SetLook(kLookNormal);
    if (events.MouseOut) events.MouseOut();
    inside_ = false;
    if (host_ != nullptr) host_->ReleaseCapture();
  } else if (!inside_) {
    SetLook(kLookOver);
    if (events.MouseOver) events.MouseOver();
    inside_ = true;
  }
}

void ButtonModel::MouseUp(ButtonMouseArgs args) {
  if (events.MouseUp) events.MouseUp(args);
  if (!Inside(args.X, args.Y)) {
    SetLook(kLookNormal);
    return;
  }
  SetLook(kLookOver);
  if (args.Button == kLeftButton) {
    Release();
    if (events.Click) events.Click();
  }
}

bool ButtonModel::AccessKey(char key) {
  if (accessKey_ == 0 ||
      std::tolower(static_cast<unsigned char>(key)) != static_cast<unsigned char>(accessKey_)) {
    return false;
  }
  if (events.Click) events.Click();
  return true;
}

void ButtonModel::InputKey(int key) {
  const bool clicks = key == kKeyEnter ? p_.DefaultOK : key == kKeyEscape && p_.DefaultCancel;
  if (clicks && events.Click) events.Click();
}

void ButtonModel::Release() {
  look_ = kLookNormal;
  inside_ = false;
  if (host_ != nullptr) host_->ReleaseCapture();
  if (host_ != nullptr) host_->ShowLook();
}

void ButtonModel::CaptureLost() {
  if (look_ == kLookDisabled || (look_ == kLookNormal && !inside_)) return;
  look_ = kLookNormal;
  inside_ = false;
  if (host_ != nullptr) host_->ShowLook();
}

}  // namespace nimbra::ui
