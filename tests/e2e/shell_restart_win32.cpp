// Plays a shell that starts again, for the tray scenarios: the notification-area icon of the
// program whose main window's title starts with the given text is taken away, as a shell that
// ends loses every icon, and then every top-level window is told "TaskbarCreated", as a shell
// that has started tells them. With "lose" only the icon goes; with "has" nothing changes. Exit
// code 0 when the icon was there, 1 when none was found. Usage:
// nimbra_e2e_shell TITLE_PREFIX [lose | has]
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
  *reinterpret_cast<bool*>(data) = true;
  return FALSE;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) return 2;
  HWND found = nimbra::test::FindWindowByTitle(argv[1], false);
  if (found == nullptr) return 1;
  const std::wstring mode = argc > 2 ? argv[2] : L"";
  if (mode == L"has") g_action = NIM_MODIFY;
  bool taken = false;
  ::EnumChildWindows(found, TakeIcon, reinterpret_cast<LPARAM>(&taken));
  if (!taken) return 1;
  if (mode == L"lose" || mode == L"has") return 0;
  const UINT created = ::RegisterWindowMessageW(L"TaskbarCreated");
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, created, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return 0;
  return 0;
}
