// Cost of a change of look of the flat button (one copy of its pre-rendered band to the screen)
// against rendering its four looks again, in the same run.
#include <chrono>
#include <cstdio>

#include "ui/flat_button_win32.h"

namespace {

constexpr int kTimes = 10000;

class Host : public nimbra::ui::Window {};

template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

}  // namespace

int main() {
  using nimbra::ui::ButtonModel;
  Host host;
  if (!host.CreateTopLevel(L"button bench", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100)) {
    std::printf("no window\n");
    return 1;
  }
  nimbra::ui::QButton button("fbBench", nimbra::ui::FontSpec{"Tahoma", 8.25});
  button.Set(&ButtonModel::SetCaption, std::string("Wash Now"));
  button.Set(&ButtonModel::SetFrame, true);
  if (!button.Create(host.hwnd(), 10, 10, 148, 25)) return 1;
  const HWND window = button.hwnd();

  // Warm-up of both paths.
  for (int i = 0; i < 100; ++i) {
    ::SendMessageW(window, WM_MOUSEMOVE, 0, At(5, 5));
    ::SendMessageW(window, WM_MOUSEMOVE, 0, At(500, 5));
    button.Set(&ButtonModel::SetCaption, std::string("Wash Now"));
  }

  // In and out: each move changes the look and copies one band.
  const double hover = Seconds([&] {
    for (int i = 0; i < kTimes; ++i) {
      ::SendMessageW(window, WM_MOUSEMOVE, 0, At(5, 5));
      ::SendMessageW(window, WM_MOUSEMOVE, 0, At(500, 5));
    }
  });
  const int before = button.rebuilds();
  const double render = Seconds([&] {
    for (int i = 0; i < kTimes; ++i) button.Set(&ButtonModel::SetCaption, std::string("Wash Now"));
  });
  const int renders = button.rebuilds() - before;
  std::printf("hover in and out x%d (copies): %.3f s (%.1f us per change)\n", kTimes, hover,
              hover * 1e6 / (2.0 * kTimes));
  std::printf("render four looks x%d: %.3f s (%.1f us each)\n", renders, render,
              render * 1e6 / kTimes);
  std::printf("ratio render/change: %.1fx (target: at least 5x)\n",
              (render / kTimes) / (hover / (2.0 * kTimes)));
  return 0;
}
