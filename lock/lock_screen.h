// The lock command and the lock screen's rules: the screensaver alternative, the window's design
// and translucency, the unlock check with its growing retry delay, the keys let through while the
// screen is locked, the accessibility shortcuts turned off meanwhile, and what follows the end of
// a lock screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/system.h"
#include "lock/lock_password.h"
#include "ui/window_design.h"

namespace nimbra {

class Program;
struct Settings;

inline constexpr int kErrScreensaver = -12;
inline constexpr int kErrWrongLockPassword = -13;

// The band across the top of the lock screen.
inline constexpr int kLockBandHeight = 111;
inline constexpr uint32_t kLockBandColour = 0x85695D;   // RGB(93, 105, 133)
inline constexpr uint32_t kLockFrameColour = 0xC0C0C0;  // RGB(192, 192, 192)

// The lock screen as designed, its band as wide as a 1024-pixel screen; the window widens the
// band to the screen it covers.
const ui::WindowDesign& LockScreenDesign();

// The constant alpha of a degree of transparency in percent: 255 − degree × 2.55, halves to even.
int LockAlphaOfDegree(int degree);
// The lock screen's alpha: 255 (opaque) unless transparency is on and the system has layered
// windows (Windows 2000 and later).
int LockScreenAlpha(const Settings& settings, int osMajorVersion);

// The screensaver of the user's desktop settings: the registry on the NT family, else (or when
// the registry names none) system.ini's [boot] section. Empty when none is set.
std::string ScreensaverPath(Program& program);
// The command line that runs a screensaver at once.
std::string ScreensaverCommand(const std::string& path);

// What the lock command needs from the windows.
struct LockScreens {
  // Shows the lock screen until the password `stored` checks is typed. The new stored form to
  // write when the password matched a form of an earlier version; empty otherwise.
  std::function<std::string(const StoredLockPassword& stored)> showLockScreen;
  // Opens the dialog that sets the lock password.
  std::function<void()> setPassword;
};

// The lock command. Nothing happens while a lock is already on. A lock asked for while a long
// operation runs locks at once (the operation waits for the unlock) and says so in the log.
// Otherwise the hot-key polling stops, the screensaver runs (when chosen and it starts) or the
// lock screen runs until the right password closes it, and the polling resumes. The stored
// password is read once, before anything locks: a settings file that cannot be read refuses the
// lock with a message, and with no password set the user is first offered to set one.
void LockComputer(Program& program, const LockScreens& screens);

// Wrong passwords in a row slow the next tries down: the first few are free, then each waits
// twice as long as the one before, up to a ceiling. No count of failures ever locks for good.
class UnlockThrottle {
 public:
  static constexpr int kFreeFailures = 3;
  static constexpr uint32_t kFirstDelay = 1000;  // milliseconds
  static constexpr uint32_t kLongestDelay = 30000;

  // The wait that follows `failures` wrong passwords in a row.
  static uint32_t DelayAfter(int failures);

  // A wrong password at `now` (a millisecond tick count that may wrap around).
  void Failed(uint32_t now);
  void Succeeded() { failures_ = 0; }
  // Milliseconds until the next try is taken; 0 when it is taken now.
  uint32_t WaitLeft(uint32_t now) const;
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
  uint32_t lastFailure_ = 0;
};

enum class UnlockResult { kUnlocked, kWrong, kWaiting };

// The answer to a checked try: a wrong password reports Err_A13 in a box owned by `window` and
// counts towards the retry delay. Nothing about either password reaches the log.
UnlockResult AnswerUnlockCheck(Program& program, UnlockThrottle& throttle, bool match,
                               intptr_t window);

// The lock screen's OK in one step: the typed text against the stored form read when the lock
// started (never the settings file again). A try made while the delay runs is not checked at all.
// `upgradedForm` receives the new stored form when an earlier version's form matched.
UnlockResult TryUnlock(Program& program, UnlockThrottle& throttle, const StoredLockPassword& stored,
                       const std::string& typed, intptr_t window, uint32_t iterations,
                       std::string* upgradedForm);

// A key as the lock's keyboard hook sees it.
struct LockedKey {
  int virtualKey = 0;
  bool keyUp = false;
  bool altDown = false;       // Alt is down (the system's own mark on the key)
  bool ctrlDown = false;      // Ctrl is down
  bool rightAltDown = false;  // the right Alt, AltGr where the keyboard has one, is down
  // The left Ctrl the system makes up for AltGr (it comes with the right Alt).
  bool altGrControl = false;
  // The foreground window is the lock screen's or its own message box.
  bool lockHasFocus = false;
};

// The keys a locked screen lets through: only what typing the password takes (characters, also
// with Shift or AltGr, Caps Lock, Backspace, Delete, the arrows, Home, End and Enter), and only
// while the lock screen has the focus. Everything else (the Windows keys, Alt, Ctrl, Escape, Tab,
// the function keys, other programs' hot keys) stops at the hook. The release of a modifier always
// passes, so that none stays held from before the lock.
bool KeyPassesWhileLocked(const LockedKey& key);

// Turns the keyboard shortcuts of the accessibility features off for its lifetime, and gives
// each feature back the flags it had. A feature whose flags cannot be read is left alone.
class AccessibilityShortcutsOff {
 public:
  explicit AccessibilityShortcutsOff(System& system);
  ~AccessibilityShortcutsOff();
  AccessibilityShortcutsOff(const AccessibilityShortcutsOff&) = delete;
  AccessibilityShortcutsOff& operator=(const AccessibilityShortcutsOff&) = delete;

 private:
  struct Saved {
    AccessibilityFeature feature;
    uint32_t flags;
  };
  System& system_;
  std::vector<Saved> changed_;
};

// How one lock screen's thread ended.
enum class LockScreenEnd {
  kUnlocked,    // the right password
  kShellEnded,  // the shell ended under it: a replacement must take over before it goes
  kEnded,       // anything else after it had shown (a quit message, its window gone)
  kNotShown,    // its window could not be made
};

enum class LockNextStep {
  kFinish,         // the lock is over
  kHandOver,       // a new lock screen, the old one staying until the new one is up
  kNewScreen,      // a new lock screen at once
  kReportFailure,  // none could be shown: the user is told the computer is not locked
};

// The lock screens made in a row that could not be shown before the user is told.
inline constexpr int kLockScreenTries = 3;

// Only the right password ends a lock: what follows a lock screen's end, given how many lock
// screens in a row could not be shown so far (this one included) and whether one is still up.
LockNextStep NextLockStep(LockScreenEnd end, int notShownInARow, bool screenStillUp);

}  // namespace nimbra
