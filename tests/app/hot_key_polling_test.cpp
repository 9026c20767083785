// The hot-key lists of the Options page and the polling timer's tick, on the scripted keyboard.
#include "app/hot_key_polling.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/hot_key_lists.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Drives the hot-key lists and the polling tick on a simulated keyboard, with a timer that only
// records its intervals. The helper program supplies the wash and lock actions as counters, so a
// test sets combinations, holds or presses keys, calls Tick and reads the counts. Selecting keys
// and modifiers also starts or stops the polling, saves settings and changes the status text; the
// later tests check these effects.
constexpr int kF11 = 122;
constexpr int kF12 = 123;
// List positions count from 0 and are not key codes: F12 is entry 11 but key 123.
constexpr int kF12Position = 11;

// Nothing fires by itself here; a tick happens only when a test calls it. The recorded list shows
// repeated or needless interval changes that the last value alone would hide.
class FakeTimer : public PollingTimer {
 public:
  void SetInterval(int milliseconds) override { intervals.push_back(milliseconds); }
  int Interval() const override { return intervals.empty() ? 0 : intervals.back(); }
  std::vector<int> intervals;  // every interval set, in order
};

// A program on the scripted keyboard, with a settings file and counters for the actions.
class HotKeyProgram {
 public:
  // The program refers to the keyboard, which is declared before it and so is built first and
  // destroyed last. The actions capture this object's address, so it must stay where it was
  // created.
  HotKeyProgram() : program_(std::make_unique<Program>(keyboard)) {
    program_->values.SettingsFile = "C:\\Nimbra\\nimbra.ini";
    keyboard.MakeFolders("C:\\Nimbra");
    actions.washBusy = [this] { return washBusy; };
    actions.lockActive = [this] { return lockActive; };
    actions.startWash = [this] { ++washes; };
    actions.lockComputer = [this] { ++locks; };
  }
  Program& program() { return *program_; }
  void Tick() { OnKeysTimer(*program_, actions); }

  MemorySystem keyboard;
  HotKeyActions actions;
  bool washBusy = false;
  bool lockActive = false;
  int washes = 0;
  int locks = 0;

 private:
  std::unique_ptr<Program> program_;
};

TEST(HotKeyPollingTest, DefaultSettingsSetNothingAndStopThePolling) {
  HotKeyProgram p;
  FakeTimer timer;
  CreateKeysTimer(p.program(), timer);
  const std::array<KeyListState, 3> lists = FillKeyLists(p.program(), true);
  // These are the positions of "[none]" in the wash, lock and abort lists; the abort list has it
  // one place earlier.
  const int none[] = {18, 18, 17};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(none[i], lists[i].position);
    EXPECT_EQ("[none]", lists[i].entries[lists[i].position].text);
    EXPECT_FALSE(lists[i].shift || lists[i].ctrl || lists[i].alt);
  }
  // Creating the timer sets 100, and filling the lists with nothing chosen stops it with 0.
  EXPECT_EQ((std::vector<int>{100, 0}), timer.intervals);
  // Even with modifiers and both mouse buttons down, "[none]" without a modifier must not count as
  // a combination.
  for (int key : {kF12, kVkShift, kVkControl, kVkMenu, kVkLeftButton, kVkRightButton}) {
    p.keyboard.HoldKey(key, true);
  }
  p.Tick();
  EXPECT_EQ(0, p.washes + p.locks);
  Status& status = p.program().reporter.GetStatus();
  status.SetStatus(StatusWorking);
  EXPECT_EQ("Working...", status.Text());
}

struct Keys {
  std::vector<int> held;
  std::vector<int> pressed;  // pressed and released since the last read
};

TEST(HotKeyPollingTest, TheTickStartsTheCombinationThatIsDown) {
  struct Case {
    const char* what;
    HotKeyCombination wash;
    HotKeyCombination lock;
    Keys keys;
    bool washBusy;
    bool lockActive;
    int washes;
    int locks;
  };
  // The three numbers after the key are Shift, Ctrl and Alt.
  const HotKeyCombination none{kNoKey, 0, 0, 0};
  const HotKeyCombination f12{kF12, 0, 0, 0};
  const HotKeyCombination mouse{kMouseBothButtons, 0, 0, 0};
  // Modifiers must match exactly: a missing one blocks the action, and so does an extra one. With
  // equal combinations the wash goes first, but while a wash window is open it is passed over and
  // the lock gets the tick. While the lock screen is shown, neither starts.
  const Case cases[] = {
      {"wash F12", f12, none, {{kF12}, {}}, false, false, 1, 0},
      {"F12 while Shift is held", f12, none, {{kF12, kVkShift}, {}}, false, false, 0, 0},
      {"Shift+F12", {kF12, 1, 0, 0}, none, {{kF12, kVkShift}, {}}, false, false, 1, 0},
      {"equal combinations: the wash wins", f12, f12, {{kF12}, {}}, false, false, 1, 0},
      {"[none] with Ctrl+Alt",
       {kNoKey, 0, 1, 1},
       none,
       {{kVkControl, kVkMenu}, {}},
       false,
       false,
       1,
       0},
      {"[none] with Ctrl+Alt, Shift held too",
       {kNoKey, 0, 1, 1},
       none,
       {{kVkControl, kVkMenu, kVkShift}, {}},
       false,
       false,
       0,
       0},
      {"pressed between two ticks", f12, none, {{}, {kF12}}, false, false, 1, 0},
      {"lock by both mouse buttons",
       none,
       mouse,
       {{kVkLeftButton, kVkRightButton}, {}},
       false,
       false,
       0,
       1},
      {"left button alone", none, mouse, {{kVkLeftButton}, {}}, false, false, 0, 0},
      {"wash by both buttons pressed",
       mouse,
       none,
       {{}, {kVkLeftButton, kVkRightButton}},
       false,
       false,
       1,
       0},
      {"mouse wash with Ctrl",
       {kMouseBothButtons, 0, 1, 0},
       none,
       {{kVkLeftButton, kVkRightButton}, {}},
       false,
       false,
       0,
       0},
      {"a wash window is open: the lock still works",
       f12,
       {kF11, 0, 0, 0},
       {{kF12, kF11}, {}},
       true,
       false,
       0,
       1},
      {"a wash window is open, equal combinations", f12, f12, {{kF12}, {}}, true, false, 0, 1},
      {"the lock screen is shown", none, f12, {{kF12}, {}}, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    HotKeyProgram p;
    // The combinations are set directly rather than selected, so nothing is saved and no earlier
    // press is cleared.
    p.program().hotKeys.WashHotKey = c.wash;
    p.program().hotKeys.LockHotKey = c.lock;
    for (int key : c.keys.held) p.keyboard.HoldKey(key, true);
    for (int key : c.keys.pressed) p.keyboard.PressKey(key);
    p.washBusy = c.washBusy;
    p.lockActive = c.lockActive;
    p.Tick();
    EXPECT_EQ(c.washes, p.washes) << c.what;
    EXPECT_EQ(c.locks, p.locks) << c.what;
  }
}

TEST(HotKeyPollingTest, APressIsSeenByOneTickButHoldingFiresAgain) {
  HotKeyProgram p;
  p.program().hotKeys.WashHotKey = {kF12, 0, 0, 0};
  p.keyboard.PressKey(kF12);
  // The first tick uses up the press, so the second finds nothing and the count stays at 1.
  p.Tick();
  p.Tick();
  EXPECT_EQ(1, p.washes);

  // A press made with the wrong modifiers is cleared by the tick that rejected it.
  p.keyboard.HoldKey(kVkShift, true);
  p.keyboard.PressKey(kF12);
  p.Tick();
  p.keyboard.HoldKey(kVkShift, false);
  p.Tick();
  EXPECT_EQ(1, p.washes);

  // A held key stays down for both ticks, which adds two washes to the one counted before.
  p.keyboard.HoldKey(kF12, true);
  p.Tick();
  p.Tick();
  EXPECT_EQ(3, p.washes);
}

TEST(HotKeyPollingTest, ThePollingRunsWhileAWashOrLockCombinationIsSet) {
  HotKeyProgram p;
  FakeTimer timer;
  CreateKeysTimer(p.program(), timer);
  FillKeyLists(p.program(), true);
  SelectHotKey(p.program(), HotKeyKind::kWash, kF12Position);
  SelectHotKey(p.program(), HotKeyKind::kLock, 3);  // still running: left as it is
  // The lock combination is still set, so dropping the wash key changes no interval. Only the next
  // line, which clears the lock too, stops the timer.
  SelectHotKey(p.program(), HotKeyKind::kWash, 18);
  SelectHotKey(p.program(), HotKeyKind::kLock, 18);
  // A modifier alone makes a combination even with "[none]" as the key, so the polling starts
  // again at 50.
  SetHotKeyModifier(p.program(), HotKeyKind::kLock, Modifier::kCtrl, true);
  UpdatePolling(p.program(), true);  // the lock screen is shown
  UpdatePolling(p.program(), false);
  SetHotKeyModifier(p.program(), HotKeyKind::kAbort, Modifier::kAlt, true);  // no effect
  ReleaseKeysTimer(p.program());
  // After the 100 and 0 of the setup, each 50 and 0 pair is one start and stop: by selection, by
  // the modifier and the lock screen, and by the lock screen's end and the release.
  EXPECT_EQ((std::vector<int>{100, 0, 50, 0, 50, 0, 50, 0}), timer.intervals);
  EXPECT_EQ(nullptr, p.program().hotKeys.KeysTimer);
}

TEST(HotKeyPollingTest, SelectingAKeySavesItsPositionAndClearsItsPresses) {
  HotKeyProgram p;
  p.keyboard.PressKey(kF12);
  SelectHotKey(p.program(), HotKeyKind::kWash, kF12Position);
  EXPECT_EQ(kF12, p.program().hotKeys.WashHotKey.key);
  p.Tick();
  EXPECT_EQ(0, p.washes);  // the press came before the key was chosen

  SelectHotKey(p.program(), HotKeyKind::kAbort, 99);  // no such entry: "[none]"
  EXPECT_EQ(kNoKey, p.program().hotKeys.AbortHotKey.key);

  ProfileFiles& files = p.program().profileFiles;
  const std::string& file = p.program().values.SettingsFile;
  // The position 11 is stored, not the key code 123. The default of -9 is no valid position, so it
  // shows an entry that was never written.
  EXPECT_EQ(11, files.GetInt(file, "Options:Keys", "Wash_Key", -9));
  EXPECT_EQ(17, files.GetInt(file, "Options:Keys", "Abort_Key", -9));
  EXPECT_EQ(-9, files.GetInt(file, "Options:Keys", "Wash_Shift", -9));  // modifiers: at exit
}

TEST(HotKeyPollingTest, TheStatusShowsTheAbortCombination) {
  HotKeyProgram p;
  FakeTimer timer;
  CreateKeysTimer(p.program(), timer);
  // The settings must be in place before FillKeyLists, which reads them. Abort_Key holds a list
  // position, so 11 selects F12.
  p.keyboard.PutFile("C:\\Nimbra\\nimbra.ini",
                     "[Options:Keys]\r\nAbort_Key=11\r\nAbort_Shift=1\r\nAbort_Alt=1\r\n");
  const std::array<KeyListState, 3> lists = FillKeyLists(p.program(), true);
  EXPECT_EQ(11, lists[2].position);
  EXPECT_TRUE(lists[2].shift && lists[2].alt && !lists[2].ctrl);
  Status& status = p.program().reporter.GetStatus();
  status.SetStatus(StatusWorking);
  EXPECT_EQ("Working... Press [F12 + Shift + Alt] to stop", status.Text());

  // The status is set only once, above; its text has to follow each later change of the
  // combination. The brackets appear only when modifiers are named.
  SetHotKeyModifier(p.program(), HotKeyKind::kAbort, Modifier::kShift, false);
  SetHotKeyModifier(p.program(), HotKeyKind::kAbort, Modifier::kAlt, false);
  EXPECT_EQ("Working... Press F12 to stop", status.Text());
  // Entry 17 is "[none]" in the abort list, and without modifiers the hint disappears altogether.
  SelectHotKey(p.program(), HotKeyKind::kAbort, 17);
  EXPECT_EQ("Working...", status.Text());
}

}  // namespace
}  // namespace nimbra
