// The timer table: 100 places holding counted references, scanned up to the highest place filled.
#include "ravlin/mtimer.h"

#include <cstdint>

namespace ravlin::timers {
namespace {

CTimerObject* g_places[kPlaces + 1] = {};  // 1 to kPlaces; each holds a reference
uint16_t g_highestPlace = 0;               // never lowered

VOID CALLBACK TimerCallback(HWND, UINT, UINT_PTR id, DWORD) {
  for (int place = 1; place <= g_highestPlace; ++place) {
    CTimerObject* timer = g_places[place];
    if (timer != nullptr && timer->SystemId() == id) {
      timer->PulseTimer();
      return;
    }
  }
}

}  // namespace

long StartTimer(CTimerObject* timer) {
  const UINT_PTR id =
      ::SetTimer(nullptr, 0, static_cast<UINT>(timer->IntervalValue()), &TimerCallback);
  timer->SetSystemId(id);
  if (id == 0) {
    timer->SetIntervalValue(0);
    return kCantCreateTimer;
  }
  for (int place = 1; place <= kPlaces; ++place) {
    if (g_places[place] == nullptr) {
      timer->AddRef();
      g_places[place] = timer;
      if (g_highestPlace < place) g_highestPlace = static_cast<uint16_t>(place);
      return 0;
    }
  }
  // A timer outside the table could never be stopped: release it at once.
  ::KillTimer(nullptr, id);
  timer->SetSystemId(0);
  timer->SetIntervalValue(0);
  return kTooManyTimers;
}

void RemoveTimer(CTimerObject* timer) {
  for (int place = 1; place <= g_highestPlace; ++place) {
    CTimerObject* held = g_places[place];
    if (held != nullptr && held->SystemId() == timer->SystemId()) {
      ::KillTimer(nullptr, held->SystemId());
      g_places[place] = nullptr;
      held->Release();
      return;
    }
  }
}

}  // namespace ravlin::timers
