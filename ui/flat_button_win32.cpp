// The flat button's window: rendering of the four looks, showing a look, mouse and keys.
#include "ui/flat_button_win32.h"

#include "ui/dpi.h"
#include "ui/dpi_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/window_drawing_win32.h"

namespace nimbra::ui {
namespace {

// Alignment codes other than left and right, not just kAlignCentre, come out centred.
UINT AlignmentFlag(int textAlign) {
  switch (textAlign) {
    case kAlignLeft:
      return DT_LEFT;
    case kAlignRight:
      return DT_RIGHT;
    default:
      return DT_CENTER;
  }
}

// Builds the Shift argument of the mouse events as a bit set: Shift + Alt gives 1 | 4 = 5. Mouse
// messages carry no flag for Alt, so it is read from the keyboard state, where a negative value
// means the key is down.
int16_t ShiftState(WPARAM keys) {
  int16_t shift = 0;
  if (keys & MK_SHIFT) shift |= 1;
  if (keys & MK_CONTROL) shift |= 2;
  if (::GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

// Left and middle held together give 1 | 4 = 5. Only moves report such a set; a press or release
// names the single button that changed.
int16_t HeldButtons(WPARAM keys) {
  int16_t buttons = 0;
  if (keys & MK_LBUTTON) buttons |= kLeftButton;
  if (keys & MK_RBUTTON) buttons |= kRightButton;
  if (keys & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

// A positive height makes CreateFontW match the cell height, not the character height. The default
// 8.25 points give 8.25 × 1.6 = 13.2, so 13 before scaling. The caller owns the returned font.
HFONT CreateCaptionFont(const FontInfo& font, int charset) {
  // The cell height is the design screen's; a screen with larger text gets it scaled.
  return ::CreateFontW(ToScreenPixels(ButtonFontCellHeight(font), ScreenDpi()), 0, 0, 0,
                       FontWeight(font), font.italic, font.underline, font.strikethrough,
                       static_cast<DWORD>(charset), OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, VARIABLE_PITCH, win32::Wide(font.name).c_str());
}

}  // namespace

int QButton::CaptionWidth() const {
  const ButtonProperties& p = model_.properties();
  const std::wstring caption = win32::Wide(p.Caption);
  if (caption.empty()) return 0;
  win32::ScopedWindowDc dc(hwnd());
  win32::ScopedGdiObject font(CreateCaptionFont(p.Font_Normal, p.Charset));
  HGDIOBJ previous = ::SelectObject(dc.get(), font.get());
  RECT r{0, 0, 0, 0};
  ::DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_SINGLELINE | DT_CALCRECT);
  ::SelectObject(dc.get(), previous);
  const bool picture = (bitmap_ != nullptr || icon_ != nullptr) && p.PictureAlign != kAlignCentre;
  // An edge of two pixels on each side, and one pixel the pressed look moves the caption by.
  return (r.right - r.left) + 2 * p.Padding + 5 + (p.Frame ? 2 : 0) +
         (picture ? p.Picture_W + p.Padding : 0);
}

namespace {

void DrawCaption(HDC dc, const std::wstring& text, RECT rect, UINT flags, COLORREF colour) {
  ::SetTextColor(dc, colour);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
}

}  // namespace

QButton::QButton(const std::string& name, const FontInfo& containerFont)
    : model_(name, containerFont) {
  // The model keeps a raw pointer to this object, so the button must stay at its address for as
  // long as it lives.
  model_.Attach(this);
}

// The window goes first, while the members that OnMessage uses still exist. The cursor of
// MousePointer 99 is left alone.
QButton::~QButton() {
  Destroy();
  FreePicture();
}

bool QButton::Create(HWND parent, int x, int y, int width, int height) {
  if (!CreateChild(parent, x, y, width, height)) return false;
  model_.SetSize(ClientWidth(), ClientHeight());
  // Set before SetUp, which does nothing without it. A WM_SIZE that arrives while the window is
  // being created therefore only stores the size.
  ready_ = true;
  SetUp();
  return true;
}

void QButton::ReadProperties(const PropertyBag& bag) {
  model_.Load(bag);
  // Before Create the values are only stored, and the set-up in Create picks them up.
  if (ready_) SetUp();
}

// Clearing both handles lets this run again without deleting anything twice. As both setters call
// it first, at most one of bitmap and icon is held at a time.
void QButton::FreePicture() {
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  if (icon_ != nullptr) ::DestroyIcon(icon_);
  bitmap_ = nullptr;
  icon_ = nullptr;
}

void QButton::SetPictureBitmap(HBITMAP bitmap) {
  FreePicture();
  bitmap_ = bitmap;
  Apply(ButtonChange::kRebuild);
}

void QButton::SetPictureIcon(HICON icon) {
  FreePicture();
  icon_ = icon;
  Apply(ButtonChange::kRebuild);
}

void QButton::Size(int width, int height) {
  ::SetWindowPos(hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QButton::Apply(ButtonChange change) {
  if (hwnd() != nullptr) {
    const bool enabled = ::IsWindowEnabled(hwnd()) != FALSE;
    // The window's enabled state follows the property on any change, whatever that change asks
    // for, and is touched only when the two differ.
    if (enabled != model_.properties().Enabled) ::EnableWindow(hwnd(), model_.properties().Enabled);
  }
  switch (change) {
    case ButtonChange::kNothing:
    case ButtonChange::kStored:
      break;
    case ButtonChange::kShow:
      ShowLook();
      break;
    case ButtonChange::kRebuild:
      // A button nobody sees yet (its window is being set up) is drawn once, when it shows,
      // however many properties change before that.
      if (hwnd() != nullptr && !::IsWindowVisible(hwnd())) {
        // IsWindowVisible also looks at the parents, so a button on a hidden form waits too.
        // Before the button is ready there is nothing to postpone, because Create ends with a full
        // set-up.
        stale_ = ready_;
        break;
      }
      Rebuild();
      ShowLook();
      break;
    case ButtonChange::kSetUp:
      SetUp();
      break;
  }
}

// Makes the frame picture for the current size, four bands high: a button of 80 by 25 gets 80 by
// 100. The model's set-up has to come before the drawing, as it may change the look to be shown.
void QButton::SetUp() {
  if (!ready_ || hwnd() == nullptr) return;
  frames_.Create(model_.width(), 4 * model_.height());
  model_.SetUp();
  ::EnableWindow(hwnd(), model_.properties().Enabled);
  if (!::IsWindowVisible(hwnd())) {
    // The rendering is caught up by whichever comes first: WM_PAINT, ShowLook or frames().
    stale_ = true;
    return;
  }
  Rebuild();
  ShowLook();
}

void QButton::Rebuild() {
  if (!ready_) return;
  // Cleared before the work, so a rebuild that fails on a colour is not tried again at every
  // paint.
  stale_ = false;
  ++rebuilds_;
  lastError_ = 0;
  // A reference, so the drawing below sees the Picture_W that AdoptPicture takes from a bitmap.
  const ButtonProperties& p = model_.properties();
  // The picture copy, released when the rendering ends.
  clsMemoryDC picture;
  ButtonPicture info;
  if (bitmap_ != nullptr) {
    BITMAP bitmap{};
    if (::GetObjectW(bitmap_, sizeof bitmap, &bitmap) != 0) {
      info = ButtonPicture{true, false, bitmap.bmWidth, bitmap.bmHeight};
      picture.CreateFromPicture(bitmap_);
    }
  } else if (icon_ != nullptr) {
    info = ButtonPicture{true, true, p.Picture_W, p.Picture_H};
    picture.Create(p.Picture_W, p.Picture_H);
    if (picture.hDC() != nullptr) {
      const RECT all{0, 0, p.Picture_W, p.Picture_H};
      // The icon is drawn on a ground of the mask colour, which DrawTransparent later leaves out.
      // If that colour cannot be translated, RenderLook reports it for a look with a picture.
      if (const auto mask = ConcreteColour(p.PictureMaskColor))
        FillSolid(picture.hDC(), all, *mask);
      ::DrawIconEx(picture.hDC(), 0, 0, icon_, p.Picture_W, p.Picture_H, 0, nullptr, DI_NORMAL);
    }
  }
  // When no copy of the picture could be made, the looks are laid out as if there were no picture.
  if (info.present && picture.hDC() == nullptr) info = ButtonPicture{};
  model_.AdoptPicture(info);

  if (frames_.Width() != model_.width() || frames_.Height() != 4 * model_.height()) {
    frames_.Create(model_.width(), 4 * model_.height());
  }
  if (frames_.hDC() == nullptr) return;
  ::SetBkMode(frames_.hDC(), TRANSPARENT);
  for (int k = 0; k < kButtonLooks; ++k) {
    // The first failure ends the rebuild. Looks already drawn stay, and the remaining bands keep
    // what they held.
    if (!RenderLook(k, picture.hDC())) {
      lastError_ = kInvalidPropertyValue;
      return;
    }
  }
}

// Draws from back to front: background, frame, border, picture, caption. The plan's coordinates
// refer to the whole frame picture and are used without an offset: with a height of 25, look 2
// fills rows 50 to 75.
bool QButton::RenderLook(int k, HDC picture) {
  const ButtonProperties& p = model_.properties();
  const LookPlan plan = model_.PlanLook(k);
  const HDC dc = frames_.hDC();
  const auto background = ConcreteColour(plan.background);
  const auto text = ConcreteColour(plan.textColour);
  const auto frameColour = ConcreteColour(plan.frameColour);
  const auto borderColour = ConcreteColour(p.FrameBorderColor);
  const auto mask = ConcreteColour(p.PictureMaskColor);
  // Checked before the first drawing call, so a false result leaves the band untouched. Frame,
  // border and mask colours count only where the look uses them, but the text colour is needed
  // even without a caption.
  if (!background || !text || (plan.frame && !frameColour) ||
      (plan.border == kBorderRectangle && !borderColour) || (plan.picture && !mask)) {
    return false;
  }

  FillSolid(dc, ToWin(plan.area), *background);
  if (plan.frame) FrameSolid(dc, ToWin(plan.frameRect), *frameColour);
  RECT border = ToWin(plan.borderRect);
  // Code 20 is a plain rectangle, and a plan with line points gets the dark rectangle with the
  // light line. Other non-zero codes except 21 and 22 go to DrawEdge as edge flags, such as the
  // defaults 5 (raised) and 10 (sunken).
  if (plan.border == kBorderRectangle) {
    FrameSolid(dc, border, *borderColour);
  } else if (!plan.outlookLine.empty()) {
    FrameSolid(dc, border, ::GetSysColor(COLOR_3DDKSHADOW));
    win32::ScopedGdiObject pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)));
    // Declared after the pen so that it is undone first: an object must be out of the device
    // context before it is deleted. The caption font below relies on the same order.
    ScopedSelection selected(dc, pen.get());
    ::MoveToEx(dc, plan.outlookLine[0].x, plan.outlookLine[0].y, nullptr);
    // LineTo leaves out its end point, so the pixel at the last point is not drawn.
    for (size_t i = 1; i < plan.outlookLine.size(); ++i) {
      ::LineTo(dc, plan.outlookLine[i].x, plan.outlookLine[i].y);
    }
  } else if (plan.border != kBorderNone && plan.border != kBorderOutlookOver &&
             plan.border != kBorderOutlookPressed) {
    ::DrawEdge(dc, &border, static_cast<UINT>(plan.border), BF_RECT);
  }

  // Frames are stacked vertically in the copy: frame 2 of pictures 16 high starts at row 32.
  if (plan.picture && picture != nullptr) {
    win32::DrawTransparent(dc, plan.pictureAt.x, plan.pictureAt.y, p.Picture_W, p.Picture_H,
                           picture, 0, plan.pictureFrame * p.Picture_H, *mask);
  }
  if (plan.caption) {
    win32::ScopedGdiObject font(CreateCaptionFont(plan.font, p.Charset));
    ScopedSelection selected(dc, font.get());
    const std::wstring caption = win32::Wide(p.Caption);
    // DT_VCENTER works only together with DT_SINGLELINE. Without DT_NOPREFIX, an "&" in the
    // caption underlines the access key instead of being printed.
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | AlignmentFlag(p.TextAlign);
    const RECT at = ToWin(plan.textRect);
    if (plan.embossed) {
      DrawCaption(dc, caption, RECT{at.left + 1, at.top + 1, at.right + 1, at.bottom + 1}, flags,
                  ::GetSysColor(COLOR_3DHILIGHT));
      // Drawn second so that it covers the highlight except along the lower right edges, which
      // gives the engraved look.
      DrawCaption(dc, caption, at, flags, ::GetSysColor(COLOR_BTNSHADOW));
    } else {
      DrawCaption(dc, caption, at, flags, *text);
    }
  }
  return true;
}

// Copies straight to the window without waiting for a paint message, so a change of look appears
// at once.
void QButton::ShowLook() {
  if (hwnd() == nullptr || frames_.hDC() == nullptr) return;
  if (stale_) Rebuild();
  win32::ScopedWindowDc dc(hwnd());
  const int h = model_.height();
  ::BitBlt(dc.get(), 0, 0, model_.width(), h, frames_.hDC(), 0, model_.ShownFrame() * h, SRCCOPY);
}

bool QButton::HasCapture() { return captured_; }

void QButton::TakeCapture() {
  ::SetCapture(hwnd());
  // Records what the system reports, not what was asked for.
  captured_ = ::GetCapture() == hwnd();
}

void QButton::ReleaseCapture() {
  if (!captured_) return;
  // Cleared first because ::ReleaseCapture sends WM_CAPTURECHANGED before it returns. That handler
  // calls CaptureLost, and a nested call from there stops at the check above.
  captured_ = false;
  ::ReleaseCapture();
}

void QButton::Mouse(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at = MousePosition(lParam);
  ButtonMouseArgs args{0, ShiftState(wParam), static_cast<float>(at.x), static_cast<float>(at.y)};
  switch (message) {
    case WM_MOUSEMOVE:
      args.Button = HeldButtons(wParam);
      model_.MouseMove(args);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      args.Button = message == WM_LBUTTONDOWN   ? kLeftButton
                    : message == WM_RBUTTONDOWN ? kRightButton
                                                : kMiddleButton;
      model_.MouseDown(args);
      break;
    // OnMessage passes on only moves, presses and releases, so what is left here is a release.
    default:
      args.Button = message == WM_LBUTTONUP   ? kLeftButton
                    : message == WM_RBUTTONUP ? kRightButton
                                              : kMiddleButton;
      model_.MouseUp(args);
      break;
  }
}

LRESULT QButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      if (stale_) Rebuild();
      ScopedPaint paint(hwnd());
      if (frames_.hDC() != nullptr) {
        const int h = model_.height();
        ::BitBlt(paint.get(), 0, 0, model_.width(), h, frames_.hDC(), 0, model_.ShownFrame() * h,
                 SRCCOPY);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased: the band covers the whole client area, and erasing first
      // would flicker.
      return 1;
    case WM_SIZE:
      model_.SetSize(LOWORD(lParam), HIWORD(lParam));
      // A new size needs a new frame picture, so a rebuild alone is not enough.
      SetUp();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Mouse(message, wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. It is this one when the capture is taken
      // again while already held, and then nothing is lost.
      if (reinterpret_cast<HWND>(lParam) != hwnd()) {
        captured_ = false;
        model_.CaptureLost();
      }
      return 0;
    case WM_KEYDOWN:
      model_.InputKey(static_cast<int>(wParam));
      return 0;
    case WM_SYSCHAR:
      // A key that is not this button's access key goes on to Default.
      if (model_.AccessKey(static_cast<char>(wParam))) return 0;
      break;
    case WM_SETCURSOR: {
      const int pointer = model_.properties().MousePointer;
      HCURSOR cursor = nullptr;
      if (pointer == 99) {
        cursor = mouseIcon_;
      } else if (pointer == 2) {
        cursor = ::LoadCursorW(nullptr, IDC_CROSS);
      } else if (pointer == 3) {
        cursor = ::LoadCursorW(nullptr, IDC_IBEAM);
      } else if (pointer == 11) {
        cursor = ::LoadCursorW(nullptr, IDC_WAIT);
      }
      // Pointer codes not listed, and 99 without a cursor set, leave the choice to Default.
      if (cursor == nullptr) break;
      ::SetCursor(cursor);
      return TRUE;
    }
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

}  // namespace nimbra::ui
