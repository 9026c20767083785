// The lock command and the lock screen's rules: the screensaver alternative, the window's design
// and translucency, the unlock check with its growing retry delay, and the keys held back while
// the screen is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/window_design.h"

namespace nimbra {

class Blowfish;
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

// The lock command. Nothing happens while a long operation runs or a lock is already on;
// otherwise the hot-key polling stops, the screensaver runs (when chosen and it starts) or
// `showLockScreen` runs until the right password closes it, and the polling resumes.
void LockComputer(Program& program, const std::function<void()>& showLockScreen);

// True when `typed` equals `stored` exactly. The time taken depends on the typed text's length
// only: neither the stored password's length nor the position of a first difference shows.
bool PasswordsMatch(std::string_view typed, std::string_view stored);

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

// The lock screen's OK: the typed text against the stored lock password. A wrong one reports
// Err_A13 in a box owned by `window` and counts towards the retry delay; a try made while the
// delay runs is not checked at all. Nothing about either password reaches the log.
UnlockResult TryUnlock(Program& program, Blowfish& cipher, UnlockThrottle& throttle,
                       const std::string& typed, intptr_t window);

// Keys a locked screen keeps from the system: the Windows keys, and the switching and closing
// combinations Alt+Tab, Alt+Esc, Ctrl+Esc and Alt+F4.
bool KeyBlockedWhileLocked(int virtualKey, bool altDown, bool ctrlDown);

}  // namespace nimbra
