// Hot-key combinations tested on the asynchronous keyboard state.
#include "app/hot_keys.h"

namespace nimbra {
namespace {

bool ModifierMatches(System& system, int virtualKey, int setting) {
  if (setting == -1) return true;
  const bool down = system.AsyncKeyState(virtualKey) != 0;
  return down == (setting != 0);
}

}  // namespace

bool IsHotKeyDown(System& system, const HotKeyCombination& c) {
  if (c.key < 0 && c.shift < 1 && c.ctrl < 1 && c.alt < 1) return false;
  // Every modifier is read, whatever the others gave, so that each one's pending press is used up.
  const bool shift = ModifierMatches(system, kVkShift, c.shift);
  const bool ctrl = ModifierMatches(system, kVkControl, c.ctrl);
  const bool alt = ModifierMatches(system, kVkMenu, c.alt);
  const bool modifiers = shift && ctrl && alt;
  if (c.key < 0) return modifiers;
  return modifiers && system.AsyncKeyState(c.key) != 0;
}

int16_t ClearKeyPresses(System& system, int key, bool withModifiers) {
  if (withModifiers) {
    for (const int modifier : {kVkShift, kVkControl, kVkMenu}) system.AsyncKeyState(modifier);
  }
  return key >= 0 ? system.AsyncKeyState(key) : 0;
}

}  // namespace nimbra
