// One off-screen drawing surface: a memory device context compatible with the screen holding a
// bitmap of its own; everything it makes is released when it makes a new one and when it ends.
#pragma once

#include "app/windows_support_win32.h"

namespace nimbra::ui {

class clsMemoryDC {
 public:
  clsMemoryDC() = default;
  clsMemoryDC(const clsMemoryDC&) = delete;
  clsMemoryDC& operator=(const clsMemoryDC&) = delete;
  ~clsMemoryDC() { ReleaseSurface(); }

  // Releases the current surface and makes a new one of width × height (the content is lost).
  // A surface that cannot be made (a size of 0 or less included) leaves the object empty.
  void Create(int width, int height);
  void Resize(int width, int height) { Create(width, height); }
  // Only grows: a larger value makes a new surface of that width and the current height.
  void SetWidth(int width);
  void SetHeight(int height);
  // Grows to the bitmap's size as needed, then copies the bitmap to the top left corner.
  void CreateFromPicture(HBITMAP picture);

  HDC hDC() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void ReleaseSurface();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace nimbra::ui
