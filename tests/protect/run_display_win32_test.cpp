// The message handling of a run that holds a dialog's thread, under the real system.
#include "protect/run_display_win32.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

int g_ticks = 0;
int g_posted = 0;

VOID CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

LRESULT CALLBACK CountPosted(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++g_posted;
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void DispatchWaiting() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

TEST(RunMessages, ARunHandlesWaitingMessagesButRunsNoTimer) {
  const wchar_t kClass[] = L"NimbraRunMessagesTest";
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CountPosted;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClass;
  ASSERT_NE(0, ::RegisterClassW(&windowClass));
  HWND window = ::CreateWindowW(kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  DispatchWaiting();
  g_ticks = 0;
  g_posted = 0;
  // A thread timer like the hot-key timer, due by now, and a message for a window.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, CountTick);
  ASSERT_NE(0u, timer);
  ::Sleep(50);
  ::PostMessageW(window, WM_APP, 0, 0);
  EXPECT_TRUE(ProcessMessagesOfRun(nullptr));
  EXPECT_EQ(1, g_posted);
  EXPECT_EQ(0, g_ticks);
  // Once the run is over, the program's own loop runs the timer again.
  ::Sleep(50);
  DispatchWaiting();
  EXPECT_GT(g_ticks, 0);
  ::KillTimer(nullptr, timer);
  ::DestroyWindow(window);
  ::UnregisterClassW(kClass, windowClass.hInstance);
}

}  // namespace
}  // namespace nimbra
