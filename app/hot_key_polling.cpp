// Polling of the wash and lock combinations.
#include "app/hot_key_polling.h"

namespace nimbra {
namespace {

// Polls the wash and lock combinations from one timer. UpdatePolling keeps the timer going while
// either combination is set; each tick goes through OnKeysTimer to PollWash and, if no wash
// started, to PollLock. Reading a key's state also uses up its pending press, so both pollers read
// the keys once more after the action to drop presses made while it ran.
bool IsSet(const HotKeyCombination& c) {
  return c.key != kNoKey || c.shift == 1 || c.ctrl == 1 || c.alt == 1;
}

bool Ask(const std::function<bool()>& state) { return state && state(); }
void Run(const std::function<void()>& action) {
  if (action) action();
}

// The mouse combination: both buttons, with the combination's modifiers.
bool MouseCombinationDown(System& system, const HotKeyCombination& c) {
  // The right button is read before the left is tested, because `&&` would skip it when the left
  // is up and leave its press pending for a later tick.
  const int16_t right = system.AsyncKeyState(kVkRightButton);
  const HotKeyCombination left{kVkLeftButton, c.shift, c.ctrl, c.alt};
  return IsHotKeyDown(system, left) && right != 0;
}

void ClearMousePresses(System& system) {
  system.AsyncKeyState(kVkRightButton);
  ClearKeyPresses(system, kVkLeftButton, true);
}

// True when the wash started (which ends the tick).
bool PollWash(Program& program, const HotKeyActions& actions) {
  System& system = program.system;
  const HotKeyCombination& wash = program.hotKeys.WashHotKey;
  if (wash.key == kMouseBothButtons) {
    const bool down = MouseCombinationDown(system, wash);
    if (down) Run(actions.startWash);
    ClearMousePresses(system);
    return down;
  }
  const bool down = IsHotKeyDown(system, wash);
  if (down) Run(actions.startWash);
  // Runs after startWash has returned, so presses made during the wash cannot start another one.
  ClearKeyPresses(system, wash.key, true);
  return down;
}

void PollLock(Program& program, const HotKeyActions& actions) {
  System& system = program.system;
  const HotKeyCombination& lock = program.hotKeys.LockHotKey;
  if (lock.key == kMouseBothButtons) {
    if (MouseCombinationDown(system, lock)) {
      Run(actions.lockComputer);
      system.AsyncKeyState(kVkRightButton);
      ClearKeyPresses(system, kVkLeftButton, false);
    }
    ClearMousePresses(system);
    return;
  }
  if (IsHotKeyDown(system, lock)) Run(actions.lockComputer);
  ClearKeyPresses(system, lock.key, true);
}

}  // namespace

void CreateKeysTimer(Program& program, PollingTimer& timer) {
  program.hotKeys.KeysTimer = &timer;
  timer.SetInterval(kFirstPollingInterval);
}

void ReleaseKeysTimer(Program& program) {
  if (program.hotKeys.KeysTimer == nullptr) return;
  // Stopped while the pointer is still held; UpdatePolling and a second release do nothing once it
  // is null.
  program.hotKeys.KeysTimer->SetInterval(0);
  program.hotKeys.KeysTimer = nullptr;
}

void UpdatePolling(Program& program, bool suspend) {
  PollingTimer* timer = program.hotKeys.KeysTimer;
  if (timer == nullptr) return;
  const bool wanted =
      !suspend && (IsSet(program.hotKeys.WashHotKey) || IsSet(program.hotKeys.LockHotKey));
  // A running timer keeps its interval: the initial 100 ms lasts until the first stop, and later
  // starts use 50 ms.
  if (wanted && timer->Interval() == 0) timer->SetInterval(kPollingInterval);
  if (!wanted && timer->Interval() != 0) timer->SetInterval(0);
}

void OnKeysTimer(Program& program, const HotKeyActions& actions) {
  // A busy wash skips the wash test only; the lock combination is still polled.
  if (!Ask(actions.washBusy) && PollWash(program, actions)) return;
  if (Ask(actions.lockActive)) return;
  PollLock(program, actions);
}

}  // namespace nimbra
