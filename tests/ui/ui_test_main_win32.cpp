// The controls' test program: an apartment for the component library, ravlin made creatable
// from the copy beside the program, the common controls; --gallery=PATH names the screenshot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/ui/ui_test_support_win32.h"
#include "ui/com_client_win32.h"

namespace nimbra::test {
namespace {

// Both values are set by main before the tests run and are only read after that, through the two
// accessors below.
bool ravlinAvailable = false;
std::wstring galleryPath;

}  // namespace

bool RavlinAvailable() { return ravlinAvailable; }
const std::wstring& GalleryPath() { return galleryPath; }

// Copies the client area into a bitmap, has GDI convert it to 24-bit rows, then writes the file
// header, the info header and the rows in that order.
bool SaveWindowBitmap(HWND window, const std::wstring& path) {
  RECT r{};
  ::GetClientRect(window, &r);
  const int width = r.right;
  const int height = r.bottom;
  win32::ScopedWindowDc source(window);
  HDC memory = ::CreateCompatibleDC(source.get());
  win32::ScopedGdiObject bitmap(::CreateCompatibleBitmap(source.get(), width, height));
  // The old bitmap is put back right after the copy, because GetDIBits requires that the bitmap it
  // reads is not selected into a device context.
  HGDIOBJ previous = ::SelectObject(memory, bitmap.get());
  ::BitBlt(memory, 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
  ::SelectObject(memory, previous);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up rows, as the file format stores them
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // Each row of a BMP is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes
  // (15 + 3) & ~3 = 16.
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::vector<BYTE> pixels(stride * static_cast<DWORD>(height));
  const int rows =
      ::GetDIBits(memory, static_cast<HBITMAP>(bitmap.get()), 0, static_cast<UINT>(height),
                  pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ::DeleteDC(memory);
  // GetDIBits returns the number of rows it copied, and 0 when it fails; nothing is written unless
  // all of them came.
  if (rows != height) return false;

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, at 14 + 40 = 54, as a 24-bit picture needs no
  // colour table.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  win32::ScopedHandle out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return false;
  DWORD written = 0;
  bool ok = ::WriteFile(out.get(), &file, sizeof file, &written, nullptr) != FALSE;
  // Each write is tried only if the ones before it succeeded, so a single failure makes the result
  // false.
  ok = ok && ::WriteFile(out.get(), &info, sizeof info, &written, nullptr) != FALSE;
  ok = ok && ::WriteFile(out.get(), pixels.data(), static_cast<DWORD>(pixels.size()), &written,
                         nullptr) != FALSE;
  return ok;
}

}  // namespace nimbra::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Runs after InitGoogleTest, which takes its own flags out of argv. If the option is given more
  // than once, the last one counts.
  for (int i = 1; i < argc; ++i) {
    constexpr const char* kGallery = "--gallery=";
    if (std::strncmp(argv[i], kGallery, std::strlen(kGallery)) == 0) {
      // What follows the prefix is the path, widened for CreateFileW; an empty one means that
      // nothing is saved.
      nimbra::test::galleryPath = nimbra::win32::Wide(argv[i] + std::strlen(kGallery));
    }
  }
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Needs the apartment entered just above. A failure does not stop the program: it is kept for
  // the tests, which adjust what they expect.
  nimbra::test::ravlinAvailable = SUCCEEDED(nimbra::UseComponentLibraryFile(L"ravlin.dll"));
  std::printf("ravlin: %s\n", nimbra::test::ravlinAvailable ? "loaded" : "not available");
  // ICC_BAR_CLASSES covers the status bar class, which must be registered before a test creates
  // one.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  return RUN_ALL_TESTS();
}
