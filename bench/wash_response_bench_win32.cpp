// How long the running program takes to answer a message sent to its main window: sends
// WM_NULL again and again and times each answer, for a number of seconds or until a window of a
// given title has come and gone (the wash window, during a wash). Prints the count, the median
// and the worst answer time in milliseconds.
// Usage: wash_response_bench MAIN_TITLE SECONDS [RUN_TITLE]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/windows_support_win32.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

HWND FindTitled(const std::string& title) {
  return ::FindWindowW(nullptr, nimbra::win32::Wide(title).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wash_response_bench MAIN_TITLE SECONDS [RUN_TITLE]\n");
    return 2;
  }
  const std::string mainTitle = argv[1];
  const double limit = 1000.0 * std::atof(argv[2]);
  const std::string runTitle = argc > 3 ? argv[3] : "";

  const HWND window = FindTitled(mainTitle);
  if (window == nullptr) {
    std::fprintf(stderr, "no window titled %s\n", mainTitle.c_str());
    return 1;
  }
  LARGE_INTEGER frequency;
  LARGE_INTEGER begin;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&begin);

  std::vector<double> answers;
  bool runSeen = false;
  for (;;) {
    LARGE_INTEGER sent;
    LARGE_INTEGER answered;
    ::QueryPerformanceCounter(&sent);
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) == 0) {
      std::fprintf(stderr, "the window did not answer within 10 s\n");
      return 1;
    }
    ::QueryPerformanceCounter(&answered);
    answers.push_back(Milliseconds(sent, answered, frequency));
    if (Milliseconds(begin, answered, frequency) > limit) break;
    if (!runTitle.empty()) {
      const bool running = FindTitled(runTitle) != nullptr;
      if (running) runSeen = true;
      if (runSeen && !running) break;
    }
    ::Sleep(10);
  }
  if (!runTitle.empty() && !runSeen) {
    std::fprintf(stderr, "no window titled %s came up\n", runTitle.c_str());
    return 1;
  }
  std::vector<double> sorted = answers;
  std::sort(sorted.begin(), sorted.end());
  std::printf("answers %zu median %.1f worst %.1f\n", sorted.size(), sorted[sorted.size() / 2],
              sorted.back());
  return 0;
}
