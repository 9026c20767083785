// The scenarios' helper programs find the program's windows by the start of their titles.
#pragma once

#include <string>

#include "app/windows_support_win32.h"

namespace nimbra::test {

// The first top-level window whose title starts with `prefix`, a shown one only with
// `shownOnly`; null when there is none.
inline HWND FindWindowByTitle(const std::wstring& prefix, bool shownOnly) {
  struct Search {
    std::wstring prefix;
    bool shownOnly;
    HWND found = nullptr;
  } search{prefix, shownOnly};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t title[256] = {};
        ::GetWindowTextW(window, title, 256);
        if (std::wstring(title).rfind(s.prefix, 0) != 0) return TRUE;
        if (s.shownOnly && !::IsWindowVisible(window)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace nimbra::test
