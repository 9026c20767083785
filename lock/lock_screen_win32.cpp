// The lock screen's window: its cover of the screen, the topmost timer and the position hook
// through the component library, the keyboard block, the unlock, and its own thread, which a
// new one replaces when the shell ends.
#include "lock/lock_screen_win32.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/program.h"
#include "app/result_codes.h"
#include "app/windows_support_win32.h"
#include "lang/built_localisation_win32.h"
#include "lang/language_file.h"
#include "lock/lock_password.h"
#include "lock/lock_screen.h"
#include "lock/password_dialog_win32.h"
#include "lock/password_field_win32.h"
#include "protect/password_bytes.h"
#include "ui/com_client_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/gdi_objects_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra {
namespace {

const ui::FontInfo kLockFont{"Tahoma", 8.25};
constexpr const wchar_t* kLockTitle = L"Nimbra 2004 - Computer locked";
constexpr UINT_PTR kFallbackTimer = 1;
// How long a lock screen whose shell ended stays up beside its replacement.
constexpr DWORD kHandOverGrace = 500;
// The shortest time between two returns of a displaced lock screen.
constexpr DWORD kReassertInterval = 100;
constexpr HANDLE kNoHandle = nullptr;

// Events between the lock screens of one lock: a lock screen whose shell has ended stays up until
// its replacement is up as well, so that the screen is never uncovered between the two.
struct HandOver {
  bool replacing = false;       // this lock screen replaces one whose shell ended
  HANDLE shellEnded = nullptr;  // set by a lock screen whose shell ended; it then waits for...
  HANDLE release = nullptr;     // ...this, which ends its thread
  HANDLE shown = nullptr;       // set by a replacement once it is up, not yet in the foreground
  HANDLE go = nullptr;          // set once the lock screen it replaces is gone
};

RECT VirtualScreen() {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Systems without several screens report no virtual screen.
  if (width <= 0 || height <= 0) {
    width = ::GetSystemMetrics(SM_CXSCREEN);
    height = ::GetSystemMetrics(SM_CYSCREEN);
  }
  return RECT{left, top, left + width, top + height};
}

// The process of the shell that runs the desktop: the shell window's, or where the system has
// none, the desktop window's (under Wine the shell's desktop process owns it). Null when it is
// this process or cannot be watched.
HANDLE OpenShellProcess() {
  HWND shell = ::GetShellWindow();
  if (shell == nullptr) shell = ::GetDesktopWindow();
  DWORD process = 0;
  ::GetWindowThreadProcessId(shell, &process);
  if (process == 0 || process == ::GetCurrentProcessId()) return nullptr;
  return ::OpenProcess(SYNCHRONIZE, FALSE, process);
}

// Lets only the keys that typing the password takes reach the system, and only while a lock
// screen has the focus, for the whole lock: across the hand-over from one lock screen to the
// next. The low-level hook runs on a thread of its own that does nothing else, so that it always
// answers at once, and that thread heeds no quit message: only the guard's end removes the hook.
class KeyboardGuard {
 public:
  KeyboardGuard() {
    stop_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ready_ = ready;
    if (stop_ != nullptr && ready != nullptr) {
      thread_ = ::CreateThread(nullptr, 0, &KeyboardGuard::Main, this, 0, nullptr);
      if (thread_ != nullptr) {
        const HANDLE waits[] = {ready, thread_};
        ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      }
    }
    if (ready != nullptr) ::CloseHandle(ready);
    ready_ = nullptr;
  }
  KeyboardGuard(const KeyboardGuard&) = delete;
  KeyboardGuard& operator=(const KeyboardGuard&) = delete;
  ~KeyboardGuard() {
    if (thread_ != nullptr) {
      ::SetEvent(stop_);
      ::WaitForSingleObject(thread_, INFINITE);
      ::CloseHandle(thread_);
    }
    if (stop_ != nullptr) ::CloseHandle(stop_);
  }

  // The lock screens' threads, whose windows may take the keys: the current one and, during a
  // hand-over, its replacement.
  void Allow(DWORD thread) {
    for (auto& slot : allowed_) {
      DWORD none = 0;
      if (slot.compare_exchange_strong(none, thread)) return;
    }
  }
  void Forget(DWORD thread) {
    for (auto& slot : allowed_) {
      DWORD expected = thread;
      slot.compare_exchange_strong(expected, 0);
    }
  }

 private:
  static std::atomic<KeyboardGuard*>& Current() {
    static std::atomic<KeyboardGuard*> current{nullptr};
    return current;
  }

  static DWORD WINAPI Main(void* parameter) {
    auto& self = *static_cast<KeyboardGuard*>(parameter);
    Current().store(&self);
    const HHOOK hook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, &Procedure, ::GetModuleHandleW(nullptr), 0);
    ::SetEvent(self.ready_);
    // The hook is called through this thread's message loop.
    while (::MsgWaitForMultipleObjects(1, &self.stop_, FALSE, INFINITE, QS_ALLINPUT) !=
           WAIT_OBJECT_0) {
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      }
    }
    if (hook != nullptr) ::UnhookWindowsHookEx(hook);
    Current().store(nullptr);
    return 0;
  }

  bool LockHasFocus() const {
    const DWORD thread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    if (thread == 0) return false;
    for (const auto& slot : allowed_) {
      if (slot.load() == thread) return true;
    }
    return false;
  }

  static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam) {
    const KeyboardGuard* guard = Current().load();
    if (code == HC_ACTION && guard != nullptr) {
      const auto& event = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      LockedKey key;
      key.virtualKey = static_cast<int>(event.vkCode);
      key.keyUp = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
      key.altDown = (event.flags & LLKHF_ALTDOWN) != 0;
      key.ctrlDown = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
      key.rightAltDown = (::GetAsyncKeyState(VK_RMENU) & 0x8000) != 0;
      // The left Ctrl the system makes up for AltGr carries this scan code.
      key.altGrControl = event.vkCode == VK_LCONTROL && event.scanCode == 0x21D;
      key.lockHasFocus = guard->LockHasFocus();
      if (!KeyPassesWhileLocked(key)) return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  HANDLE stop_ = nullptr;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  std::atomic<DWORD> allowed_[2] = {};
};

class LockWindow : public ui::Window {
 public:
  LockWindow(Program& program, const StoredLockPassword& stored, UnlockThrottle& throttle,
             const HandOver& handOver)
      : program_(program),
        stored_(stored),
        throttle_(throttle),
        handOver_(handOver),
        taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {}
  ~LockWindow() override {
    if (checker_.joinable()) checker_.join();
    Release();
  }

  // On the lock screen's own thread: shows the lock screen over `owner` until the right password
  // is typed or the shell ends. The window is left to the thread's end, which takes it away.
  LockScreenEnd Run(HWND owner);
  // After the right password: the stored form that replaces an earlier version's, or empty.
  const std::string& upgradedForm() const { return upgradedForm_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Hears the window's own position changes through the component library.
  class PositionHook : public SubclassClient {
   public:
    explicit PositionHook(LockWindow& window) : SubclassClient(emrPostProcess), window_(window) {}

   protected:
    LRESULT OnMessage(HWND, UINT message, WPARAM, LPARAM lParam) override {
      if (message == WM_WINDOWPOSCHANGING && lParam != 0) {
        window_.Cover(*reinterpret_cast<WINDOWPOS*>(lParam));
      }
      return 0;
    }

   private:
    LockWindow& window_;
  };

  bool Load(HWND owner);
  void StartTimer();
  void Tick();
  bool Displaced() const;
  void Reassert();
  bool ShellEnded() const;
  void Cover(WINDOWPOS& position) const;
  void PaintBand(HDC dc, const RECT& client) const;
  void FocusPassword();
  void Ok();
  void CheckDone();
  void HoldTries(bool held);
  void EnableTries();
  void Release();

  // The check of a try ran out on its own thread.
  static constexpr UINT kCheckDone = WM_APP + 1;

  Program& program_;
  const StoredLockPassword& stored_;
  UnlockThrottle& throttle_;
  const HandOver& handOver_;
  const UINT taskbarCreated_;
  ui::BuiltWindow built_;
  std::unique_ptr<BuiltLocalisation> localisation_;
  RECT screen_{};
  int alpha_ = 255;
  bool paused_ = false;
  bool running_ = false;
  bool held_ = false;
  bool checking_ = false;
  std::thread checker_;
  std::mutex checkMutex_;
  LockPasswordCheck check_;
  std::string upgradedForm_;
  bool frameless_ = false;
  DWORD lastReassert_ = 0;
  LockScreenEnd end_ = LockScreenEnd::kEnded;
  HANDLE shell_ = nullptr;
  std::unique_ptr<TimerHolder> timer_;
  bool fallbackTimer_ = false;
  std::unique_ptr<PositionHook> hook_;
  bool hooked_ = false;
};

LockScreenEnd LockWindow::Run(HWND owner) {
  shell_ = OpenShellProcess();
  // A shell that has already ended is none.
  if (ShellEnded()) {
    ::CloseHandle(shell_);
    shell_ = nullptr;
  }
  if (!Load(owner)) {
    Release();
    return LockScreenEnd::kNotShown;
  }
  if (handOver_.replacing) {
    // Up beside the one it replaces, which goes when it is; only then the foreground.
    ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetEvent(handOver_.shown);
    ::WaitForSingleObject(handOver_.go, INFINITE);
  } else {
    ::ShowWindow(hwnd(), SW_SHOW);
  }
  ::SetForegroundWindow(hwnd());
  // Other programs can no longer take the foreground while the lock is up.
  ::LockSetForegroundWindow(LSFW_LOCK);
  FocusPassword();
  running_ = true;
  end_ = LockScreenEnd::kEnded;
  while (running_ && hwnd() != nullptr) {
    // The shell's end wakes the loop at once.
    const DWORD count = shell_ != nullptr ? 1 : 0;
    if (::MsgWaitForMultipleObjects(count, &shell_, FALSE, INFINITE, QS_ALLINPUT) ==
            WAIT_OBJECT_0 &&
        count == 1) {
      end_ = LockScreenEnd::kShellEnded;
      break;
    }
    MSG message;
    while (running_ && !ShellEnded() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Only the password ends the lock: a quit message, whoever posted it, is not heeded.
      if (message.message == WM_QUIT) continue;
      const bool mine = message.hwnd == hwnd() || ::IsChild(hwnd(), message.hwnd);
      if (mine && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        Ok();
        continue;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (ShellEnded()) end_ = LockScreenEnd::kShellEnded;
  }
  running_ = false;
  Release();
  if (end_ == LockScreenEnd::kShellEnded) {
    // Kept up, taking no messages (the thread's window must not be touched again), until the
    // replacement is up.
    ::SetEvent(handOver_.shellEnded);
    ::WaitForSingleObject(handOver_.release, INFINITE);
  }
  return end_;
}

bool LockWindow::Load(HWND owner) {
  screen_ = VirtualScreen();
  alpha_ = LockScreenAlpha(program_.settings, program_.values.OsMajorVersion);
  DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  if (alpha_ != 255) exStyle |= WS_EX_LAYERED;
  const int width = screen_.right - screen_.left;
  const int height = screen_.bottom - screen_.top;
  // With no live shell watched the window is a maximised one with a caption and no frame: Wine
  // does not hold the pointer in such a window, and the window it would hold it in belonged to
  // the shell (using it after the shell has ended is an X error that ends the program).
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  frameless_ = shell_ == nullptr;
  if (frameless_) style |= WS_CAPTION | WS_MAXIMIZE;
  if (!CreateOwned(owner, kLockTitle, style, exStyle, screen_.left, screen_.top, width, height)) {
    return false;
  }
  built_.Build(LockScreenDesign(), hwnd(), ::GetModuleHandleW(nullptr), kLockFont);
  built_.Place("picLock", -1, 0, 0, width, kLockBandHeight);
  if (auto* band = built_.Control<ui::PictureBox>("picLock")) {
    band->SetBackColor(kLockBandColour);
    band->Paint = [this](HDC dc, const RECT& client) { PaintBand(dc, client); };
  }
  if (auto* ok = built_.Control<ui::QButton>("fbOK")) ok->events().Click = [this] { Ok(); };
  if (HWND field = built_.Handle("txtPassw")) {
    ::SendMessageW(field, EM_LIMITTEXT, 256, 0);
  }
  localisation_ =
      std::make_unique<BuiltLocalisation>(std::vector<ui::BuiltWindow*>{&built_}, hwnd());
  ApplyLanguage(program_, *localisation_);
  if (alpha_ != 255) {
    ::SetLayeredWindowAttributes(hwnd(), 0, static_cast<BYTE>(alpha_), LWA_ALPHA);
  }
  StartTimer();
  if (!program_.switches.NoSubclassing) {
    hook_ = std::make_unique<PositionHook>(*this);
    hooked_ = SUCCEEDED(hook_->AttachMessage(hwnd(), WM_WINDOWPOSCHANGING));
  }
  return true;
}

void LockWindow::StartTimer() {
  timer_ = std::make_unique<TimerHolder>([this] { Tick(); });
  if (FAILED(timer_->Create()) || FAILED(timer_->SetInterval(1))) {
    // Without the component library the window's own timer keeps it on top.
    timer_.reset();
    fallbackTimer_ = ::SetTimer(hwnd(), kFallbackTimer, USER_TIMER_MINIMUM, nullptr) != 0;
  }
  Tick();
}

void LockWindow::Tick() {
  if (held_ && throttle_.WaitLeft(::GetTickCount()) == 0) HoldTries(false);
  // Nothing moves the window before Run has shown it, or while its message box is open.
  if (!running_ || paused_ || hwnd() == nullptr) return;
  if (ShellEnded()) {
    running_ = false;
    end_ = LockScreenEnd::kShellEnded;
    return;
  }
  if (Displaced()) {
    // A window manager that keeps moving it is not answered at every tick.
    if (::GetTickCount() - lastReassert_ >= kReassertInterval) Reassert();
    return;
  }
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A window that took the focus (a switch the keyboard block could not stop) gives it back.
  if (::GetForegroundWindow() != hwnd()) {
    ::SetForegroundWindow(hwnd());
    FocusPassword();
  }
}

// Hidden, minimised, pushed out of the topmost band or no longer over the whole virtual screen
// (a new shell, a changed display).
bool LockWindow::Displaced() const {
  if (!::IsWindowVisible(hwnd()) || ::IsIconic(hwnd())) return true;
  if ((::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) return true;
  RECT placed{};
  ::GetWindowRect(hwnd(), &placed);
  const RECT screen = VirtualScreen();
  return ::EqualRect(&placed, &screen) == FALSE;
}

// Shows the lock screen again: over the whole virtual screen as it is now, at the top of the
// topmost windows, as translucent as before, with the foreground and the keyboard in its field.
void LockWindow::Reassert() {
  lastReassert_ = ::GetTickCount();
  const RECT screen = VirtualScreen();
  if (::EqualRect(&screen, &screen_) == FALSE) {
    screen_ = screen;
    built_.Place("picLock", -1, 0, 0, screen_.right - screen_.left, kLockBandHeight);
  }
  if (::IsIconic(hwnd())) {
    ::ShowWindow(hwnd(), SW_RESTORE);
  } else if (!::IsWindowVisible(hwnd())) {
    ::ShowWindow(hwnd(), SW_SHOW);
  }
  if (alpha_ != 255) {
    ::SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                        ::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(hwnd(), 0, static_cast<BYTE>(alpha_), LWA_ALPHA);
  }
  ::SetWindowPos(hwnd(), HWND_TOPMOST, screen_.left, screen_.top, screen_.right - screen_.left,
                 screen_.bottom - screen_.top, SWP_SHOWWINDOW);
  ::SetForegroundWindow(hwnd());
  FocusPassword();
}

bool LockWindow::ShellEnded() const {
  return shell_ != nullptr && ::WaitForSingleObject(shell_, 0) == WAIT_OBJECT_0;
}

void LockWindow::Cover(WINDOWPOS& position) const {
  position.x = screen_.left;
  position.y = screen_.top;
  position.cx = screen_.right - screen_.left;
  position.cy = screen_.bottom - screen_.top;
  position.flags &= ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
}

void LockWindow::PaintBand(HDC dc, const RECT& client) const {
  ui::FillSolid(dc, client, kLockBandColour);
  const RECT frame{0, 0, client.right, kLockBandHeight};
  ui::FrameSolid(dc, frame, kLockFrameColour);
}

void LockWindow::FocusPassword() {
  if (HWND field = built_.Handle("txtPassw")) {
    if (::IsWindowEnabled(field)) ::SetFocus(field);
  }
}

// The check derives the password's hash, which takes its time by design: it runs on a thread of
// its own while the lock screen goes on answering, and the field and OK take nothing meanwhile.
void LockWindow::Ok() {
  HWND field = built_.Handle("txtPassw");
  if (field == nullptr || held_ || checking_) return;
  if (throttle_.WaitLeft(::GetTickCount()) > 0) return;
  std::string typed = PasswordFieldText(field);
  std::string bytes;
  const bool convertible = PasswordBytes(program_.system, typed, &bytes);
  WipeSecret(typed);
  checking_ = true;
  EnableTries();
  if (checker_.joinable()) checker_.join();
  const HWND window = hwnd();
  checker_ = std::thread([this, window, convertible, bytes = std::move(bytes)]() mutable {
    LockPasswordCheck check;
    if (convertible) check = CheckLockPassword(stored_, bytes, LockHashIterations());
    WipeSecret(bytes);
    {
      const std::lock_guard<std::mutex> lock(checkMutex_);
      check_ = std::move(check);
    }
    ::PostMessageW(window, kCheckDone, 0, 0);
  });
}

void LockWindow::CheckDone() {
  if (!checking_) return;
  if (checker_.joinable()) checker_.join();
  LockPasswordCheck check;
  {
    const std::lock_guard<std::mutex> lock(checkMutex_);
    check = std::move(check_);
    check_ = LockPasswordCheck();
  }
  checking_ = false;
  // The error box must stay in front of the screen while it is open.
  paused_ = true;
  const UnlockResult result =
      AnswerUnlockCheck(program_, throttle_, check.match, reinterpret_cast<intptr_t>(hwnd()));
  paused_ = false;
  if (result == UnlockResult::kUnlocked) {
    upgradedForm_ = std::move(check.upgradedForm);
    if (alpha_ != 255) {
      ::SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                          ::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & ~WS_EX_LAYERED);
    }
    running_ = false;
    end_ = LockScreenEnd::kUnlocked;
    return;
  }
  // The next try starts from an empty field, not after the wrong one.
  if (HWND field = built_.Handle("txtPassw")) ::SetWindowTextW(field, L"");
  HoldTries(throttle_.WaitLeft(::GetTickCount()) > 0);
  FocusPassword();
}

// While the retry delay runs the field and OK take nothing; the timer gives them back.
void LockWindow::HoldTries(bool held) {
  held_ = held;
  EnableTries();
  if (!held) FocusPassword();
}

void LockWindow::EnableTries() {
  const bool enabled = !held_ && !checking_;
  if (HWND field = built_.Handle("txtPassw")) ::EnableWindow(field, enabled ? TRUE : FALSE);
  if (auto* ok = built_.Control<ui::QButton>("fbOK")) {
    ok->Set(&ui::ButtonModel::SetEnabled, enabled);
  }
}

// Stops the timer and the hook on the thread that made them. The window itself stays: destroying
// it would let Wine release its pointer grab through the shell's clip window, which is gone with
// the shell that made it, and that X error ends the program. The thread's end takes it away.
void LockWindow::Release() {
  if (timer_ != nullptr) timer_.reset();
  if (fallbackTimer_ && hwnd() != nullptr) ::KillTimer(hwnd(), kFallbackTimer);
  fallbackTimer_ = false;
  if (hook_ != nullptr) hook_->DetachAll();
  hook_.reset();
  hooked_ = false;
  localisation_.reset();
  if (shell_ != nullptr) ::CloseHandle(shell_);
  shell_ = nullptr;
}

LRESULT LockWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A new shell (its taskbar made again) may have come up over the lock screen.
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (running_ && !paused_) Reassert();
    return 0;
  }
  switch (message) {
    case kCheckDone:
      CheckDone();
      return 0;
    case WM_NCCALCSIZE:
      // The caption of a window made without a shell takes no room: the client is the window.
      if (frameless_ && wParam != 0) return 0;
      break;
    case WM_ERASEBKGND: {
      RECT client{};
      ::GetClientRect(hwnd(), &client);
      ui::FillSolid(reinterpret_cast<HDC>(wParam), client, RGB(0, 0, 0));
      return 1;
    }
    case WM_WINDOWPOSCHANGING:
      // The component library's hook answers after this; without it the window does itself.
      if (!hooked_ && lParam != 0) Cover(*reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_TIMER:
      if (wParam == kFallbackTimer) {
        Tick();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The system's own handling would focus the window itself, not the field.
      if (LOWORD(wParam) == WA_INACTIVE) break;
      FocusPassword();
      return 0;
    case WM_CLOSE:
      // Alt+F4, the window manager's close and the task list end nothing: only the password.
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
        case SC_MOVE:
        case SC_SIZE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_KEYMENU:
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

// One lock screen on a thread of its own, with a COM apartment for the component library. Its
// thread may take the keys while its window has the focus.
class LockThread {
 public:
  LockThread(Program& program, const StoredLockPassword& stored, UnlockThrottle& throttle,
             KeyboardGuard& keyboard, HWND owner, bool replacing)
      : window_(program, stored, throttle, handOver_), keyboard_(keyboard), owner_(owner) {
    handOver_.replacing = replacing;
    for (HANDLE* event :
         {&handOver_.shellEnded, &handOver_.release, &handOver_.shown, &handOver_.go}) {
      *event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
  }
  LockThread(const LockThread&) = delete;
  LockThread& operator=(const LockThread&) = delete;
  ~LockThread() {
    if (thread_ != nullptr) {
      ::SetEvent(handOver_.release);
      ::SetEvent(handOver_.go);
      WaitAnsweringSentMessages(thread_);
      ::CloseHandle(thread_);
      keyboard_.Forget(threadId_);
    }
    for (HANDLE event : {handOver_.shellEnded, handOver_.release, handOver_.shown, handOver_.go}) {
      if (event != nullptr) ::CloseHandle(event);
    }
  }

  // Starts the thread; false when it cannot run (then nothing has started).
  bool Start() {
    for (HANDLE event : {handOver_.shellEnded, handOver_.release, handOver_.shown, handOver_.go}) {
      if (event == nullptr) return false;
    }
    thread_ = ::CreateThread(nullptr, 0, &LockThread::Main, this, CREATE_SUSPENDED, &threadId_);
    if (thread_ == nullptr) return false;
    keyboard_.Allow(threadId_);
    ::ResumeThread(thread_);
    return true;
  }

  // Waits, answering the messages sent to this thread, until the lock screen ends: how it did.
  // A shell that ended under it leaves it up, for its replacement to take over.
  LockScreenEnd WaitForEnd() {
    const HANDLE waits[] = {thread_, handOver_.shellEnded};
    if (WaitAnsweringSentMessages(waits, 2) == 1) return LockScreenEnd::kShellEnded;
    return end_;
  }
  // Waits until the replacement is up (true) or has ended.
  bool WaitShown() {
    const HANDLE waits[] = {thread_, handOver_.shown};
    return WaitAnsweringSentMessages(waits, 2) == 1;
  }
  void Go() { ::SetEvent(handOver_.go); }
  // Lets the thread end and waits for it: its window goes with it.
  void Finish() {
    ::SetEvent(handOver_.release);
    WaitAnsweringSentMessages(thread_);
    ::CloseHandle(thread_);
    thread_ = nullptr;
    keyboard_.Forget(threadId_);
  }
  const std::string& upgradedForm() const { return window_.upgradedForm(); }

  // Waits for the first of `handles` while answering only the messages other threads send to this
  // one's windows (the lock screen's activation reaches its owner that way); input and timers of
  // this thread wait until the lock ends. The index of the handle.
  // A time limit ends the wait too (WAIT_TIMEOUT).
  static DWORD WaitAnsweringSentMessages(const HANDLE* handles, DWORD count,
                                         DWORD milliseconds = INFINITE) {
    const DWORD start = ::GetTickCount();
    for (;;) {
      const DWORD passed = ::GetTickCount() - start;
      const DWORD left = milliseconds == INFINITE
                             ? INFINITE
                             : (passed >= milliseconds ? 0 : milliseconds - passed);
      const DWORD woke = ::MsgWaitForMultipleObjects(count, handles, FALSE, left, QS_SENDMESSAGE);
      if (woke == WAIT_TIMEOUT) return woke;
      if (woke != WAIT_OBJECT_0 + count) return woke - WAIT_OBJECT_0;
      MSG message;
      ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  static void WaitAnsweringSentMessages(HANDLE handle) { WaitAnsweringSentMessages(&handle, 1); }
  static void Pause(DWORD milliseconds) { WaitAnsweringSentMessages(&kNoHandle, 0, milliseconds); }

 private:
  static DWORD WINAPI Main(void* parameter) {
    auto& self = *static_cast<LockThread*>(parameter);
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    self.end_ = self.window_.Run(self.owner_);
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 0;
  }

  HandOver handOver_;
  LockWindow window_;
  KeyboardGuard& keyboard_;
  HWND owner_;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  LockScreenEnd end_ = LockScreenEnd::kNotShown;
};

// A lock screen that could not be shown is tried again after this pause.
constexpr DWORD kRetryPause = 200;

// The lock screens until the right password; any other end of a lock screen makes a new one at
// once. When the shell ends under one, a new lock screen on a new thread takes its place, the old
// one staying up until the new one is (under Wine the old thread must not touch its window
// again). Wrong tries count across the lock screens, and the keyboard guard and the accessibility
// shortcuts stay as they are for the whole lock. False when no lock screen could be shown.
bool RunLockScreens(Program& program, HWND owner, const StoredLockPassword& stored,
                    std::string* upgraded) {
  const AccessibilityShortcutsOff shortcuts(program.system);
  KeyboardGuard keyboard;
  UnlockThrottle throttle;
  auto newScreen = [&](bool replacing) {
    return std::make_unique<LockThread>(program, stored, throttle, keyboard, owner, replacing);
  };
  int notShownInARow = 0;
  auto current = newScreen(false);
  LockScreenEnd end = current->Start() ? current->WaitForEnd() : LockScreenEnd::kNotShown;
  for (;;) {
    notShownInARow = end == LockScreenEnd::kNotShown ? notShownInARow + 1 : 0;
    const LockNextStep step = NextLockStep(end, notShownInARow, false);
    if (step == LockNextStep::kFinish) {
      *upgraded = current->upgradedForm();
      return true;
    }
    if (step == LockNextStep::kReportFailure) return false;
    if (step == LockNextStep::kNewScreen) {
      current.reset();
      if (end == LockScreenEnd::kNotShown) LockThread::Pause(kRetryPause);
      current = newScreen(false);
      end = current->Start() ? current->WaitForEnd() : LockScreenEnd::kNotShown;
      continue;
    }
    // The hand-over: the old lock screen stays until a new one is up, however many tries that
    // takes.
    std::unique_ptr<LockThread> next;
    for (int tries = 1;; ++tries) {
      next = newScreen(true);
      if (next->Start() && next->WaitShown()) break;
      next.reset();
      if (NextLockStep(LockScreenEnd::kNotShown, tries, true) != LockNextStep::kNewScreen) break;
      LockThread::Pause(kRetryPause);
    }
    if (next == nullptr) return false;
    // The window manager shows a window a moment after the program has: the old one stays
    // that moment longer.
    LockThread::Pause(kHandOverGrace);
    current->Finish();
    current = std::move(next);
    current->Go();
    end = current->WaitForEnd();
  }
}

// The lock screen over the disabled main window until the right password. The stored form that
// replaces an earlier version's, or empty.
std::string ShowLockScreen(Program& program, HWND owner, const StoredLockPassword& stored) {
  const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  std::string upgraded;
  const bool shown = RunLockScreens(program, owner, stored, &upgraded);
  ::LockSetForegroundWindow(LSFW_UNLOCK);
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  if (owner != nullptr) ::SetForegroundWindow(owner);
  if (!shown) {
    // Told once the keys are the user's again, so that the box can be answered.
    const std::string& text = program.strings.Text("Lock_Not_Shown");
    program.reporter.AddLogLine(text);
    program.reporter.ShowMessage(text, kMbIconError);
  }
  return upgraded;
}

}  // namespace

void LockComputer(Program& program) {
  const HWND owner = reinterpret_cast<HWND>(program.reporter.MainWindow());
  LockScreens screens;
  screens.showLockScreen = [&program, owner](const StoredLockPassword& stored) {
    return ShowLockScreen(program, owner, stored);
  };
  screens.setPassword = [&program, owner] { RunPasswordDialog(program, owner); };
  LockComputer(program, screens);
}

}  // namespace nimbra
