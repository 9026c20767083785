// Hot-key combinations on the scripted keyboard.
#include "app/hot_keys.h"

#include <gtest/gtest.h>

#include "tests/backend.h"

namespace nimbra {
namespace {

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
  EXPECT_NE(0, ClearKeyPresses(sys(), kF12, false));
  EXPECT_TRUE(IsHotKeyDown(sys(), f12));
}

}  // namespace
}  // namespace nimbra
