// Closes a program's main window as its user would, for scenarios that start the windowed
// program: waits until a top-level window whose title starts with the given text exists (shown
// or hidden), then asks it to close, after closing the dialogs it has open (a tip of the day). With
// "shown" it waits instead until the window is shown and drawn, and leaves it open. With "size W H"
// it asks the shown window to take that outer size, as the system's own sizing does (the window may
// refuse), and prints the size it then has. With "quit" it posts a quit message to the window's
// thread instead. With "redraw" it has the shown window and every window inside it drawn whole
// again, frame and background too, as a fresh paint draws them. With "text" it prints the texts
// of the shown window's controls, a line each (every item of a list), and with "count" how many
// shown windows have such a title, leaving them open. With "state" it prints how the window is,
// shown or hidden: "hidden", "minimised" (on the task bar) or "shown". Exit code 0 when the
// window came, 1 when it did not in time. Usage:
// nimbra_e2e_closer TITLE_PREFIX [WAIT_MILLISECONDS [shown | size W H | quit | redraw | text |
// count | state]]
#include <cstdio>
#include <string>
#include <vector>

#include "app/windows_support_win32.h"
#include "tests/e2e/window_search_win32.h"

namespace {

// The shown windows the window owns: its open dialogs.
BOOL CALLBACK VisitOwned(HWND window, LPARAM data) {
  auto& owned = *reinterpret_cast<std::vector<HWND>*>(data);
  if (::IsWindowVisible(window) && ::GetWindow(window, GW_OWNER) == owned.front()) {
    owned.push_back(window);
  }
  return TRUE;
}

// Closes the window's open dialogs as their Close button would, and waits until they are gone.
void CloseOwnedWindows(HWND owner) {
  for (int tries = 0; tries < 100; ++tries) {
    std::vector<HWND> owned{owner};
    ::EnumWindows(VisitOwned, reinterpret_cast<LPARAM>(&owned));
    if (owned.size() == 1) return;
    for (size_t i = 1; i < owned.size(); ++i) ::PostMessageW(owned[i], WM_CLOSE, 0, 0);
    ::Sleep(50);
  }
}

BOOL CALLBACK PrintText(HWND control, LPARAM) {
  wchar_t className[64] = {};
  ::GetClassNameW(control, className, 64);
  std::wstring text;
  if (std::wstring(className) == L"ListBox") {
    const LRESULT count = ::SendMessageW(control, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(static_cast<size_t>(::SendMessageW(control, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
      item.resize(static_cast<size_t>(
          ::SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&item[0]))));
      text += (i == 0 ? L"" : L"\n") + item;
    }
  } else {
    text.resize(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1);
    text.resize(static_cast<size_t>(::GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
  }
  if (!text.empty()) std::printf("%s\n", nimbra::win32::Narrow(text).c_str());
  return TRUE;
}

int CountShown(const std::wstring& prefix) {
  struct Count {
    std::wstring prefix;
    int shown = 0;
  } count{prefix};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& c = *reinterpret_cast<Count*>(data);
        wchar_t title[256] = {};
        ::GetWindowTextW(window, title, 256);
        if (::IsWindowVisible(window) && std::wstring(title).rfind(c.prefix, 0) == 0) ++c.shown;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.shown;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  const std::wstring mode = argc > 3 ? argv[3] : L"";
  const bool shownOnly = mode == L"shown" || mode == L"size" || mode == L"quit" ||
                         mode == L"redraw" || mode == L"text" || mode == L"count";
  HWND found = nullptr;
  const DWORD wait = argc > 2 ? static_cast<DWORD>(std::stoul(argv[2])) : 60000;
  const DWORD start = ::GetTickCount();
  while ((found = nimbra::test::FindWindowByTitle(argv[1], shownOnly)) == nullptr) {
    if (::GetTickCount() - start > wait) return 1;
    ::Sleep(50);
  }
  if (mode == L"state") {
    const bool hidden = ::IsWindowVisible(found) == FALSE;
    std::printf("%s\n", hidden ? "hidden" : ::IsIconic(found) ? "minimised" : "shown");
    return 0;
  }
  if (mode == L"quit") {
    // A quit message posted to the window's thread, as any program can post one.
    const DWORD thread = ::GetWindowThreadProcessId(found, nullptr);
    return thread != 0 && ::PostThreadMessageW(thread, WM_QUIT, 0, 0) ? 0 : 1;
  }
  if (mode == L"size" && argc > 5) {
    ::SetWindowPos(found, nullptr, 0, 0, std::stoi(argv[4]), std::stoi(argv[5]),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT outer{};
    ::GetWindowRect(found, &outer);
    std::printf("%ld %ld\n", outer.right - outer.left, outer.bottom - outer.top);
    return 0;
  }
  if (mode == L"text") {
    ::EnumChildWindows(found, PrintText, 0);
    return 0;
  }
  if (mode == L"count") {
    std::printf("%d\n", CountShown(argv[1]));
    return 0;
  }
  if (mode == L"redraw") {
    const UINT whole = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
    return ::RedrawWindow(found, nullptr, nullptr, whole) ? 0 : 1;
  }
  if (shownOnly) {
    // Drawn before it counts: the paint messages pending for it and its controls are handled now.
    ::RedrawWindow(found, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
  }
  CloseOwnedWindows(found);
  ::PostMessageW(found, WM_CLOSE, 0, 0);
  return 0;
}
