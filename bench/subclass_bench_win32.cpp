// Cost of a message sent to a window subclassed through ravlin, against the same window without
// subclassing: a message no client attached, and a message with one postprocessing client.
#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/com_client_win32.h"

namespace {

constexpr UINT kMeasured = WM_USER + 1;
constexpr UINT kElsewhere = WM_USER + 2;
constexpr int kMessages = 100000;
constexpr int kRounds = 7;

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMeasured) return static_cast<LRESULT>(wParam + 1);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

class PassingClient : public nimbra::SubclassClient {
 public:
  PassingClient() : SubclassClient(emrPostProcess) {}

 protected:
  LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
};

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Nanoseconds per message, the best of one round of sends.
double SendRound(HWND window) {
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  ::QueryPerformanceCounter(&start);
  for (int i = 0; i < kMessages; ++i) ::SendMessageW(window, kMeasured, i, 0);
  ::QueryPerformanceCounter(&end);
  return Seconds(start, end) * 1e9 / kMessages;
}

}  // namespace

int main() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The build puts a copy of the library beside the benchmark.
  if (FAILED(nimbra::UseComponentLibraryFile(L"ravlin.dll"))) {
    std::printf("ravlin.dll not found beside the benchmark\n");
    return 1;
  }
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = &BenchWindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"RavlinBenchWindow";
  ::RegisterClassW(&windowClass);
  HWND window = ::CreateWindowExW(0, L"RavlinBenchWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);

  // Rounds alternate between the three set-ups so that drift hits each alike; best round counts.
  double plain = 1e18;
  double noClient = 1e18;
  double postProcess = 1e18;
  PassingClient other;
  PassingClient measured;
  SendRound(window);  // warms the caches and the window manager up
  for (int round = 0; round < kRounds; ++round) {
    plain = std::min(plain, SendRound(window));
    other.AttachMessage(window, kElsewhere);
    noClient = std::min(noClient, SendRound(window));
    measured.AttachMessage(window, kMeasured);
    postProcess = std::min(postProcess, SendRound(window));
    measured.DetachMessage(window, kMeasured);
    other.DetachMessage(window, kElsewhere);
  }
  ::DestroyWindow(window);

  std::printf("messages per round: %d, best of %d rounds\n", kMessages, kRounds);
  std::printf("%-40s %10.0f ns/message  %12.0f messages/s\n", "window not subclassed", plain,
              1e9 / plain);
  std::printf("%-40s %10.0f ns/message  %12.0f messages/s  ratio %.2f (target <= 1.5)\n",
              "subclassed, no client for the message", noClient, 1e9 / noClient, noClient / plain);
  std::printf("%-40s %10.0f ns/message  %12.0f messages/s  ratio %.2f (target <= 3)\n",
              "subclassed, one emrPostProcess client", postProcess, 1e9 / postProcess,
              postProcess / plain);
  return 0;
}
