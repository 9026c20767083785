// Stands in for the notification area, for the tray scenarios: a hidden window of the shell's
// tray class, placed before Wine's own, so that every notification-area request of any program
// reaches it. With "refuse" it refuses each one, as a shell that is not up yet does; with
// "listen" it takes each one and prints the tip it carries, one line a request that has a tip,
// as it comes. It goes when the stop file exists, silently: no "TaskbarCreated" is said. It prints
// "ready" once it stands in. Usage: nimbra_e2e_tray refuse|listen STOP_FILE
#include <cstdio>
#include <cwchar>
#include <string>

#include "app/windows_support_win32.h"

namespace {

bool g_listen = false;

// Wine's shell32 hands the shell its own, fixed layout of a request: the window, the icon's
// number, its flags and its callback message as four 32-bit values, then the tip.
struct RequestHead {
  LONG window;
  UINT id;
  UINT flags;
  UINT callbackMessage;
  WCHAR tip[128];
};

LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return ::DefWindowProcW(window, message, wParam, lParam);
  if (!g_listen) return FALSE;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (data != nullptr && data->cbData >= sizeof(RequestHead) && data->dwData != NIM_DELETE) {
    const auto* request = static_cast<const RequestHead*>(data->lpData);
    if ((request->flags & NIF_TIP) != 0) {
      const std::wstring tip(request->tip, wcsnlen(request->tip, 128));
      std::printf("%s\n", nimbra::win32::Narrow(tip).c_str());
      std::fflush(stdout);
    }
  }
  return TRUE;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 3) return 2;
  g_listen = std::wstring(argv[1]) == L"listen";
  const std::wstring stop = argv[2];
  WNDCLASSW tray{};
  tray.lpfnWndProc = TrayProc;
  tray.hInstance = ::GetModuleHandleW(nullptr);
  tray.lpszClassName = L"Shell_TrayWnd";
  if (::RegisterClassW(&tray) == 0) return 1;
  // Top-most: the requests go to the first window of the class in the order of the screen.
  HWND window = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, tray.lpszClassName, L"",
                                  WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, tray.hInstance, nullptr);
  if (window == nullptr) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  while (::GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  ::DestroyWindow(window);
  return 0;
}
