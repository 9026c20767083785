// The start-up benchmark's references. Built as it is: a program that shows one empty window
// titled "Minimal window" and does nothing else, so what nimbra.exe costs beyond it is the
// program's own. Built with NIMBRA_STARTUP_FLOOR (startup_floor.exe): the same window after
// the steps nimbra.exe cannot show its window without, each done as nimbra.exe does it: the
// program's libraries and manifest (common controls 6), the component library created through
// COM, the common controls initialised and the tray icon added; titled "Start-up floor".
#include "app/windows_support_win32.h"
#ifdef NIMBRA_STARTUP_FLOOR
#include "main/component_probe_win32.h"
#endif

namespace {

constexpr const wchar_t* kClassName = L"NimbraMinimalWindow";
#ifdef NIMBRA_STARTUP_FLOOR
constexpr const wchar_t* kTitle = L"Start-up floor";
NOTIFYICONDATAW tray{};
#else
constexpr const wchar_t* kTitle = L"Minimal window";
#endif

LRESULT CALLBACK MinimalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
#ifdef NIMBRA_STARTUP_FLOOR
    ::Shell_NotifyIconW(NIM_DELETE, &tray);
#endif
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef NIMBRA_STARTUP_FLOOR
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(nimbra::CreateProbeObject())) return 1;
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_USEREX_CLASSES};
  ::InitCommonControlsEx(&controls);
#endif
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = MinimalWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0) return 1;
  // The main window's default size, so both programs paint the same area.
  HWND window = ::CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
#ifdef NIMBRA_STARTUP_FLOOR
  tray.cbSize = NOTIFYICONDATAW_V2_SIZE;
  tray.hWnd = window;
  tray.uFlags = NIF_ICON | NIF_MESSAGE;
  tray.uCallbackMessage = WM_MOUSEMOVE;
  tray.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  ::Shell_NotifyIconW(NIM_ADD, &tray);
#endif
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
