// Hot-key combinations on the scripted keyboard.
#include "app/hot_keys.h"

#include <gtest/gtest.h>

#include "tests/backend.h"

namespace nimbra {
namespace {

// Tables of cases drive the hot-key code: which held or earlier pressed keys count as a
// combination, which entries the key list offers for a kind of hot key, and how the stop hint
// words the abort combination. A combination is written as key, Shift, Ctrl, Alt, where 1 asks for
// the modifier, 0 forbids it and -1 ignores it. The state tests read keys through a system object,
// while the list and hint tests need only a string table.
constexpr int kF12 = 123;

using HotKeyTest = test::MemoryTest;

TEST_F(HotKeyTest, CombinationsNeedExactlyTheirModifiers) {
  struct Case {
    const char* what;
    HotKeyCombination combination;
    std::vector<int> held;
    bool down;
  };
  const Case cases[] = {
      {"F12 alone", {kF12, 0, 0, 0}, {kF12}, true},
      {"F12 with Shift held too", {kF12, 0, 0, 0}, {kF12, kVkShift}, false},
      {"Shift+F12", {kF12, 1, 0, 0}, {kF12, kVkShift}, true},
      {"Shift+F12 while Ctrl is held", {kF12, 1, 0, 0}, {kF12, kVkShift, kVkControl}, false},
      {"Shift+F12 without the key", {kF12, 1, 0, 0}, {kVkShift}, false},
      {"any Shift", {kF12, -1, 0, 0}, {kF12, kVkShift}, true},
      {"no key, no modifier", {kNoKey, 0, 0, 0}, {}, false},
      {"no key, Ctrl+Alt", {kNoKey, 0, 1, 1}, {kVkControl, kVkMenu}, true},
      {"mouse: modifiers only", {kMouseBothButtons, 0, 1, 0}, {kVkControl}, true},
  };
  for (const Case& c : cases) {
    // A new keyboard for each row keeps keys held for one case from counting in the next.
    MemorySystem keyboard;
    for (int key : c.held) keyboard.HoldKey(key, true);
    EXPECT_EQ(c.down, IsHotKeyDown(keyboard, c.combination)) << c.what;
  }
}

TEST_F(HotKeyTest, EarlierPressesCountOnceAndAreCleared) {
  const HotKeyCombination f12{kF12, 0, 0, 0};
  sys().PressKey(kF12);
  EXPECT_TRUE(IsHotKeyDown(sys(), f12));
  EXPECT_FALSE(IsHotKeyDown(sys(), f12));  // the press was used up by the read
  sys().PressKey(kF12);
  ClearKeyPresses(sys(), kF12, true);
  EXPECT_FALSE(IsHotKeyDown(sys(), f12));
  sys().HoldKey(kF12, true);
  // With false the call reports a nonzero state for the held key, which still reads as down
  // afterwards because it was never released.
  EXPECT_NE(0, ClearKeyPresses(sys(), kF12, false));
  EXPECT_TRUE(IsHotKeyDown(sys(), f12));
}

TEST(KeyListTest, PositionsTextsAndCodes) {
  const StringTable strings;
  struct Case {
    HotKeyKind kind;
    int position;
    const char* text;
    int code;
  };
  const Case cases[] = {
      {HotKeyKind::kWash, 0, "F1", 112},
      {HotKeyKind::kLock, 11, "F12", 123},
      {HotKeyKind::kAbort, 12, "Pause", 19},
      {HotKeyKind::kWash, 13, "Scroll lock", 145},
      {HotKeyKind::kLock, 13, "Scroll Lock", 145},
      {HotKeyKind::kAbort, 14, "Esc", 27},
      {HotKeyKind::kWash, 15, "Home", 36},
      {HotKeyKind::kLock, 16, "End", 35},
      {HotKeyKind::kWash, 17, "Mouse: Left + Right", kMouseBothButtons},
      {HotKeyKind::kLock, 18, "[none]", kNoKey},
      {HotKeyKind::kAbort, 17, "[none]", kNoKey},
  };
  for (const Case& c : cases) {
    const std::vector<KeyListEntry> entries = KeyListEntries(c.kind, strings);
    // The [none] entry closes the list, so position 17 for kAbort means 18 entries. ASSERT stops
    // here before the indexing below could run past the end.
    ASSERT_EQ(static_cast<size_t>(NoneKeyPosition(c.kind)) + 1, entries.size());
    EXPECT_EQ(c.text, entries[c.position].text) << c.position;
    EXPECT_EQ(c.code, entries[c.position].code) << c.position;
  }
}

TEST(StopHintTest, NamesTheAbortCombination) {
  const StringTable strings;
  struct Case {
    const char* keyText;
    HotKeyCombination abort;
    const char* hint;
  };
  // Brackets appear as soon as a modifier takes part, even a lone Shift; a key by itself stands
  // bare.
  const Case cases[] = {
      {"F12", {kF12, 0, 0, 0}, "Press F12 to stop"},
      {"F12", {kF12, 1, 0, 1}, "Press [F12 + Shift + Alt] to stop"},
      {"", {kNoKey, 0, 1, 1}, "Press [Ctrl + Alt] to stop"},
      {"", {kNoKey, 1, 0, 0}, "Press [Shift] to stop"},
      {"", {kNoKey, 0, 0, 0}, ""},
      // A modifier the combination does not care about is no part of it.
      {"Esc", {27, -1, 0, 0}, "Press Esc to stop"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.hint, StopHintText(c.keyText, c.abort, strings)) << c.hint;
}

}  // namespace
}  // namespace nimbra
