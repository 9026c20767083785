// The off-screen drawing surface.
#include "ui/memory_dc_win32.h"

#include <algorithm>

#include "ui/gdi_objects_win32.h"

namespace nimbra::ui {

// Owns a memory device context and the bitmap selected into it, and replaces both together
// whenever the size has to change. Each new surface starts by releasing the old one, so handles
// taken from hDC() earlier must not be used afterwards. The original bitmap is selected back
// first, because GDI does not delete a bitmap that is still selected into a device context.
void clsMemoryDC::ReleaseSurface() {
  if (dc_ != nullptr) {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
  }
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  previous_ = nullptr;
  width_ = 0;
  height_ = 0;
}

void clsMemoryDC::Create(int width, int height) {
  ReleaseSurface();
  if (width <= 0 || height <= 0) {
    // An empty surface that still remembers the size asked for, so that the other side can grow
    // it later (a width of 50 and then a height of 20 make a 50 × 20 surface).
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    return;
  }
  ScopedDc display(CreateDisplayDc());
  if (display.get() == nullptr) return;
  ScopedDc memory(::CreateCompatibleDC(display.get()));
  win32::ScopedGdiObject bitmap(::CreateCompatibleBitmap(display.get(), width, height));
  if (memory.get() == nullptr || !bitmap) return;
  HGDIOBJ previous = ::SelectObject(memory.get(), bitmap.get());
  if (previous == nullptr || previous == HGDI_ERROR) return;
  // The members are set only after each step has succeeded. An earlier return lets the scoped
  // objects clean up and leaves the surface empty with size 0 × 0.
  previous_ = previous;
  bitmap_ = static_cast<HBITMAP>(bitmap.Release());
  dc_ = memory.Release();
  width_ = width;
  height_ = height;
}

void clsMemoryDC::SetWidth(int width) {
  // A width that already fits keeps the surface and its content.
  if (width > width_) Create(width, height_);
}

void clsMemoryDC::SetHeight(int height) {
  if (height > height_) Create(width_, height);
}

void clsMemoryDC::CreateFromPicture(HBITMAP picture) {
  BITMAP info{};
  if (picture == nullptr || ::GetObjectW(picture, sizeof info, &info) == 0) return;
  // If the surface is already large enough, pixels outside the copied area keep their old content.
  SetWidth(info.bmWidth);
  SetHeight(info.bmHeight);
  if (dc_ == nullptr) return;
  ScopedDc display(CreateDisplayDc());
  ScopedDc source(::CreateCompatibleDC(display.get()));
  if (source.get() == nullptr) return;
  // A bitmap can be selected into one device context at a time, so the picture must not be
  // selected elsewhere.
  ScopedSelection selected(source.get(), picture);
  ::BitBlt(dc_, 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);
}

}  // namespace nimbra::ui
