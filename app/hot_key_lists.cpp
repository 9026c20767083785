// The hot-key settings of the Options page.
#include "app/hot_key_lists.h"

#include "app/hot_key_polling.h"
#include "app/settings.h"

namespace nimbra {
namespace {

// Keeps three things in step for the wash, lock and abort hot keys: the live combination, the
// saved setting and what the page shows. A table of member pointers lets the same code serve all
// three. SelectHotKey and SetHotKeyModifier each apply one change and then refresh what depends on
// it, either the stop hint or the key polling. FillKeyLists replays the saved settings through
// these two functions, so filling the page also puts the hot keys into effect.
constexpr HotKeyKind kKinds[] = {HotKeyKind::kWash, HotKeyKind::kLock, HotKeyKind::kAbort};

// Where each list keeps its combination, its saved setting and its position key.
struct ListSlots {
  // Pointers to members, so a row names a field without being tied to one Program.
  HotKeyCombination HotKeys::*combination;
  HotKeySetting Settings::*setting;
  const char* positionKey;
};

// The kind is used as the index, so the rows must stand in the numeric order of HotKeyKind; a new
// kind needs its row here.
const ListSlots& SlotsOf(HotKeyKind kind) {
  static const ListSlots slots[] = {
      {&HotKeys::WashHotKey, &Settings::WashKey, "Wash_Key"},
      {&HotKeys::LockHotKey, &Settings::LockKey, "Lock_Key"},
      {&HotKeys::AbortHotKey, &Settings::AbortKey, "Abort_Key"},
  };
  return slots[static_cast<size_t>(kind)];
}

HotKeyCombination& CombinationOf(Program& program, HotKeyKind kind) {
  return program.hotKeys.*SlotsOf(kind).combination;
}

HotKeySetting& SettingOf(Program& program, HotKeyKind kind) {
  return program.settings.*SlotsOf(kind).setting;
}

// A position outside the list falls back to the entry for no key: with 40 entries, both -1 and 40
// do. The result is then used as an index without another check.
int ValidPosition(HotKeyKind kind, int position, size_t entries) {
  if (position < 0 || static_cast<size_t>(position) >= entries) return NoneKeyPosition(kind);
  return position;
}

// The abort list recomputes the hint; the wash and lock lists may start or stop the polling.
void AfterChange(Program& program, HotKeyKind kind) {
  if (kind == HotKeyKind::kAbort) {
    UpdateStopHint(program);
  } else {
    UpdatePolling(program, false);
  }
}

}  // namespace

void SelectHotKey(Program& program, HotKeyKind kind, int position) {
  const std::vector<KeyListEntry> entries = KeyListEntries(kind, program.strings);
  position = ValidPosition(kind, position, entries.size());
  HotKeyCombination& combination = CombinationOf(program, kind);
  combination.key = entries[static_cast<size_t>(position)].code;
  // Runs after the new key is set and before AfterChange, which may start the polling.
  ClearKeyPresses(program.system, combination.key, true);
  // Must come before AfterChange, because UpdateStopHint takes the abort key's position from the
  // settings.
  SaveHotKeyPosition(program, SlotsOf(kind).positionKey, position);
  AfterChange(program, kind);
}

// Writes both the live combination and the setting, so the two cannot drift apart.
void SetHotKeyModifier(Program& program, HotKeyKind kind, Modifier modifier, bool checked) {
  HotKeyCombination& combination = CombinationOf(program, kind);
  HotKeySetting& setting = SettingOf(program, kind);
  switch (modifier) {
    case Modifier::kShift:
      combination.shift = checked ? 1 : 0;
      setting.shift = checked;
      break;
    case Modifier::kCtrl:
      combination.ctrl = checked ? 1 : 0;
      setting.ctrl = checked;
      break;
    case Modifier::kAlt:
      combination.alt = checked ? 1 : 0;
      setting.alt = checked;
      break;
  }
  AfterChange(program, kind);
}

void UpdateStopHint(Program& program) {
  const std::vector<KeyListEntry> entries = KeyListEntries(HotKeyKind::kAbort, program.strings);
  const int position =
      ValidPosition(HotKeyKind::kAbort, program.settings.AbortKey.position, entries.size());
  const KeyListEntry& entry = entries[static_cast<size_t>(position)];
  // A negative code marks an entry without a key; its text is not passed on, so StopHintText gets
  // an empty key name. The modifiers come from the live combination, not from the settings.
  program.hotKeys.StopHint = StopHintText(entry.code >= 0 ? entry.text : std::string(),
                                          program.hotKeys.AbortHotKey, program.strings);
}

std::array<KeyListState, 3> FillKeyLists(Program& program, bool readSettings) {
  // When `readSettings` is false, the settings already in memory are applied again.
  if (readSettings) LoadHotKeySettings(program);
  std::array<KeyListState, 3> lists;
  for (size_t i = 0; i < lists.size(); ++i) {
    // The result follows the order of `kKinds`, wash, lock, abort, and the array size must match
    // its length.
    const HotKeyKind kind = kKinds[i];
    // This has to be a copy: the calls below write to the same setting while its saved values are
    // still being read.
    const HotKeySetting saved = SettingOf(program, kind);
    SelectHotKey(program, kind, saved.position);
    SetHotKeyModifier(program, kind, Modifier::kShift, saved.shift);
    SetHotKeyModifier(program, kind, Modifier::kCtrl, saved.ctrl);
    SetHotKeyModifier(program, kind, Modifier::kAlt, saved.alt);
    KeyListState& list = lists[i];
    list.entries = KeyListEntries(kind, program.strings);
    // Read again from the setting, not from `saved`, because SelectHotKey may have replaced a
    // position outside the list.
    list.position = SettingOf(program, kind).position;
    list.shift = saved.shift;
    list.ctrl = saved.ctrl;
    list.alt = saved.alt;
  }
  return lists;
}

}  // namespace nimbra
