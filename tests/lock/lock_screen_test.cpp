// Tests of the lock command and the lock screen's rules: the screensaver alternative, the alpha of
// a degree, the unlock check with its retry delay, and the keys held back while locked.
#include "lock/lock_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/hot_key_polling.h"
#include "app/program.h"
#include "lock/lock_password.h"
#include "protect/blowfish.h"
#include "tests/backend.h"
#include "tests/protect/crypt_fixture.h"

namespace nimbra {
namespace {

using ::testing::HasSubstr;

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
  // Runs the lock command; the lock screen records what it saw while it was up.
  void Lock() {
    // The callback takes the place of the modal lock screen. It has to take its snapshot inside
    // the call, because LockComputer resets both the flag and the timer before it returns.
    LockComputer(program(), [this] {
      ++screensShown_;
      activeWhileShown_ = program().LockActive;
      pollingWhileShown_ = timer_.interval;
    });
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : crypt_.log.Lines()) all += line + "\n";
    return all;
  }
  // An empty argument leaves a [boot] section without a screensaver entry, which is the case of
  // none being set.
  void PutSystemIni(const std::string& boot) {
    ASSERT_EQ(0, WriteWholeFile(sys(), "C:\\WINDOWS\\system.ini", "[boot]\r\n" + boot + "\r\n"));
  }
  void PutRegistryScreensaver(const std::string& path) {
    program().registry.WriteRegString(kHkeyCurrentUser, "Control Panel\\Desktop", "SCRNSAVE.EXE",
                                      path);
  }

  test::CryptProgram crypt_;
  FakeTimer timer_;
  Blowfish cipher_;
  int screensShown_ = 0;
  bool activeWhileShown_ = false;
  // Starts at -1, so that a screen that never showed can't be mistaken for one that saw the
  // polling stopped at 0.
  int pollingWhileShown_ = -1;
};

// The lock screen is up with the polling stopped, and both come back when it closes.
TEST_F(LockTest, LockScreenSuspendsThePollingWhileItShows) {
  // The flag is set and the timer stopped while the screen is up. Afterwards the timer runs at the
  // regular interval and not at the first one it had before the lock.
  Lock();
  EXPECT_EQ(1, screensShown_);
  EXPECT_TRUE(activeWhileShown_);
  EXPECT_EQ(0, pollingWhileShown_);
  EXPECT_FALSE(program().LockActive);
  EXPECT_EQ(kPollingInterval, timer_.interval);
  EXPECT_TRUE(sys().StartedCommands().empty());
}

TEST_F(LockTest, NothingLocksWhileAnOperationRunsOrALockIsOn) {
  // Each call has one reason to be refused. The status is set back to ready before the flag is
  // raised, so the second refusal rests on the flag alone.
  program().reporter.GetStatus().SetStatus(StatusWorking);
  Lock();
  program().reporter.GetStatus().SetStatus(StatusReady);
  program().LockActive = true;
  Lock();
  EXPECT_EQ(0, screensShown_);
  // The timer still has its very first interval, which shows that a refused lock returns before it
  // stops or restarts the polling.
  EXPECT_EQ(kFirstPollingInterval, timer_.interval);
}

// Where the screensaver is looked for, and what runs: a screensaver that starts stands in for the
// lock screen; none found is logged as -12 (no box) and the lock screen shows.
TEST_F(LockTest, ScreensaverRunsInsteadOfTheLockScreenWhenOneIsSet) {
  // The NT rows take the registry value first and turn to system.ini when it is empty. The 9x row
  // has both filled in and must use system.ini, ignoring the registry.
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each row, so that #A12 can only come from the lock made in this row.
    crypt_.log.Clear();
    sys().SetWindowsFolder("C:\\WINDOWS");
    program().settings.LockScreensaver = true;
    program().values.IsNT = c.nt;
    PutRegistryScreensaver(c.registry);
    PutSystemIni(c.systemIni);
    // Started commands and shown screens add up over the rows, so each row compares with the
    // counts from just before its own lock.
    const size_t startedBefore = sys().StartedCommands().size();
    const int shownBefore = screensShown_;
    Lock();
    // Without a screensaver the user must still get a locked computer, so the lock screen shows.
    // The failure goes to the log only, because a message box would hold up the lock.
    if (c.command.empty()) {
      EXPECT_EQ(startedBefore, sys().StartedCommands().size());
      EXPECT_EQ(shownBefore + 1, screensShown_);
      EXPECT_THAT(Log(), HasSubstr("#A12"));
      EXPECT_TRUE(sys().ShownMessages().empty());
      EXPECT_TRUE(crypt_.questions.empty());
    } else {
      ASSERT_EQ(startedBefore + 1, sys().StartedCommands().size());
      // The path is put in quotes, so a file name with a blank such as "a b.scr" stays one
      // argument, with /S after it.
      EXPECT_EQ(c.command, sys().StartedCommands().back());
      EXPECT_EQ(shownBefore, screensShown_);
      EXPECT_THAT(Log(), ::testing::Not(HasSubstr("#A12")));
    }
    // Both ways out must leave the flag cleared and the polling running. A flag left on would make
    // the next lock command do nothing.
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

// Length counts as well as content: a shorter or longer text that agrees as far as it goes must
// not match. "abcabc" against "abc" would catch a comparison that starts the stored text over when
// it runs out.
TEST(LockPasswordCompare, MatchesOnlyTheExactText) {
  const struct {
    const char* typed;
    const char* stored;
    bool match;
  } cases[] = {
      {"", "", true},
      {"secret", "secret", true},
      {"Secret", "secret", false},
      {"secre", "secret", false},
      {"secrets", "secret", false},
      {"", "secret", false},
      {"x", "", false},
      {"abcabc", "abc", false},
      {"ab\xC3\xA4", "ab\xC3\xA4", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.match, PasswordsMatch(c.typed, c.stored)) << c.typed << " / " << c.stored;
  }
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
  ASSERT_TRUE(WriteLockPassword(program(), cipher_, "Geheim42"));
  UnlockThrottle throttle;
  // The typed text differs from the stored one only in the case of its first letter, which is
  // enough to be refused.
  EXPECT_EQ(UnlockResult::kWrong, TryUnlock(program(), cipher_, throttle, "geheim42", 0x77));
  ASSERT_EQ(1u, crypt_.questions.size());
  EXPECT_THAT(crypt_.questions[0], HasSubstr("The password you typed is invalid"));
  EXPECT_EQ(UnlockResult::kUnlocked, TryUnlock(program(), cipher_, throttle, "Geheim42", 0x77));
  // The count of boxes is still one, so unlocking adds none, and the failure counter is back at 0.
  EXPECT_EQ(1u, crypt_.questions.size());
  EXPECT_EQ(0, throttle.failures());
  // "eheim" is common to the wrong and the right spelling, so one search covers both.
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("eheim")));
}

// Tries made while the delay runs are not checked: no box, no count, not even the right password.
TEST_F(LockTest, TriesDuringTheDelayAreNotChecked) {
  ASSERT_TRUE(WriteLockPassword(program(), cipher_, "pw"));
  UnlockThrottle throttle;
  // A fixed tick count makes the tries happen at the same moment, so the delay is known exactly.
  sys().SetTickCount(5000);
  for (int i = 0; i < UnlockThrottle::kFreeFailures; ++i) {
    EXPECT_EQ(UnlockResult::kWrong, TryUnlock(program(), cipher_, throttle, "no", 0));
  }
  EXPECT_EQ(UnlockResult::kWaiting, TryUnlock(program(), cipher_, throttle, "pw", 0));
  // Three boxes stand for the three checked tries. The fourth one, made while waiting, added none.
  EXPECT_EQ(3u, crypt_.questions.size());
  // The delay after the last free failure has run out at exactly this tick, so the right password
  // is checked again and accepted.
  sys().SetTickCount(5000 + UnlockThrottle::kFirstDelay);
  EXPECT_EQ(UnlockResult::kUnlocked, TryUnlock(program(), cipher_, throttle, "pw", 0));
}

// With no password stored an empty entry unlocks.
TEST_F(LockTest, EmptyEntryUnlocksWithoutAPassword) {
  UnlockThrottle throttle;
  // A missing password reads as an empty text, and an empty entry matches that, so no special case
  // is needed for a lock without a password.
  EXPECT_EQ(UnlockResult::kUnlocked, TryUnlock(program(), cipher_, throttle, "", 0));
}

// Tab and F4 are held back only with Alt, Esc with either Alt or Ctrl, and the Windows keys in
// either state shown. The same keys pass without their modifier, since they are needed for typing
// and moving about. Delete with Ctrl and Alt is not reported as blocked.
TEST(LockKeyboard, SwitchingClosingAndWindowsKeysAreHeldBack) {
  constexpr int kTab = 0x09, kEsc = 0x1B, kF4 = 0x73, kLeftWin = 0x5B, kRightWin = 0x5C, kA = 0x41,
                kDelete = 0x2E;
  const struct {
    int key;
    bool alt;
    bool ctrl;
    bool blocked;
  } cases[] = {
      {kTab, true, false, true},  {kTab, false, false, false},    {kEsc, true, false, true},
      {kEsc, false, true, true},  {kEsc, false, false, false},    {kF4, true, false, true},
      {kF4, false, false, false}, {kLeftWin, false, false, true}, {kRightWin, false, true, true},
      {kA, true, true, false},    {kDelete, true, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.blocked, KeyBlockedWhileLocked(c.key, c.alt, c.ctrl))
        << c.key << " alt " << c.alt << " ctrl " << c.ctrl;
  }
}

}  // namespace
}  // namespace nimbra
