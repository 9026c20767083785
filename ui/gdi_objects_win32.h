// Scoped owners for the drawing objects of the controls: selections, memory and display device
// contexts, paint sessions; colour and font translation for the controls' properties.
#pragma once

#include <optional>

#include "app/windows_support_win32.h"
#include "ui/colour_value.h"
#include "ui/control_geometry.h"
#include "ui/font_info.h"

namespace nimbra::ui {

// Selects an object into a device context and puts the previous one back at the end.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;
  ~ScopedSelection() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A device context deleted with DeleteDC: memory contexts and the display's context.
class ScopedDc {
 public:
  explicit ScopedDc(HDC dc = nullptr) : dc_(dc) {}
  ScopedDc(const ScopedDc&) = delete;
  ScopedDc& operator=(const ScopedDc&) = delete;
  ~ScopedDc() { Reset(); }
  HDC get() const { return dc_; }
  HDC Release() { return std::exchange(dc_, nullptr); }
  void Reset(HDC dc = nullptr) {
    if (dc_ != nullptr) ::DeleteDC(dc_);
    dc_ = dc;
  }

 private:
  HDC dc_;
};

inline HDC CreateDisplayDc() { return ::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr); }

// BeginPaint and EndPaint.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window) : window_(window) { dc_ = ::BeginPaint(window, &paint_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;
  ~ScopedPaint() { ::EndPaint(window_, &paint_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// The property colour as a concrete colour; empty when it names nothing.
inline std::optional<COLORREF> ConcreteColour(uint32_t value) {
  const std::optional<uint32_t> colour =
      TranslateColour(value, [](int index) { return static_cast<uint32_t>(::GetSysColor(index)); });
  if (!colour) return std::nullopt;
  return static_cast<COLORREF>(*colour);
}

inline void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  win32::ScopedGdiObject brush(::CreateSolidBrush(colour));
  ::FillRect(dc, &rect, static_cast<HBRUSH>(brush.get()));
}

inline void FrameSolid(HDC dc, const RECT& rect, COLORREF colour) {
  win32::ScopedGdiObject brush(::CreateSolidBrush(colour));
  ::FrameRect(dc, &rect, static_cast<HBRUSH>(brush.get()));
}

// A font of the control's text: its size in points at the screen's density.
inline HFONT CreateControlFont(const FontInfo& font, int charset = DEFAULT_CHARSET) {
  win32::ScopedWindowDc screen(nullptr);
  const int height =
      -static_cast<int>(font.size * ::GetDeviceCaps(screen.get(), LOGPIXELSY) / 72.0 + 0.5);
  return ::CreateFontW(height, 0, 0, 0, FontWeight(font), font.italic, font.underline,
                       font.strikethrough, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       win32::Wide(font.name).c_str());
}

// A control's font, made again only when the font it stands for changes: a drawn control is
// painted with every paint of its host.
class CachedFont {
 public:
  HGDIOBJ For(const FontInfo& font) {
    if (font_.get() == nullptr || font != madeFor_) {
      font_.Reset(CreateControlFont(font));
      madeFor_ = font;
    }
    return font_.get();
  }

 private:
  win32::ScopedGdiObject font_;
  FontInfo madeFor_;
};

inline RECT ToWin(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace nimbra::ui
