// Hot-key combinations tested on the asynchronous keyboard state: a key (virtual-key code, -1
// none, -2 both mouse buttons) and three modifier settings (1 down, 0 up, -1 either).
#pragma once

#include <cstdint>

#include "app/system.h"

namespace nimbra {

constexpr int kNoKey = -1;
constexpr int kMouseBothButtons = -2;
constexpr int kVkLeftButton = 0x01;
constexpr int kVkRightButton = 0x02;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;

struct HotKeyCombination {
  int key = kNoKey;
  int shift = 0;
  int ctrl = 0;
  int alt = 0;
};

// The program's three combinations.
struct HotKeys {
  HotKeyCombination WashHotKey;
  HotKeyCombination LockHotKey;
  HotKeyCombination AbortHotKey;
};

// True when exactly the combination is down (or was pressed since the last read). A combination
// without key and without modifier never fires.
bool IsHotKeyDown(System& system, const HotKeyCombination& combination);
// Reads the modifiers (when asked) and then the key once each, which clears their pending
// presses; returns the key's state.
int16_t ClearKeyPresses(System& system, int key, bool withModifiers);

}  // namespace nimbra
