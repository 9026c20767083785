// Tests of the lock command and the lock screen's rules: the screensaver alternative, the alpha of
// a degree, the unlock check with its retry delay, and the keys held back while locked.
#include "lock/lock_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/file_io.h"
#include "app/hot_key_polling.h"
#include "app/program.h"
#include "lock/lock_password.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

using ::testing::HasSubstr;

constexpr uint32_t kRounds = 1000;

// Only remembers the interval it was given, so a test can see whether polling runs; an interval of
// 0 means that it is stopped. Nothing ever ticks.
class FakeTimer : public PollingTimer {
 public:
  void SetInterval(int milliseconds) override { interval = milliseconds; }
  int Interval() const override { return interval; }
  int interval = 0;
};

class LockTest : public test::MemoryTest {
 protected:
  // Members exist before the constructor body runs, so timer_ can be handed to CreateKeysTimer
  // here although it is declared after crypt_. The values describe an NT system of major version
  // 5; tests that need another system change them before locking.
  LockTest() : crypt_(sys()) {
    sys().CreateFolder("C:\\Nimbra");
    program().values.SettingsFile = "C:\\Nimbra\\nimbra.ini";
    program().values.IsNT = true;
    program().values.OsMajorVersion = 5;
    program().hotKeys.LockHotKey = HotKeyCombination{0x78, 0, 1, 0};
    CreateKeysTimer(program(), timer_);
  }

  Program& program() { return crypt_.program; }
  // Runs the lock command; the lock screen records what it saw while it was up and runs
  // `whileShown`, whose result it gives back as the stored form to write.
  void Lock() {
    LockScreens screens;
    screens.showLockScreen = [this](const StoredLockPassword& stored) {
      ++screensShown_;
      activeWhileShown_ = program().LockActive;
      pollingWhileShown_ = timer_.interval;
      shownWith_ = stored;
      return whileShown_ ? whileShown_(stored) : std::string();
    };
    screens.setPassword = [this] {
      ++dialogsShown_;
      if (!passwordFromDialog_.empty()) {
        ASSERT_TRUE(WriteLockPassword(program(), passwordFromDialog_, kRounds));
      }
    };
    LockComputer(program(), screens);
  }
  std::vector<std::string> Boxes() const { return crypt_.questions; }
  void SetPassword(const std::string& password) {
    ASSERT_TRUE(WriteLockPassword(program(), password, kRounds));
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : crypt_.log.Lines()) all += line + "\n";
    return all;
  }
  void PutSystemIni(const std::string& boot) {
    ASSERT_EQ(0, WriteWholeFile(sys(), "C:\\WINDOWS\\system.ini", "[boot]\r\n" + boot + "\r\n"));
  }
  void PutRegistryScreensaver(const std::string& path) {
    program().registry.WriteRegString(kHkeyCurrentUser, "Control Panel\\Desktop", "SCRNSAVE.EXE",
                                      path);
  }

  test::CryptProgram crypt_;
  FakeTimer timer_;
  int screensShown_ = 0;
  int dialogsShown_ = 0;
  std::string passwordFromDialog_;
  StoredLockPassword shownWith_;
  std::function<std::string(const StoredLockPassword&)> whileShown_;
  bool activeWhileShown_ = false;
  int pollingWhileShown_ = -1;
};

// The lock screen is up with the polling stopped, and both come back when it closes.
TEST_F(LockTest, LockScreenSuspendsThePollingWhileItShows) {
  SetPassword("pw");
  Lock();
  EXPECT_EQ(1, screensShown_);
  EXPECT_TRUE(activeWhileShown_);
  EXPECT_EQ(0, pollingWhileShown_);
  EXPECT_FALSE(program().LockActive);
  EXPECT_EQ(kPollingInterval, timer_.interval);
  EXPECT_TRUE(sys().StartedCommands().empty());
}

TEST_F(LockTest, NothingLocksWhileALockIsOn) {
  SetPassword("pw");
  program().LockActive = true;
  Lock();
  EXPECT_EQ(0, screensShown_);
  EXPECT_EQ(kFirstPollingInterval, timer_.interval);
}

// A lock asked for during a wash, wipe or encryption locks at once, and the log says so.
TEST_F(LockTest, LockDuringAnOperationLocksAtOnceAndSaysSo) {
  SetPassword("pw");
  Lock();
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("while an operation runs")));
  program().reporter.GetStatus().SetStatus(StatusWorking);
  Lock();
  EXPECT_EQ(2, screensShown_);
  EXPECT_THAT(Log(), HasSubstr("The computer is locked while an operation runs"));
}

// The stored form is read once, as the lock starts: the lock screen checks against what it was
// handed, so a settings file that can no longer be read during the lock opens nothing.
TEST_F(LockTest, PasswordIsReadOnceAndNeverDuringTheLock) {
  SetPassword("Geheim42");
  const struct {
    const char* typed;
    UnlockResult result;
  } tries[] = {{"", UnlockResult::kWrong}, {"Geheim42", UnlockResult::kUnlocked}};
  std::vector<UnlockResult> results;
  whileShown_ = [&](const StoredLockPassword& stored) {
    sys().LockFile(program().values.SettingsFile);
    UnlockThrottle throttle;
    for (const auto& t : tries) {
      results.push_back(TryUnlock(program(), throttle, stored, t.typed, 0, kRounds, nullptr));
    }
    sys().UnlockFile(program().values.SettingsFile);
    return std::string();
  };
  Lock();
  ASSERT_EQ(1, screensShown_);
  ASSERT_EQ(2u, results.size());
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(tries[i].result, results[i]) << i;
}

// A settings file that cannot be read as the lock starts refuses the lock, with a box and a log
// line, instead of locking on a password that reads as none.
TEST_F(LockTest, UnreadableSettingsFileRefusesTheLock) {
  SetPassword("pw");
  sys().LockFile(program().values.SettingsFile);
  Lock();
  EXPECT_EQ(0, screensShown_);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_THAT(Boxes()[0], HasSubstr("could not be read from the settings file"));
  EXPECT_THAT(Log(), HasSubstr("could not be read from the settings file"));
  EXPECT_FALSE(program().LockActive);
  EXPECT_EQ(kPollingInterval, timer_.interval);
}

// With no password set the lock first offers to set one: No locks as it is (an empty entry
// opens it), Yes opens the dialog and locks with what it stored, or not at all when it stored none.
TEST_F(LockTest, NoPasswordOffersToSetOneFirst) {
  const struct {
    const char* name;
    int answer;
    std::string fromDialog;
    int dialogs;
    int screens;
    bool lockedWithPassword;
  } cases[] = {
      {"declined", kIdNo, "", 0, 1, false},
      {"set in the dialog", kIdYes, "neu", 1, 1, true},
      {"dialog left without one", kIdYes, "", 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetPassword("");
    crypt_.questions.clear();
    crypt_.answers = {c.answer};
    passwordFromDialog_ = c.fromDialog;
    dialogsShown_ = screensShown_ = 0;
    shownWith_ = StoredLockPassword();
    Lock();
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_THAT(Boxes()[0], HasSubstr("Do you want to set a password now?"));
    EXPECT_EQ(c.dialogs, dialogsShown_);
    EXPECT_EQ(c.screens, screensShown_);
    EXPECT_EQ(c.lockedWithPassword, shownWith_.IsSet());
    EXPECT_FALSE(program().LockActive);
  }
  // With a password set nothing is asked.
  SetPassword("pw");
  crypt_.questions.clear();
  Lock();
  EXPECT_TRUE(Boxes().empty());
}

// An earlier version's stored form that opened the lock is replaced by its hash afterwards.
TEST_F(LockTest, EarlierStoredFormIsReplacedAtTheUnlock) {
  if (StorageKeyText() != "42DEAD7128146A9875D979CFD3164CC3") GTEST_SKIP() << "other key";
  program().profile.SelectProfile(program().values.SettingsFile, "General");
  program().profile.WriteText("LockPassw", "C4EBAF91C0D22BDD");  // "secret"
  whileShown_ = [&](const StoredLockPassword& stored) {
    UnlockThrottle throttle;
    std::string upgraded;
    EXPECT_EQ(UnlockResult::kUnlocked,
              TryUnlock(program(), throttle, stored, "secret", 0, kRounds, &upgraded));
    return upgraded;
  };
  Lock();
  StoredLockPassword stored;
  ASSERT_EQ(StoredFormRead::kRead, ReadStoredLockPassword(program(), &stored));
  EXPECT_TRUE(stored.IsHashed());
  EXPECT_TRUE(CheckLockPassword(stored, "secret", kRounds).match);
}

// Where the screensaver is looked for, and what runs: a screensaver that starts stands in for the
// lock screen; none found is logged as -12 (no box) and the lock screen shows.
TEST_F(LockTest, ScreensaverRunsInsteadOfTheLockScreenWhenOneIsSet) {
  const struct {
    const char* name;
    bool nt;
    std::string registry;
    std::string systemIni;
    std::string command;  // empty: none starts
  } cases[] = {
      {"registry on NT", true, "C:\\WINDOWS\\system32\\ssmyst.scr", "SCRNSAVE.EXE=C:\\x.scr",
       "\"C:\\WINDOWS\\system32\\ssmyst.scr\" /S"},
      {"system.ini when the registry names none", true, "", "SCRNSAVE.EXE=C:\\WINDOWS\\a b.scr",
       "\"C:\\WINDOWS\\a b.scr\" /S"},
      {"system.ini always on 9x", false, "C:\\reg.scr", "SCRNSAVE.EXE=C:\\WINDOWS\\ini.scr",
       "\"C:\\WINDOWS\\ini.scr\" /S"},
      {"none anywhere", true, "", "", ""},
  };
  SetPassword("pw");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    crypt_.log.Clear();
    sys().SetWindowsFolder("C:\\WINDOWS");
    program().settings.LockScreensaver = true;
    program().values.IsNT = c.nt;
    PutRegistryScreensaver(c.registry);
    PutSystemIni(c.systemIni);
    const size_t startedBefore = sys().StartedCommands().size();
    const int shownBefore = screensShown_;
    Lock();
    if (c.command.empty()) {
      EXPECT_EQ(startedBefore, sys().StartedCommands().size());
      EXPECT_EQ(shownBefore + 1, screensShown_);
      EXPECT_THAT(Log(), HasSubstr("#A12"));
      EXPECT_TRUE(sys().ShownMessages().empty());
      EXPECT_TRUE(crypt_.questions.empty());
    } else {
      ASSERT_EQ(startedBefore + 1, sys().StartedCommands().size());
      EXPECT_EQ(c.command, sys().StartedCommands().back());
      EXPECT_EQ(shownBefore, screensShown_);
      EXPECT_THAT(Log(), ::testing::Not(HasSubstr("#A12")));
    }
    EXPECT_FALSE(program().LockActive);
    EXPECT_EQ(kPollingInterval, timer_.interval);
  }
}

TEST(LockScreenAlpha, DegreeBecomesAlphaWithHalvesToEven) {
  const struct {
    int degree;
    int alpha;
  } cases[] = {{0, 255}, {10, 230}, {25, 191}, {30, 178}, {50, 128}, {99, 3}, {150, 3}, {-5, 255}};
  // The alpha is 255 * (100 - degree) / 100. A degree of 10 gives 229.5 and 30 gives 178.5; halves
  // go to the even neighbour, so they become 230 and 178. Degrees are held between 0 and 99, so
  // 150 gives the same 3 as 99 and the screen never becomes fully invisible.
  for (const auto& c : cases) EXPECT_EQ(c.alpha, LockAlphaOfDegree(c.degree)) << c.degree;
}

// The degree is stored as text: "05" means 5 and gives 242.25, rounded to 242. An empty text
// counts as 0 and so is opaque. Major version 4 and a switched-off setting give 255 whatever the
// degree.
TEST(LockScreenAlpha, OpaqueWithoutTransparencyOrBeforeWindows2000) {
  Settings settings;
  settings.LockTransparency = true;
  settings.LockAlpha = "05";
  EXPECT_EQ(242, LockScreenAlpha(settings, 5));
  EXPECT_EQ(255, LockScreenAlpha(settings, 4));
  settings.LockAlpha = "";
  EXPECT_EQ(255, LockScreenAlpha(settings, 6));
  settings.LockAlpha = "25";
  settings.LockTransparency = false;
  EXPECT_EQ(255, LockScreenAlpha(settings, 6));
}

TEST(UnlockThrottle, DelayGrowsAfterTheFreeTriesAndStopsAtTheCeiling) {
  const struct {
    int failures;
    uint32_t delay;
  } cases[] = {{0, 0},    {2, 0},     {3, 1000},  {4, 2000},
               {5, 4000}, {7, 16000}, {8, 30000}, {1000, 30000}};
  // The third failure costs 1000 ms and each further one doubles it: the seventh gives 16000, and
  // the eighth would give 32000 but is held at 30000. The row with 1000 failures makes sure that
  // the doubling can't overflow on the way to the ceiling.
  for (const auto& c : cases) EXPECT_EQ(c.delay, UnlockThrottle::DelayAfter(c.failures));
}

// The wait is measured from the last failure, across the wrap of the tick count.
TEST(UnlockThrottle, WaitRunsOutAndTheRightPasswordStartsAfresh) {
  UnlockThrottle throttle;
  // The start lies 256 ticks before the 32-bit count wraps. Adding 1000 gives 744, a smaller
  // number, but the unsigned difference is still 1000, so half of the 2000 ms wait for four
  // failures is left.
  const uint32_t start = 0xFFFFFF00u;
  for (int i = 0; i < 4; ++i) throttle.Failed(start);
  EXPECT_EQ(2000u, throttle.WaitLeft(start));
  EXPECT_EQ(1000u, throttle.WaitLeft(start + 1000));
  EXPECT_EQ(0u, throttle.WaitLeft(start + 2000));
  // Success clears the count, so the next failure is again the first and falls within the free
  // tries, without any wait.
  throttle.Succeeded();
  throttle.Failed(start);
  EXPECT_EQ(0u, throttle.WaitLeft(start));
}

// A wrong password shows one Err_A13 box and keeps the screen; the right one unlocks. Neither
// password reaches the log.
TEST_F(LockTest, WrongPasswordReportsAndRightOneUnlocks) {
  const StoredLockPassword stored(HashedLockPasswordForm("Geheim42", kRounds));
  UnlockThrottle throttle;
  EXPECT_EQ(UnlockResult::kWrong,
            TryUnlock(program(), throttle, stored, "geheim42", 0x77, kRounds, nullptr));
  ASSERT_EQ(1u, crypt_.questions.size());
  EXPECT_THAT(crypt_.questions[0], HasSubstr("The password you typed is invalid"));
  EXPECT_EQ(UnlockResult::kUnlocked,
            TryUnlock(program(), throttle, stored, "Geheim42", 0x77, kRounds, nullptr));
  EXPECT_EQ(1u, crypt_.questions.size());
  EXPECT_EQ(0, throttle.failures());
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("eheim")));
}

// Tries made while the delay runs are not checked: no box, no count, not even the right password.
TEST_F(LockTest, TriesDuringTheDelayAreNotChecked) {
  const StoredLockPassword stored(HashedLockPasswordForm("pw", kRounds));
  UnlockThrottle throttle;
  sys().SetTickCount(5000);
  for (int i = 0; i < UnlockThrottle::kFreeFailures; ++i) {
    EXPECT_EQ(UnlockResult::kWrong,
              TryUnlock(program(), throttle, stored, "no", 0, kRounds, nullptr));
  }
  EXPECT_EQ(UnlockResult::kWaiting,
            TryUnlock(program(), throttle, stored, "pw", 0, kRounds, nullptr));
  EXPECT_EQ(3u, crypt_.questions.size());
  sys().SetTickCount(5000 + UnlockThrottle::kFirstDelay);
  EXPECT_EQ(UnlockResult::kUnlocked,
            TryUnlock(program(), throttle, stored, "pw", 0, kRounds, nullptr));
}

// With no password stored an empty entry unlocks.
TEST_F(LockTest, EmptyEntryUnlocksWithoutAPassword) {
  UnlockThrottle throttle;
  EXPECT_EQ(UnlockResult::kUnlocked,
            TryUnlock(program(), throttle, StoredLockPassword(), "", 0, kRounds, nullptr));
}

// Only what typing the password takes passes, and only while the lock screen has the focus.
TEST(LockKeyboard, OnlyTheKeysOfTypingPassWhileTheLockHasTheFocus) {
  constexpr int kTab = 0x09, kEsc = 0x1B, kF4 = 0x73, kF9 = 0x78, kLeftWin = 0x5B, kA = 'A',
                kSeven = '7', kBack = 0x08, kEnter = 0x0D, kDelete = 0x2E, kLeft = 0x25,
                kHome = 0x24, kShift = 0x10, kLeftShift = 0xA0, kRightShift = 0xA1,
                kLeftCtrl = 0xA2, kLeftAlt = 0xA4, kRightAlt = 0xA5, kNumLock = 0x90,
                kSnapshot = 0x2C, kOemPlus = 0xBB, kNumpad5 = 0x65, kSpace = 0x20, kApps = 0x5D;
  // What each field says: key, up, alt, ctrl, right alt, AltGr's ctrl, lock focused.
  const struct {
    const char* name;
    LockedKey key;
    bool passes;
  } cases[] = {
      {"letter", {kA, false, false, false, false, false, true}, true},
      {"digit", {kSeven, false, false, false, false, false, true}, true},
      {"punctuation", {kOemPlus, false, false, false, false, false, true}, true},
      {"keypad digit", {kNumpad5, false, false, false, false, false, true}, true},
      {"space", {kSpace, false, false, false, false, false, true}, true},
      {"shift", {kLeftShift, false, false, false, false, false, true}, true},
      {"right shift", {kRightShift, false, false, false, false, false, true}, true},
      {"editing keys", {kBack, false, false, false, false, false, true}, true},
      {"delete", {kDelete, false, false, false, false, false, true}, true},
      {"arrow", {kLeft, false, false, false, false, false, true}, true},
      {"home", {kHome, false, false, false, false, false, true}, true},
      {"enter", {kEnter, false, false, false, false, false, true}, true},
      {"AltGr's ctrl", {kLeftCtrl, false, false, false, false, true, true}, true},
      {"AltGr", {kRightAlt, false, false, true, false, false, true}, true},
      {"AltGr character", {'Q', false, true, true, true, false, true}, true},
      {"letter without the focus", {kA, false, false, false, false, false, false}, false},
      {"enter without the focus", {kEnter, false, false, false, false, false, false}, false},
      {"windows key", {kLeftWin, false, false, false, false, false, true}, false},
      {"windows key up", {kLeftWin, true, false, false, false, false, true}, false},
      {"menu key", {kApps, false, false, false, false, false, true}, false},
      {"left alt", {kLeftAlt, false, false, false, false, false, true}, false},
      {"left ctrl", {kLeftCtrl, false, false, false, false, false, true}, false},
      {"alt+tab", {kTab, false, true, false, false, false, true}, false},
      {"tab", {kTab, false, false, false, false, false, true}, false},
      {"escape", {kEsc, false, false, false, false, false, true}, false},
      {"alt+F4", {kF4, false, true, false, false, false, true}, false},
      {"a hot key", {kF9, false, false, true, false, false, true}, false},
      {"ctrl+letter", {kA, false, false, true, false, false, true}, false},
      {"alt+letter", {kA, false, true, false, false, false, true}, false},
      {"num lock", {kNumLock, false, false, false, false, false, true}, false},
      {"print screen", {kSnapshot, false, true, false, false, false, true}, false},
      {"shift up elsewhere", {kShift, true, false, false, false, false, false}, true},
      {"alt up elsewhere", {kLeftAlt, true, false, false, false, false, false}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.passes, KeyPassesWhileLocked(c.key)) << c.name;
}

class AccessibilityTest : public test::SystemTest {
 protected:
  void TearDown() override {
    for (const auto& [feature, flags] : original_) sys().SetAccessibilityFlags(feature, flags);
    SystemTest::TearDown();
  }
  // The flags of every feature, kept to be put back after the test.
  std::vector<uint32_t> AllFlags(bool keep) {
    std::vector<uint32_t> all;
    for (const AccessibilityFeature feature : kAccessibilityFeatures) {
      uint32_t flags = 0;
      if (!sys().GetAccessibilityFlags(feature, &flags)) flags = kMissing;
      if (keep && flags != kMissing) original_.emplace_back(feature, flags);
      all.push_back(flags);
    }
    return all;
  }
  static constexpr uint32_t kMissing = 0xFFFFFFFFu;
  std::vector<std::pair<AccessibilityFeature, uint32_t>> original_;
};

// Each feature's shortcut is off while the lock is up, its other flags kept; afterwards each has
// exactly the flags it had. A feature without its shortcut on is left alone.
TEST_F(AccessibilityTest, ShortcutsAreOffDuringTheLockAndRestoredAfter) {
  AllFlags(true);
  // Every shortcut on but sticky keys', where the system lets them be set.
  std::vector<bool> settable;
  for (const AccessibilityFeature feature : kAccessibilityFeatures) {
    uint32_t flags = 0;
    const bool on = feature != AccessibilityFeature::kStickyKeys;
    settable.push_back(
        sys().GetAccessibilityFlags(feature, &flags) &&
        sys().SetAccessibilityFlags(feature, on ? flags | kAccessibilityHotKeyActive
                                                : flags & ~kAccessibilityHotKeyActive));
  }
  const std::vector<uint32_t> before = AllFlags(false);
  bool anyOn = false;
  for (size_t i = 0; i < before.size(); ++i) {
    anyOn = anyOn || (settable[i] && (before[i] & kAccessibilityHotKeyActive) != 0);
  }
  if (!anyOn) GTEST_SKIP() << "the system lets no accessibility shortcut be set";
  {
    const AccessibilityShortcutsOff off(sys());
    const std::vector<uint32_t> during = AllFlags(false);
    for (size_t i = 0; i < before.size(); ++i) {
      if (!settable[i]) continue;
      EXPECT_EQ(before[i] & ~kAccessibilityHotKeyActive, during[i]) << i;
    }
  }
  EXPECT_EQ(before, AllFlags(false));
}

// Only the right password ends a lock; any other end brings a new lock screen, and when none can
// be shown at all the user is told instead of being left to believe the computer locked.
TEST(LockScreenEnds, OnlyTheRightPasswordEndsTheLock) {
  const struct {
    LockScreenEnd end;
    int notShownInARow;
    bool screenStillUp;
    LockNextStep step;
  } cases[] = {
      {LockScreenEnd::kUnlocked, 0, false, LockNextStep::kFinish},
      {LockScreenEnd::kShellEnded, 0, true, LockNextStep::kHandOver},
      {LockScreenEnd::kEnded, 0, false, LockNextStep::kNewScreen},
      {LockScreenEnd::kNotShown, 1, false, LockNextStep::kNewScreen},
      {LockScreenEnd::kNotShown, kLockScreenTries - 1, false, LockNextStep::kNewScreen},
      {LockScreenEnd::kNotShown, kLockScreenTries, false, LockNextStep::kReportFailure},
      {LockScreenEnd::kNotShown, 100, true, LockNextStep::kNewScreen},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.step, NextLockStep(c.end, c.notShownInARow, c.screenStillUp))
        << static_cast<int>(c.end) << " " << c.notShownInARow;
  }
}

}  // namespace
}  // namespace nimbra
