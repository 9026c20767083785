// Hot-key combinations tested on the asynchronous keyboard state.
#include "app/hot_keys.h"

#include "app/text.h"

namespace nimbra {
namespace {

// Builds the key lists and the stop hint, and tests combinations by reading each key's
// asynchronous state. Every read consumes the key's pending press, so the order and number of
// reads matter: IsHotKeyDown reads the modifiers before the key, and ClearKeyPresses reads purely
// to discard. IsAbortKeyDown first runs WhileBusy, so that a key pressed during a long step is
// visible to the test that follows.
bool ModifierMatches(System& system, int virtualKey, int setting) {
  if (setting == -1) return true;
  // Any non-zero state counts as down, whether the key is held now or was only pressed since the
  // last read.
  const bool down = system.AsyncKeyState(virtualKey) != 0;
  return down == (setting != 0);
}

struct FixedKey {
  const char* text;
  int code;
};

// Positions 12 to 16 of every list.
const FixedKey kFixedKeys[] = {
    {"Pause", 19}, {"Scroll Lock", 145}, {"Esc", 27}, {"Home", 36}, {"End", 35},
};
constexpr int kF1 = 112;
constexpr int kFunctionKeys = 12;
constexpr int kScrollLockPosition = 13;

}  // namespace

std::vector<KeyListEntry> KeyListEntries(HotKeyKind kind, const StringTable& strings) {
  std::vector<KeyListEntry> entries;
  for (int n = 1; n <= kFunctionKeys; ++n) {
    // F1 is 112, so n = 12 gives 112 + 12 - 1 = 123 for F12.
    entries.push_back(KeyListEntry{"F" + std::to_string(n), kF1 + n - 1});
  }
  for (const FixedKey& key : kFixedKeys) entries.push_back(KeyListEntry{key.text, key.code});
  // The wash list has always spelt it this way.
  if (kind == HotKeyKind::kWash) entries[kScrollLockPosition].text = "Scroll lock";
  if (kind != HotKeyKind::kAbort) {
    entries.push_back(KeyListEntry{strings.Text("Key_Mouse_LR"), kMouseBothButtons});
  }
  entries.push_back(KeyListEntry{strings.Text("Key_None"), kNoKey});
  return entries;
}

// Must follow KeyListEntries: 12 function keys and 5 fixed keys fill positions 0 to 16; the mouse
// entry, where present, takes 17 and moves "[none]" to 18.
int NoneKeyPosition(HotKeyKind kind) { return kind == HotKeyKind::kAbort ? 17 : 18; }

std::string StopHintText(const std::string& keyText, const HotKeyCombination& abort,
                         const StringTable& strings) {
  const std::pair<int, const char*> modifiers[] = {
      {abort.shift, "Shift"}, {abort.ctrl, "Ctrl"}, {abort.alt, "Alt"}};
  std::string checked;
  for (const auto& [setting, name] : modifiers) {
    if (setting != 1) continue;
    if (!checked.empty() || !keyText.empty()) checked += " + ";
    checked += name;
  }
  // With "F12" and Shift, `checked` is " + Shift" and the result "[F12 + Shift]"; with Shift and
  // Ctrl but no key it is "[Shift + Ctrl]"; a key alone stays without brackets.
  const std::string combination = checked.empty() ? keyText : "[" + keyText + checked + "]";
  if (combination.empty()) return {};
  return FillInserts(strings.Text("Key_To_Stop"), {combination});
}

bool IsHotKeyDown(System& system, const HotKeyCombination& c) {
  if (c.key < 0 && c.shift < 1 && c.ctrl < 1 && c.alt < 1) return false;
  // Every modifier is read, whatever the others gave, so that each one's pending press is used up.
  const bool shift = ModifierMatches(system, kVkShift, c.shift);
  const bool ctrl = ModifierMatches(system, kVkControl, c.ctrl);
  const bool alt = ModifierMatches(system, kVkMenu, c.alt);
  const bool modifiers = shift && ctrl && alt;
  // Without a key the modifiers alone decide; negative codes must not reach AsyncKeyState.
  if (c.key < 0) return modifiers;
  return modifiers && system.AsyncKeyState(c.key) != 0;
}

bool IsAbortKeyDown(System& system, const HotKeys& keys) {
  KeepAnswering(keys);
  return IsHotKeyDown(system, keys.AbortHotKey);
}

void KeepAnswering(const HotKeys& keys) {
  if (keys.WhileBusy) keys.WhileBusy();
}

int16_t ClearKeyPresses(System& system, int key, bool withModifiers) {
  if (withModifiers) {
    for (const int modifier : {kVkShift, kVkControl, kVkMenu}) system.AsyncKeyState(modifier);
  }
  return key >= 0 ? system.AsyncKeyState(key) : 0;
}

}  // namespace nimbra
