// The hot-key settings of the Options page: the three key lists with their modifier boxes, their
// change handlers, and the stop hint of the abort combination.
#pragma once

#include <array>
#include <vector>

#include "app/hot_keys.h"
#include "app/program.h"

namespace nimbra {

enum class Modifier { kShift, kCtrl, kAlt };

// What a key list and its three boxes show.
struct KeyListState {
  std::vector<KeyListEntry> entries;
  int position = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Fills the three lists (wash, lock, abort) and selects their positions and modifiers, running
// the change handlers below. With `readSettings` the values come from the settings file (start-up);
// without, the running session's values are kept (a language change refills the lists only).
std::array<KeyListState, 3> FillKeyLists(Program& program, bool readSettings);

// A key list's selection changed: the combination takes the entry's key, its earlier presses are
// cleared, the position is saved at once; a position outside the list selects "[none]".
void SelectHotKey(Program& program, HotKeyKind kind, int position);
// A modifier box changed; the value is saved at exit with the other settings.
void SetHotKeyModifier(Program& program, HotKeyKind kind, Modifier modifier, bool checked);
// Recomputes `StopHint` from the abort list's selection and boxes.
void UpdateStopHint(Program& program);

}  // namespace nimbra
