// The flat button's model: properties, looks, mouse and key behaviour, layout of the looks.
#include "ui/flat_button.h"

#include <cctype>

namespace nimbra::ui {
namespace {

// The first default "BackColor" is stored against (a second write uses the button face).
constexpr uint32_t kFirstBackColorDefault = MakeRgb(232, 227, 255);
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

using P = ButtonProperties;

template <typename T>
ButtonChange Store(ButtonProperties& p, T& (*place)(ButtonProperties&), const T& value) {
  return ButtonModel::Properties().Store(p, place, value);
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

const ButtonTable& ButtonModel::Properties() {
  using M = ButtonModel;
  using C = ButtonChange;
  static const ButtonTable table{
      {"Picture", Field<&P::Picture>, C::kRebuild},
      {"Font_Normal", Field<&P::Font_Normal>, C::kRebuild},
      {"Font_Pressed", Field<&P::Font_Pressed>, C::kStored},
      {"Font_Over", Field<&P::Font_Over>, C::kRebuild},
      {"ForeColor_Normal", Field<&P::ForeColor_Normal>, C::kRebuild},
      {"ForeColor_Over", Field<&P::ForeColor_Over>, C::kStored},
      {"ForeColor_Pressed", Field<&P::ForeColor_Pressed>, C::kStored},
      {"Border_Normal", Field<&P::Border_Normal>, C::kRebuild, Through<&M::SetBorder_Normal>},
      {"Border_Over", Field<&P::Border_Over>, C::kRebuild, Through<&M::SetBorder_Over>},
      {"Border_Pressed", Field<&P::Border_Pressed>, C::kRebuild, Through<&M::SetBorder_Pressed>},
      {"TextAlign", Field<&P::TextAlign>, C::kRebuild},
      {"PictureAlign", Field<&P::PictureAlign>, C::kRebuild},
      {"PictureMaskColor", Field<&P::PictureMaskColor>, C::kRebuild},
      // Stored here against a colour of its own as well as at the end against the button face:
      // a design keeps the value where the first write put it.
      {"BackColor", Field<&P::BackColor>, C::kRebuild, nullptr, kFirstBackColorDefault},
      {"Offset_X", Field<&P::Offset_X>, C::kStored, Through<&M::SetOffset_X>},
      {"Offset_Y", Field<&P::Offset_Y>, C::kStored, Through<&M::SetOffset_Y>},
      {"Picture_W", Field<&P::Picture_W>, C::kSetUp},
      {"Picture_H", Field<&P::Picture_H>, C::kSetUp},
      {"Padding", Field<&P::Padding>, C::kRebuild},
      {"Caption", Field<&P::Caption>, C::kRebuild},
      {"Enabled", Field<&P::Enabled>, C::kShow, Through<&M::SetEnabled>},
      {"Font", Field<&P::Font>, C::kRebuild, Through<&M::SetFont>},
      {"DefaultOK", Field<&P::DefaultOK>, C::kNothing, Through<&M::SetDefaultOK>},
      {"DefaultCancel", Field<&P::DefaultCancel>, C::kNothing, Through<&M::SetDefaultCancel>},
      {"OutlookStyle", Field<&P::OutlookStyle>, C::kRebuild, Through<&M::SetOutlookStyle>},
      {"Toggle", Field<&P::Toggle>, C::kRebuild},
      {"ToggleOn", Field<&P::ToggleOn>, C::kShow, Through<&M::SetToggleOn>},
      {"BackColor_Over", Field<&P::BackColor_Over>, C::kStored},
      {"BackColor_Pressed", Field<&P::BackColor_Pressed>, C::kStored},
      {"FrameBorderColor", Field<&P::FrameBorderColor>, C::kRebuild},
      {"Frame", Field<&P::Frame>, C::kRebuild},
      {"FrameColor", Field<&P::FrameColor>, C::kRebuild},
      {"MousePointer", Field<&P::MousePointer>, C::kNothing},
      {"MouseIcon", Field<&P::MouseIcon>, C::kNothing},
      {"BackColorAll", Field<&P::BackColorAll>, C::kRebuild, Through<&M::SetBackColorAll>},
      {"BackColor", Field<&P::BackColor>, C::kRebuild},
      {"Charset", Field<&P::Charset>, C::kRebuild},
  };
  return table;
}

ApplyResult<ButtonChange> ButtonModel::ApplyText(const std::string& name, const std::string& text) {
  return Properties().ApplyText(*this, p_, name, text);
}

ButtonChange ButtonModel::SetCaption(const std::string& v) {
  return Store(p_, Field<&P::Caption>, v);
}
ButtonChange ButtonModel::SetFont(const FontInfo& v) {
  // The font of every look follows.
  Store(p_, Field<&P::Font_Normal>, v);
  Store(p_, Field<&P::Font_Pressed>, v);
  Store(p_, Field<&P::Font_Over>, v);
  return Store(p_, Field<&P::Font>, v);
}
ButtonChange ButtonModel::SetFont_Normal(const FontInfo& v) {
  return Store(p_, Field<&P::Font_Normal>, v);
}
ButtonChange ButtonModel::SetFont_Pressed(const FontInfo& v) {
  return Store(p_, Field<&P::Font_Pressed>, v);
}
ButtonChange ButtonModel::SetFont_Over(const FontInfo& v) {
  return Store(p_, Field<&P::Font_Over>, v);
}
ButtonChange ButtonModel::SetForeColor_Normal(uint32_t v) {
  return Store(p_, Field<&P::ForeColor_Normal>, v);
}
ButtonChange ButtonModel::SetForeColor_Over(uint32_t v) {
  return Store(p_, Field<&P::ForeColor_Over>, v);
}
ButtonChange ButtonModel::SetForeColor_Pressed(uint32_t v) {
  return Store(p_, Field<&P::ForeColor_Pressed>, v);
}
ButtonChange ButtonModel::SetBackColor(uint32_t v) { return Store(p_, Field<&P::BackColor>, v); }
ButtonChange ButtonModel::SetBackColor_Over(uint32_t v) {
  return Store(p_, Field<&P::BackColor_Over>, v);
}
ButtonChange ButtonModel::SetBackColor_Pressed(uint32_t v) {
  return Store(p_, Field<&P::BackColor_Pressed>, v);
}
ButtonChange ButtonModel::SetBackColorAll(uint32_t v) {
  Store(p_, Field<&P::BackColor>, v);
  Store(p_, Field<&P::BackColor_Over>, v);
  Store(p_, Field<&P::BackColor_Pressed>, v);
  return Store(p_, Field<&P::BackColorAll>, v);
}
// A border other than the Outlook one of its look ends the Outlook style.
ButtonChange ButtonModel::SetBorder_Normal(int v) {
  if (v != kBorderNone) p_.OutlookStyle = false;
  return Store(p_, Field<&P::Border_Normal>, v);
}
ButtonChange ButtonModel::SetBorder_Over(int v) {
  if (v != kBorderOutlookOver) p_.OutlookStyle = false;
  return Store(p_, Field<&P::Border_Over>, v);
}
ButtonChange ButtonModel::SetBorder_Pressed(int v) {
  if (v != kBorderOutlookPressed) p_.OutlookStyle = false;
  return Store(p_, Field<&P::Border_Pressed>, v);
}
ButtonChange ButtonModel::SetOutlookStyle(bool on) {
  if (on) {
    SetBorder_Normal(kBorderNone);
    SetBorder_Over(kBorderOutlookOver);
    SetBorder_Pressed(kBorderOutlookPressed);
  }
  return Store(p_, Field<&P::OutlookStyle>, on);
}
ButtonChange ButtonModel::SetFrameBorderColor(uint32_t v) {
  return Store(p_, Field<&P::FrameBorderColor>, v);
}
ButtonChange ButtonModel::SetFrame(bool v) { return Store(p_, Field<&P::Frame>, v); }
ButtonChange ButtonModel::SetFrameColor(uint32_t v) { return Store(p_, Field<&P::FrameColor>, v); }
ButtonChange ButtonModel::SetTextAlign(int v) { return Store(p_, Field<&P::TextAlign>, v); }
ButtonChange ButtonModel::SetPicture(const std::string& v) {
  return Store(p_, Field<&P::Picture>, v);
}
ButtonChange ButtonModel::SetPictureAlign(int v) { return Store(p_, Field<&P::PictureAlign>, v); }
ButtonChange ButtonModel::SetPictureMaskColor(uint32_t v) {
  return Store(p_, Field<&P::PictureMaskColor>, v);
}
ButtonChange ButtonModel::SetPicture_W(int v) { return Store(p_, Field<&P::Picture_W>, v); }
ButtonChange ButtonModel::SetPicture_H(int v) { return Store(p_, Field<&P::Picture_H>, v); }
ButtonChange ButtonModel::SetPadding(int v) { return Store(p_, Field<&P::Padding>, v); }
// The offsets are 16-bit values.
ButtonChange ButtonModel::SetOffset_X(int v) {
  return Store(p_, Field<&P::Offset_X>, static_cast<int>(static_cast<int16_t>(v)));
}
ButtonChange ButtonModel::SetOffset_Y(int v) {
  return Store(p_, Field<&P::Offset_Y>, static_cast<int>(static_cast<int16_t>(v)));
}
ButtonChange ButtonModel::SetToggle(bool v) { return Store(p_, Field<&P::Toggle>, v); }
ButtonChange ButtonModel::SetToggleOn(bool v) {
  if (!p_.Toggle || v == p_.ToggleOn) return ButtonChange::kNothing;
  return Store(p_, Field<&P::ToggleOn>, v);
}
ButtonChange ButtonModel::SetEnabled(bool v) {
  look_ = v ? kLookNormal : kLookDisabled;
  return Store(p_, Field<&P::Enabled>, v);
}
// OK and Cancel are never both the default.
ButtonChange ButtonModel::SetDefaultOK(bool v) {
  if (v) p_.DefaultCancel = false;
  return Store(p_, Field<&P::DefaultOK>, v);
}
ButtonChange ButtonModel::SetDefaultCancel(bool v) {
  if (v) p_.DefaultOK = false;
  return Store(p_, Field<&P::DefaultCancel>, v);
}
ButtonChange ButtonModel::SetMousePointer(int v) { return Store(p_, Field<&P::MousePointer>, v); }
ButtonChange ButtonModel::SetMouseIcon(const std::string& v) {
  return Store(p_, Field<&P::MouseIcon>, v);
}
ButtonChange ButtonModel::SetCharset(int v) { return Store(p_, Field<&P::Charset>, v); }

void ButtonModel::Save(PropertyBag& bag) const {
  Properties().Save(p_, ButtonModel(name_, containerFont_).p_, bag);
}

void ButtonModel::Load(const PropertyBag& bag) {
  Properties().Load(p_, ButtonModel(name_, containerFont_).p_, bag);
  // What the setters would have made of the stored values; OK wins over Cancel.
  p_.Offset_X = static_cast<int16_t>(p_.Offset_X);
  p_.Offset_Y = static_cast<int16_t>(p_.Offset_Y);
  if (p_.DefaultOK) p_.DefaultCancel = false;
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
