// The lock command and the lock screen's rules.
#include "lock/lock_screen.h"

#include <algorithm>

#include "app/hot_key_polling.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "lock/lock_password.h"
#include "protect/password_bytes.h"

namespace nimbra {
namespace {

// Locks the computer behind a screensaver or a lock screen, and decides when a typed password
// opens it again. LockComputer sets LockActive, runs the configured screensaver or else calls the
// lock screen callback, and clears the flag when that returns. TryUnlock asks UnlockThrottle
// whether a try is due, compares the typed text with the stored password and records the outcome.
// The remaining functions supply the screen's layout, its opacity and the keys it holds back.
constexpr int kShowNormal = 1;
constexpr uint32_t kNormalPriority = 0x20;
constexpr uint32_t kNoTimeLimit = 0xFFFFFFFFu;
constexpr int kScreensaverMaxLength = 260;

constexpr int kVkTab = 0x09;
constexpr int kVkEscape = 0x1B;
constexpr int kVkF4 = 0x73;
constexpr int kVkLeftWindows = 0x5B;
constexpr int kVkRightWindows = 0x5C;

ui::WindowDesign MakeLockScreenDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 1024;
  constexpr int kTextLeft = 80;
  const std::string white = "\nForeColor=16777215\nBackColor=" + std::to_string(kLockBandColour);
  ui::WindowDesign design;
  design.name = "frmLock";
  design.width = kWidth;
  design.height = 768;
  auto& c = design.controls;
  c.push_back(
      DialogControl("picLock", -1, DesignKind::kPictureBox, {0, 0, kWidth, kLockBandHeight}));
  // Everything added through this helper becomes a child of picLock, which therefore has to be in
  // the list under that name.
  auto inBand = [&c](ui::ControlDesign control) {
    control.parent = "picLock";
    c.push_back(std::move(control));
  };
  inBand(DialogControl("imgLock", -1, DesignKind::kPicture, {24, 26, 30, 20},
                       "Picture=NAV10\nMaskColor=255"));
  inBand(DialogControl(
      "lblLock", 0, DesignKind::kLabel, {kTextLeft, 14, 700, 34},
      "Caption=The computer is locked.\nFont=Tahoma;20.25\nBorder=0\nTextAlign=0" + white));
  inBand(DialogControl(
      "lblLock", 1, DesignKind::kLabel, {kTextLeft, 52, 700, 16},
      "Caption=To unlock it type your password in this field and press enter:\nBorder=0"
      "\nTextAlign=0" +
          white));
  inBand(DialogControl("txtPassw", -1, DesignKind::kTextBox, {kTextLeft, 74, 280, 22},
                       "PasswordChar=*"));
  // The text box ends at 80 + 280 = 360, so this button starts 8 further on, and it sits 1 higher
  // because it is 2 taller.
  inBand(DialogControl("fbOK", -1, DesignKind::kFlatButton, {kTextLeft + 288, 73, 60, 24},
                       "Caption=OK\nDefaultOK=-1"));
  return design;
}

// The integer rounding of the Windows functions: halves go to the even neighbour.
int RoundHalfToEven(int hundredths) {
  // Works for values of 0 and above, which is what LockAlphaOfDegree passes: 22950 is 229 and a
  // half and goes to 230, 17850 is 178 and a half and stays at 178.
  const int whole = hundredths / 100;
  const int rest = hundredths % 100;
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) return whole + 1;
  return whole;
}

}  // namespace

const ui::WindowDesign& LockScreenDesign() {
  static const ui::WindowDesign design = MakeLockScreenDesign();
  return design;
}

int LockAlphaOfDegree(int degree) {
  // Clamping to 99 keeps the window from becoming fully transparent: degree 99 leaves 25500 -
  // 25245 = 255 hundredths, rounded to alpha 3. Degree 0 gives 255, fully opaque.
  degree = std::clamp(degree, 0, 99);
  return RoundHalfToEven(25500 - 255 * degree);
}

int LockScreenAlpha(const Settings& settings, int osMajorVersion) {
  // Windows up to major version 4 has no layered windows, so the screen stays opaque there
  // whatever the setting says.
  if (osMajorVersion <= 4 || !settings.LockTransparency) return 255;
  return LockAlphaOfDegree(static_cast<int>(LeadingInteger(settings.LockAlpha)));
}

std::string ScreensaverPath(Program& program) {
  std::string path;
  if (program.values.IsNT) {
    path = program.registry.ReadRegString(kHkeyCurrentUser, "Control Panel\\Desktop",
                                          "SCRNSAVE.EXE", kScreensaverMaxLength);
  }
  // Reached without a registry read on systems that are not NT, and on NT when the registry names
  // no screensaver. The result can still be empty, which LockComputer treats as having none.
  if (path.empty()) {
    program.profile.SelectProfile(program.system.WindowsFolder() + "\\system.ini", "boot");
    path = program.profile.ReadText("SCRNSAVE.EXE", "", kScreensaverMaxLength);
  }
  return path;
}

// The quotes keep a path with spaces together as one program name; "/S" tells a Windows
// screensaver to start at once.
std::string ScreensaverCommand(const std::string& path) { return "\"" + path + "\" /S"; }

void LockComputer(Program& program, const std::function<void()>& showLockScreen) {
  // A second lock command is ignored while one is running, as is one given while the program is
  // working. The flag is set before the wait below, so it covers the whole time the screensaver or
  // lock screen is up.
  if (program.LockActive || program.reporter.GetStatus().State() == StatusWorking) return;
  program.LockActive = true;
  UpdatePolling(program, true);
  bool screensaverRan = false;
  if (program.settings.LockScreensaver) {
    const std::string path = ScreensaverPath(program);
    // An empty path stops here without starting anything. Otherwise the call waits without a time
    // limit, and only whether the program started decides if the lock screen is still needed.
    screensaverRan = !path.empty() && program.system
                                          .RunAndWait(ScreensaverCommand(path), ParentFolder(path),
                                                      kNoTimeLimit, kShowNormal, kNormalPriority)
                                          .started;
    // The lock screen stands in for a screensaver that would not start: the log says why.
    if (!screensaverRan) program.reporter.ReportError(kErrScreensaver, {}, {}, true);
  }
  if (!screensaverRan && showLockScreen) showLockScreen();
  program.LockActive = false;
  UpdatePolling(program, false);
}

bool PasswordsMatch(std::string_view typed, std::string_view stored) {
  // Every typed character is compared, against the stored text repeated, and the differences
  // only gathered: the loop never ends early and never runs longer for a longer stored text.
  volatile unsigned difference = typed.size() == stored.size() ? 0u : 1u;
  // The starting value already records unequal lengths. That matters for typed "abab" against
  // stored "ab": the repeated text matches at every position, and only the length makes the result
  // false.
  for (size_t i = 0; i < typed.size(); ++i) {
    const unsigned char expected =
        stored.empty() ? 0 : static_cast<unsigned char>(stored[i % stored.size()]);
    difference = difference | (static_cast<unsigned char>(typed[i]) ^ expected);
  }
  return difference == 0;
}

uint32_t UnlockThrottle::DelayAfter(int failures) {
  if (failures < kFreeFailures) return 0;
  uint32_t delay = kFirstDelay;
  // The first failure that is not free costs kFirstDelay and each further one doubles it until the
  // longest delay is reached; two failures later it is four times the first, if the limit allows.
  for (int i = kFreeFailures; i < failures && delay < kLongestDelay; ++i) delay *= 2;
  return std::min(delay, kLongestDelay);
}

void UnlockThrottle::Failed(uint32_t now) {
  // The count stops at 1000, so it cannot overflow however long the screen stays up.
  if (failures_ < 1000) ++failures_;
  lastFailure_ = now;
}

uint32_t UnlockThrottle::WaitLeft(uint32_t now) const {
  const uint32_t delay = DelayAfter(failures_);
  // Unsigned subtraction stays right when the tick counter wraps: a failure at 4294967196 and a
  // call at 100 are 200 ticks apart. Before any failure the delay is 0, so nothing is left to
  // wait.
  const uint32_t passed = now - lastFailure_;
  return passed >= delay ? 0 : delay - passed;
}

UnlockResult TryUnlock(Program& program, Blowfish& cipher, UnlockThrottle& throttle,
                       const std::string& typed, intptr_t window) {
  // A try made too early neither reads the password nor counts as a failure, so it does not
  // lengthen the wait.
  if (throttle.WaitLeft(program.system.TickCount()) > 0) return UnlockResult::kWaiting;
  std::string stored = ReadLockPassword(program, cipher);
  const bool match = PasswordsMatch(typed, stored);
  WipeSecret(stored);
  if (match) {
    throttle.Succeeded();
    return UnlockResult::kUnlocked;
  }
  program.reporter.ReportError(kErrWrongLockPassword, {}, {}, false, window);
  // The delay runs from when the box was answered, so that it is felt at the next try.
  throttle.Failed(program.system.TickCount());
  return UnlockResult::kWrong;
}

bool KeyBlockedWhileLocked(int virtualKey, bool altDown, bool ctrlDown) {
  switch (virtualKey) {
    case kVkLeftWindows:
    case kVkRightWindows:
      return true;
    case kVkTab:
    case kVkF4:
      // Tab and F4 are held back only together with Alt, as they then switch or close windows;
      // alone they still reach the screen. Escape is also blocked with Ctrl, which would open the
      // Start menu.
      return altDown;
    case kVkEscape:
      return altDown || ctrlDown;
    default:
      return false;
  }
}

}  // namespace nimbra
