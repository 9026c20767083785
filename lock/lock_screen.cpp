// The lock command and the lock screen's rules.
#include "lock/lock_screen.h"

#include <algorithm>

#include "app/hot_key_polling.h"
#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/result_codes.h"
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

constexpr int kVkBack = 0x08;
constexpr int kVkReturn = 0x0D;
constexpr int kVkCapital = 0x14;
constexpr int kVkSpace = 0x20;
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkLeft = 0x25;
constexpr int kVkDown = 0x28;
constexpr int kVkDelete = 0x2E;
constexpr int kVkNumpad0 = 0x60;
constexpr int kVkDivide = 0x6F;
constexpr int kVkLeftShift = 0xA0;
constexpr int kVkRightShift = 0xA1;
constexpr int kVkLeftControl = 0xA2;
constexpr int kVkRightMenu = 0xA5;
constexpr int kVkOem1 = 0xBA;  // to VK_OEM_3 (0xC0): the punctuation keys
constexpr int kVkOem3 = 0xC0;
constexpr int kVkOem4 = 0xDB;  // to VK_OEM_8 (0xDF)
constexpr int kVkOem8 = 0xDF;
constexpr int kVkOem102 = 0xE2;
constexpr int kVkPacket = 0xE7;  // a character sent as such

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

// The stored password as the lock starts; false (the user told) when the settings file cannot
// be read, since no lock may stand on a password that reads as none.
bool ReadPasswordForLock(Program& program, StoredLockPassword* stored) {
  if (ReadStoredLockPassword(program, stored) == StoredFormRead::kRead) return true;
  const std::string& text = program.strings.Text("Lock_Unreadable");
  program.reporter.AddLogLine(text);
  program.reporter.ShowMessage(text, kMbIconError);
  return false;
}

void LockWithScreen(Program& program, const LockScreens& screens) {
  StoredLockPassword stored;
  if (!ReadPasswordForLock(program, &stored)) return;
  if (!stored.IsSet() && program.reporter.ShowMessage(program.strings.Text("Lock_No_Password"),
                                                      kMbYesNo | kMbIconQuestion) == kIdYes) {
    if (screens.setPassword) screens.setPassword();
    // Left without a password, the dialog was the user's way back.
    if (!ReadPasswordForLock(program, &stored) || !stored.IsSet()) return;
  }
  if (!screens.showLockScreen) return;
  const std::string upgraded = screens.showLockScreen(stored);
  if (!upgraded.empty()) WriteStoredLockPassword(program, upgraded);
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

void LockComputer(Program& program, const LockScreens& screens) {
  if (program.LockActive) return;
  // The lock has a thread of its own: an operation that asked for it only waits for the unlock.
  if (program.reporter.GetStatus().State() == StatusWorking) {
    program.reporter.AddLogLine(program.strings.Text("Lock_While_Busy"));
  }
  program.LockActive = true;
  UpdatePolling(program, true);
  bool screensaverRan = false;
  if (program.settings.LockScreensaver) {
    const std::string path = ScreensaverPath(program);
    screensaverRan = !path.empty() && program.system
                                          .RunAndWait(ScreensaverCommand(path), ParentFolder(path),
                                                      kNoTimeLimit, kShowNormal, kNormalPriority)
                                          .started;
    // The lock screen stands in for a screensaver that would not start: the log says why.
    if (!screensaverRan) program.reporter.ReportError(kErrScreensaver, {}, {}, true);
  }
  if (!screensaverRan) LockWithScreen(program, screens);
  program.LockActive = false;
  UpdatePolling(program, false);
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

UnlockResult AnswerUnlockCheck(Program& program, UnlockThrottle& throttle, bool match,
                               intptr_t window) {
  if (match) {
    throttle.Succeeded();
    return UnlockResult::kUnlocked;
  }
  program.reporter.ReportError(kErrWrongLockPassword, {}, {}, false, window);
  // The delay runs from when the box was answered, so that it is felt at the next try.
  throttle.Failed(program.system.TickCount());
  return UnlockResult::kWrong;
}

UnlockResult TryUnlock(Program& program, UnlockThrottle& throttle, const StoredLockPassword& stored,
                       const std::string& typed, intptr_t window, uint32_t iterations,
                       std::string* upgradedForm) {
  if (throttle.WaitLeft(program.system.TickCount()) > 0) return UnlockResult::kWaiting;
  std::string bytes;
  LockPasswordCheck check;
  if (PasswordBytes(program.system, typed, &bytes)) {
    check = CheckLockPassword(stored, bytes, iterations);
  }
  WipeSecret(bytes);
  if (check.match && upgradedForm != nullptr) *upgradedForm = check.upgradedForm;
  return AnswerUnlockCheck(program, throttle, check.match, window);
}

bool KeyPassesWhileLocked(const LockedKey& key) {
  const int vk = key.virtualKey;
  const bool modifier = vk == kVkShift || vk == kVkControl || vk == kVkMenu ||
                        (vk >= kVkLeftShift && vk <= kVkRightMenu);
  if (modifier && key.keyUp) return true;
  if (!key.lockHasFocus) return false;
  // Shift and Caps Lock change characters; AltGr is the right Alt with the Ctrl made up for it.
  if (vk == kVkShift || vk == kVkLeftShift || vk == kVkRightShift || vk == kVkCapital ||
      vk == kVkRightMenu) {
    return true;
  }
  if (vk == kVkLeftControl && key.altGrControl) return true;
  const bool typing = vk == kVkBack || vk == kVkReturn || vk == kVkSpace || vk == kVkEnd ||
                      vk == kVkHome || (vk >= kVkLeft && vk <= kVkDown) || vk == kVkDelete ||
                      (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
                      (vk >= kVkNumpad0 && vk <= kVkDivide) || (vk >= kVkOem1 && vk <= kVkOem3) ||
                      (vk >= kVkOem4 && vk <= kVkOem8) || vk == kVkOem102 || vk == kVkPacket;
  if (!typing) return false;
  // The left Alt or Ctrl makes a key a command; AltGr (the right Alt) makes a character.
  return (!key.altDown && !key.ctrlDown) || key.rightAltDown;
}

AccessibilityShortcutsOff::AccessibilityShortcutsOff(System& system) : system_(system) {
  for (const AccessibilityFeature feature : kAccessibilityFeatures) {
    uint32_t flags = 0;
    if (!system_.GetAccessibilityFlags(feature, &flags)) continue;
    if ((flags & kAccessibilityHotKeyActive) == 0) continue;
    if (system_.SetAccessibilityFlags(feature, flags & ~kAccessibilityHotKeyActive)) {
      changed_.push_back({feature, flags});
    }
  }
}

AccessibilityShortcutsOff::~AccessibilityShortcutsOff() {
  for (const Saved& saved : changed_) system_.SetAccessibilityFlags(saved.feature, saved.flags);
}

LockNextStep NextLockStep(LockScreenEnd end, int notShownInARow, bool screenStillUp) {
  switch (end) {
    case LockScreenEnd::kUnlocked:
      return LockNextStep::kFinish;
    case LockScreenEnd::kShellEnded:
      return LockNextStep::kHandOver;
    case LockScreenEnd::kEnded:
      return LockNextStep::kNewScreen;
    case LockScreenEnd::kNotShown:
      // While one still covers the screen the tries go on; with none up the user must know.
      if (screenStillUp || notShownInARow < kLockScreenTries) return LockNextStep::kNewScreen;
      return LockNextStep::kReportFailure;
  }
  return LockNextStep::kNewScreen;
}

}  // namespace nimbra
