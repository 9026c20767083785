// Helper program for the ravlin tests: owns one window, titled by its argument, until the window
// is closed, so that a test has a window of another process.
#include "app/windows_support_win32.h"

namespace {

LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR title, int) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = &OwnerWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"RavlinForeignWindow";
  ::RegisterClassW(&windowClass);
  std::wstring text = title;
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
    text = text.substr(1, text.size() - 2);
  }
  if (::CreateWindowExW(0, L"RavlinForeignWindow", text.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100,
                        100, nullptr, nullptr, instance, nullptr) == nullptr) {
    return 1;
  }
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}
