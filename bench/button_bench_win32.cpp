// Cost of a change of look of the flat button (one copy of its pre-rendered band to the screen)
// against rendering its four looks again, in the same run; and what hovering in and out costs
// with the copy, against what it would cost with a render per change.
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
  nimbra::ui::QButton button("fbBench", nimbra::ui::FontInfo{"Tahoma", 8.25});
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

  // A change of look by itself: a toggle button switched on and off copies one band each time.
  button.Set(&ButtonModel::SetToggle, true);
  const double copies = Seconds([&] {
    for (int i = 0; i < kTimes; ++i) {
      button.Set(&ButtonModel::SetToggleOn, true);
      button.Set(&ButtonModel::SetToggleOn, false);
    }
  });
  button.Set(&ButtonModel::SetToggle, false);
  // Hovering in and out: each move changes the look and copies one band; the button also takes
  // the mouse capture on the way in and gives it back on the way out.
  const double hover = Seconds([&] {
    for (int i = 0; i < kTimes; ++i) {
      ::SendMessageW(window, WM_MOUSEMOVE, 0, At(5, 5));
      ::SendMessageW(window, WM_MOUSEMOVE, 0, At(500, 5));
    }
  });
  const double captures = Seconds([&] {
    for (int i = 0; i < kTimes; ++i) {
      ::SetCapture(window);
      ::ReleaseCapture();
    }
  });
  const int before = button.rebuilds();
  const double render = Seconds([&] {
    for (int i = 0; i < kTimes; ++i) button.Set(&ButtonModel::SetCaption, std::string("Wash Now"));
  });
  const int renders = button.rebuilds() - before;

  const double perCopy = copies * 1e6 / (2.0 * kTimes);
  const double perHover = hover * 1e6 / (2.0 * kTimes);
  const double perCapture = captures * 1e6 / (2.0 * kTimes);
  const double perRender = render * 1e6 / renders;
  std::printf("change of look (one band copied), x%d: %.1f us each\n", 2 * kTimes, perCopy);
  std::printf("render of the four looks, x%d: %.1f us each\n", renders, perRender);
  std::printf("ratio render/copy: %.1fx (target: at least 5x)\n", perRender / perCopy);
  std::printf(
      "hover in and out, x%d changes: %.1f us each, of which taking or giving back the "
      "capture %.1f us\n",
      2 * kTimes, perHover, perCapture);
  std::printf("ratio hover with a render per change / hover with a copy: %.1fx\n",
              (perHover - perCopy + perRender) / perHover);
  return 0;
}
