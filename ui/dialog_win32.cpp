// The base of the program's dialogs: modal run, centring, keys and the header band.
#include "ui/dialog_win32.h"

#include "ui/caption_extent_win32.h"
#include "ui/dialog_layout.h"
#include "ui/dpi.h"
#include "ui/dpi_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {
namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

// The outer rectangle of a dialog of that client size, centred on `owner` and kept on its screen.
RECT CentredOn(HWND owner, int clientWidth, int clientHeight) {
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, kDialogStyle, FALSE, kDialogExStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT centre = area;
  if (owner != nullptr && !::IsIconic(owner) && ::IsWindowVisible(owner)) {
    ::GetWindowRect(owner, &centre);
  }
  int x = (centre.left + centre.right - width) / 2;
  int y = (centre.top + centre.bottom - height) / 2;
  if (x + width > area.right) x = area.right - width;
  if (y + height > area.bottom) y = area.bottom - height;
  if (x < area.left) x = area.left;
  if (y < area.top) y = area.top;
  return RECT{x, y, x + width, y + height};
}

}  // namespace

void DialogWindow::RunModal(HWND owner, HINSTANCE resources, const FontInfo& font) {
  const int dpi = ScreenDpi();
  const RECT place =
      CentredOn(owner, ToScreenPixels(design_.width, dpi), ToScreenPixels(design_.height, dpi));
  if (!CreateOwned(owner, win32::Wide(design_.caption).c_str(), kDialogStyle, kDialogExStyle,
                   place.left, place.top, place.right - place.left, place.bottom - place.top)) {
    return;
  }
  if (owner != nullptr) {
    icon_ = reinterpret_cast<HICON>(::SendMessageW(owner, WM_GETICON, ICON_BIG, 0));
  }
  built_.Build(design_, hwnd(), resources, font);
  OnBuilt();
  FitCaptions(owner);
  running_ = true;
  const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  ::ShowWindow(hwnd(), SW_SHOWNORMAL);
  ::UpdateWindow(hwnd());
  built_.DumpLayout(design_.name);
  MSG message;
  while (running_ && hwnd() != nullptr) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the loop above sees the same request.
      if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (PreviewKey(message) || ::IsDialogMessageW(hwnd(), &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  running_ = false;
  OnClosed();
  // The owner comes back before the dialog goes, so that it is the window activated next.
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  Destroy();
}

void DialogWindow::FitCaptions(HWND owner) {
  std::vector<RowItem> items;
  std::vector<const ControlDesign*> controls;
  for (const ControlDesign& control : design_.controls) {
    if (control.kind == DesignKind::kMenu || !control.parent.empty()) continue;
    HWND window = built_.Handle(control.name, control.index);
    if (window == nullptr) continue;
    RowItem item;
    item.box = built_.Placed(control.name, control.index);
    RECT client{};
    ::GetClientRect(window, &client);
    CaptionExtent extent;
    // Only what shows one line: a caption that wraps has its height to grow into.
    const bool wraps = control.Properties().ReadBool("Multiline", false);
    if (!wraps && MeasureCaption(built_, control, 0, client.bottom, &extent)) {
      item.need = ToDesignPixels(extent.width, built_.dpi());
    }
    items.push_back(item);
    controls.push_back(&control);
  }
  const int width = FitDialogRows(items, design_.width, 4, kDialogMargin);
  for (size_t i = 0; i < items.size(); ++i) {
    const Box& box = items[i].box;
    built_.Place(controls[i]->name, controls[i]->index, box.left, box.top, box.width, box.height);
  }
  if (width <= design_.width) return;
  const int dpi = ScreenDpi();
  const RECT place =
      CentredOn(owner, ToScreenPixels(width, dpi), ToScreenPixels(design_.height, dpi));
  ::SetWindowPos(hwnd(), nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool DialogWindow::PreviewKey(const MSG& message) {
  if (message.hwnd != hwnd() && !::IsChild(hwnd(), message.hwnd)) return false;
  const bool enterOrEsc =
      message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
  const bool accessKey = message.message == WM_SYSCHAR;
  if (message.message == WM_KEYDOWN && message.wParam == VK_F1) {
    // F1 is the dialog's Help button, when it has one.
    auto* help = built_.Control<QButton>("fbHelp", -1);
    if (help != nullptr && ::IsWindowEnabled(help->hwnd()) && help->events().Click) {
      help->events().Click();
    }
    return true;
  }
  if (accessKey) return built_.AccessKey(static_cast<wchar_t>(message.wParam));
  if (!enterOrEsc) return false;
  for (const ControlDesign& control : design_.controls) {
    if (control.kind != DesignKind::kFlatButton) continue;
    auto* button = built_.Control<QButton>(control.name, control.index);
    if (button == nullptr || !::IsWindowEnabled(button->hwnd())) continue;
    const ButtonProperties& p = button->model().properties();
    const bool mine = message.wParam == VK_RETURN ? p.DefaultOK : p.DefaultCancel;
    if (!mine) continue;
    button->InputKey(static_cast<int>(message.wParam));
    return true;
  }
  // A dialog whose one button is its OK (the about box, the tip) has no Cancel: Esc closes it
  // as its close box does.
  if (message.wParam == VK_ESCAPE) {
    OnCloseAsked();
    return true;
  }
  return false;
}

void DialogWindow::SetHeaderBand(const Box& band, COLORREF colour) {
  band_ = ToScreenPixels(band, ScreenDpi());
  bandColour_ = colour;
  if (hwnd() != nullptr) {
    RECT rect{band_.left, band_.top, band_.left + band_.width, band_.top + band_.height};
    ::InvalidateRect(hwnd(), &rect, TRUE);
  }
}

void DialogWindow::PaintHeader(HDC dc) {
  if (band_.width <= 0 || band_.height <= 0) return;
  const RECT rect{band_.left, band_.top, band_.left + band_.width, band_.top + band_.height};
  FillSolid(dc, rect, bandColour_);
  if (icon_ != nullptr) {
    const int size = ToScreenPixels(32, ScreenDpi());
    ::DrawIconEx(dc, band_.left + ToScreenPixels(8, ScreenDpi()),
                 band_.top + (band_.height - size) / 2, icon_, size, size, 0, nullptr, DI_NORMAL);
  }
  // The band's lower edge.
  const RECT edge{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  FillSolid(dc, edge, ::GetSysColor(COLOR_3DSHADOW));
}

LRESULT DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      OnCloseAsked();
      return 0;
    case WM_PAINT: {
      ScopedPaint paint(hwnd());
      PaintHeader(paint.get());
      return 0;
    }
    case WM_COMMAND:
      if (lParam != 0 && Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (Notify(*reinterpret_cast<const NMHDR*>(lParam), &result)) return result;
      break;
    }
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

}  // namespace nimbra::ui
