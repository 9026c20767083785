// Captions measured in their controls' fonts.
#include "ui/caption_extent_win32.h"

#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/header_win32.h"
#include "ui/label.h"
#include "ui/label_win32.h"

namespace nimbra::ui {
namespace {

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

// The text's extent in `font`; a width above 0 wraps the text within it.
RECT TextExtent(HWND window, HFONT font, const std::wstring& text, UINT flags, int wrapWidth) {
  win32::ScopedWindowDc dc(window);
  HGDIOBJ previous = font != nullptr ? ::SelectObject(dc.get(), font) : nullptr;
  RECT r{0, 0, wrapWidth, 0};
  ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
  if (previous != nullptr) ::SelectObject(dc.get(), previous);
  return r;
}

bool MeasureLabel(HWND window, const LabelProperties& p, int width, int height,
                  CaptionExtent* extent) {
  const std::wstring text = win32::Wide(LabelText(p.Caption));
  if (text.empty() || p.TextBevel > 2) return false;
  // A line of what the user or the system wrote (a file's or a script's name) ends with an
  // ellipsis when longer than its place: that is how it is meant to show.
  if (!p.UseMnemonic && !p.Multiline) return false;
  const LabelPlan plan = PlanLabel(p, width, height);
  const int chromeX = width - plan.textRect.Width();
  const int chromeY = height - plan.textRect.Height();
  win32::ScopedGdiObject font(CreateControlFont(p.Font));
  UINT flags = p.Multiline ? DT_WORDBREAK : DT_SINGLELINE;
  if (!p.UseMnemonic) flags |= DT_NOPREFIX;
  const RECT r = TextExtent(window, static_cast<HFONT>(font.get()), text, flags,
                            p.Multiline ? plan.textRect.Width() : 0);
  // The bevel's copy lies one pixel beside the text.
  const int bevel = p.TextBevel != 0 ? 1 : 0;
  extent->text = p.Caption;
  extent->width = r.right - r.left + chromeX + bevel;
  extent->height = r.bottom - r.top + chromeY + bevel;
  return true;
}

}  // namespace

bool MeasureCaption(const BuiltWindow& built, const ControlDesign& control, int width, int height,
                    CaptionExtent* extent) {
  HWND window = built.Handle(control.name, control.index);
  if (auto* label = built.Control<QLabel>(control.name, control.index)) {
    return MeasureLabel(window, label->properties(), width, height, extent);
  }
  if (auto* button = built.Control<QButton>(control.name, control.index)) {
    extent->text = button->model().properties().Caption;
    extent->width = button->CaptionWidth();
    extent->height = 0;
    return extent->width > 0;
  }
  if (auto* header = built.Control<QHeader>(control.name, control.index)) {
    const HeaderProperties& p = header->properties();
    if (p.Caption.empty()) return false;
    win32::ScopedGdiObject font(CreateControlFont(p.Font));
    const RECT r = TextExtent(window, static_cast<HFONT>(font.get()), win32::Wide(p.Caption),
                              DT_SINGLELINE | DT_NOPREFIX, 0);
    extent->text = p.Caption;
    extent->width = r.right - r.left;
    extent->height = r.bottom - r.top;
    return true;
  }
  if (control.kind == DesignKind::kCheckBox && window != nullptr) {
    const std::wstring text = WindowText(window);
    if (text.empty()) return false;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    // The check mark, its gap to the text and the focus frame round the text.
    const int chrome =
        ::GetSystemMetrics(SM_CXMENUCHECK) + 2 * ::GetSystemMetrics(SM_CXEDGE) + 4 + 1;
    // A box of several lines wraps its caption within its width.
    const bool wraps = width > chrome && (::GetWindowLongPtrW(window, GWL_STYLE) & BS_MULTILINE);
    const RECT r = TextExtent(window, font, text, wraps ? DT_WORDBREAK : DT_SINGLELINE,
                              wraps ? width - chrome : 0);
    extent->text = win32::Narrow(text);
    extent->width = r.right - r.left + chrome;
    extent->height = r.bottom - r.top;
    return true;
  }
  return false;
}

}  // namespace nimbra::ui
