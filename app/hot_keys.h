// Hot-key combinations tested on the asynchronous keyboard state: a key (virtual-key code, -1
// none, -2 both mouse buttons) and three modifier settings (1 down, 0 up, -1 either).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/system.h"
#include "lang/string_table.h"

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

  bool operator==(const HotKeyCombination& other) const {
    return key == other.key && shift == other.shift && ctrl == other.ctrl && alt == other.alt;
  }
};

// The timer that polls the wash and lock combinations (a component-library timer in the program).
class PollingTimer {
 public:
  virtual ~PollingTimer() = default;
  // Milliseconds between ticks; 0 stops the timer.
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
};

// The program's three combinations, the hint that names the abort combination, and the timer.
struct HotKeys {
  HotKeyCombination WashHotKey;
  HotKeyCombination LockHotKey;
  HotKeyCombination AbortHotKey;
  // "Press F12 to stop"; empty while no abort combination is set.
  std::string StopHint;
  PollingTimer* KeysTimer = nullptr;
  // Called by long runs between their steps: lets the program's windows repaint and answer
  // while the run works, and a key pressed meanwhile reach the keyboard state. The program sets
  // it; the console leaves it empty.
  std::function<void()> WhileBusy;
};

// The three key lists of the Options page.
enum class HotKeyKind { kWash, kLock, kAbort };

struct KeyListEntry {
  std::string text;
  int code = kNoKey;
};

// The entries of a key list in list order: F1 to F12, Pause, Scroll Lock, Esc, Home, End, then
// the mouse combination (wash and lock only) and "[none]".
std::vector<KeyListEntry> KeyListEntries(HotKeyKind kind, const StringTable& strings);
// The position of the "[none]" entry: what a missing saved position selects.
int NoneKeyPosition(HotKeyKind kind);
// The hint for the abort combination whose key entry reads `keyText` ("F12"; empty for none):
// "Press [F12 + Shift] to stop", or empty when neither a key nor a modifier is set.
std::string StopHintText(const std::string& keyText, const HotKeyCombination& abort,
                         const StringTable& strings);

// True when exactly the combination is down (or was pressed since the last read). A combination
// without key and without modifier never fires.
bool IsHotKeyDown(System& system, const HotKeyCombination& combination);
// The abort combination's test between the steps of a long run: WhileBusy, then the combination.
bool IsAbortKeyDown(System& system, const HotKeys& keys);
// WhileBusy, when set.
void KeepAnswering(const HotKeys& keys);
// Reads the modifiers (when asked) and then the key once each, which clears their pending
// presses; returns the key's state.
int16_t ClearKeyPresses(System& system, int key, bool withModifiers);

}  // namespace nimbra
