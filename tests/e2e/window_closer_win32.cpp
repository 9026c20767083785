// Closes a program's main window as its user would, for scenarios that start the windowed
// program: waits until a top-level window whose title starts with the given text exists (shown
// or hidden), then asks it to close. With "shown" it waits instead until the window is shown and
// drawn, and leaves it open. Exit code 0 when the window came, 1 when it did not in time.
// Usage: nimbra_e2e_closer TITLE_PREFIX [WAIT_MILLISECONDS [shown]]
#include <string>

#include "app/windows_support_win32.h"

namespace {

struct Search {
  std::wstring prefix;
  bool shown = false;  // only a shown window counts
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  wchar_t title[256] = {};
  ::GetWindowTextW(window, title, 256);
  if (std::wstring(title).rfind(search.prefix, 0) != 0) return TRUE;
  if (search.shown && !::IsWindowVisible(window)) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  Search search{argv[1], argc > 3 && std::wstring(argv[3]) == L"shown"};
  const DWORD wait = argc > 2 ? static_cast<DWORD>(std::stoul(argv[2])) : 60000;
  const DWORD start = ::GetTickCount();
  while (::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search)), search.found == nullptr) {
    if (::GetTickCount() - start > wait) return 1;
    ::Sleep(50);
  }
  if (search.shown) {
    // Drawn before it counts: the paint messages pending for it and its controls are handled now.
    ::RedrawWindow(search.found, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
  }
  ::PostMessageW(search.found, WM_CLOSE, 0, 0);
  return 0;
}
