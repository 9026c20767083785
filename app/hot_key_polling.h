// Polling of the wash and lock combinations: the timer's start and stop rules and its tick.
#pragma once

#include <functional>

#include "app/hot_keys.h"
#include "app/program.h"

namespace nimbra {

inline constexpr int kFirstPollingInterval = 100;
inline constexpr int kPollingInterval = 50;

// Takes the timer and starts it at 100 ms.
void CreateKeysTimer(Program& program, PollingTimer& timer);
// Stops the timer and lets it go.
void ReleaseKeysTimer(Program& program);
// Runs the timer (50 ms when it was stopped) while the wash or the lock combination is set and
// `suspend` is false; stops it otherwise.
void UpdatePolling(Program& program, bool suspend);

// What the tick can start, and the states that hold it back.
struct HotKeyActions {
  std::function<bool()> washBusy;    // a wash window is open
  std::function<void()> startWash;   // returns when the wash window has closed
  std::function<bool()> lockActive;  // the lock screen is shown
  std::function<void()> lockComputer;
};

// One tick: the wash combination first (its action ends the tick), then the lock combination.
// Every key tested is cleared afterwards, so a press is seen by one tick at most.
void OnKeysTimer(Program& program, const HotKeyActions& actions);

}  // namespace nimbra
