// Plays a shell that starts again, for the tray scenarios: the notification-area icon of the
// program whose main window's title starts with the given text is taken away, as a shell that
// ends loses every icon, and then every top-level window is told "TaskbarCreated", as a shell
// that has started tells them. With "lose" only the icon goes; with "has" nothing changes. Exit
// code 0 when the icon was there, 1 when none was found. With "right-click" the icon's owner is
// told of a right-button click on it, as the shell tells it, without the shell's window taking
// the focus. With "front" it tells instead whether that window is the system's foreground
// window (0) or not (1); with "menu" whether a pop-up menu is on the screen, whatever the title.
// Usage: nimbra_e2e_shell TITLE_PREFIX [lose | has | right-click | front | menu]
#include <string>

#include "app/windows_support_win32.h"
#include "tests/e2e/window_search_win32.h"

namespace {

DWORD g_action = NIM_DELETE;

// The icon belongs to one of the window's children: the shell takes away (or, with NIM_MODIFY,
// finds) the one it has.
BOOL CALLBACK TakeIcon(HWND child, LPARAM data) {
  NOTIFYICONDATAW icon{};
  icon.cbSize = NOTIFYICONDATAW_V2_SIZE;
  icon.hWnd = child;
  icon.uID = 0;
  if (!::Shell_NotifyIconW(g_action, &icon)) return TRUE;
  *reinterpret_cast<HWND*>(data) = child;
  return FALSE;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) return 2;
  const std::wstring mode = argc > 2 ? argv[2] : L"";
  if (mode == L"menu") {
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu) ? 0 : 1;
  }
  HWND found = nimbra::test::FindWindowByTitle(argv[1], false);
  if (found == nullptr) return 1;
  if (mode == L"front") return ::GetForegroundWindow() == found ? 0 : 1;
  if (mode == L"has" || mode == L"right-click") g_action = NIM_MODIFY;
  HWND owner = nullptr;
  ::EnumChildWindows(found, TakeIcon, reinterpret_cast<LPARAM>(&owner));
  if (owner == nullptr) return 1;
  if (mode == L"right-click") {
    return ::PostMessageW(owner, WM_MOUSEMOVE, 0, WM_RBUTTONUP) ? 0 : 1;
  }
  if (mode == L"lose" || mode == L"has") return 0;
  const UINT created = ::RegisterWindowMessageW(L"TaskbarCreated");
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, created, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return 0;
}
