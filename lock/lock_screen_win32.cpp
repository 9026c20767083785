// The lock screen's window: its cover of the screen, the topmost timer and the position hook
// through the component library, the keyboard block, the unlock, and its own thread, which a
// new one replaces when the shell ends.
#include "lock/lock_screen_win32.h"

#include <memory>
#include <optional>
#include <string>

#include "app/program.h"
#include "app/windows_support_win32.h"
#include "lang/built_localisation_win32.h"
#include "lang/language_file.h"
#include "lock/lock_password.h"
#include "lock/lock_screen.h"
#include "lock/password_field_win32.h"
#include "protect/blowfish.h"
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

// How a lock screen's thread ended.
enum class LockEnd { kUnlocked, kShellEnded, kFailed };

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

// Keeps the switching, closing and Windows keys from the system while the screen is locked. A
// low-level hook sees them before the shell does; it is removed when the object ends, whichever
// way the lock screen closes.
class KeyboardBlock {
 public:
  KeyboardBlock()
      : hook_(::SetWindowsHookExW(WH_KEYBOARD_LL, &Procedure, ::GetModuleHandleW(nullptr), 0)) {}
  KeyboardBlock(const KeyboardBlock&) = delete;
  KeyboardBlock& operator=(const KeyboardBlock&) = delete;
  ~KeyboardBlock() {
    if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
  }

 private:
  static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
      const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      const bool altDown = (key.flags & LLKHF_ALTDOWN) != 0;
      const bool ctrlDown = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
      if (KeyBlockedWhileLocked(static_cast<int>(key.vkCode), altDown, ctrlDown)) return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  HHOOK hook_;
};

class LockWindow : public ui::Window {
 public:
  LockWindow(Program& program, UnlockThrottle& throttle, const HandOver& handOver)
      : program_(program),
        throttle_(throttle),
        handOver_(handOver),
        taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {}
  ~LockWindow() override { Release(); }

  // On the lock screen's own thread: shows the lock screen over `owner` until the right password
  // is typed or the shell ends. The window is left to the thread's end, which takes it away.
  // `watchShell` false: the shell's end is not watched (nothing could take over).
  LockEnd Run(HWND owner, bool watchShell);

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
  void HoldTries(bool held);
  void Release();

  Program& program_;
  UnlockThrottle& throttle_;
  const HandOver& handOver_;
  const UINT taskbarCreated_;
  Blowfish cipher_;
  ui::BuiltWindow built_;
  std::unique_ptr<BuiltLocalisation> localisation_;
  RECT screen_{};
  int alpha_ = 255;
  bool paused_ = false;
  bool running_ = false;
  bool held_ = false;
  bool frameless_ = false;
  DWORD lastReassert_ = 0;
  LockEnd end_ = LockEnd::kFailed;
  HANDLE shell_ = nullptr;
  std::unique_ptr<TimerHolder> timer_;
  bool fallbackTimer_ = false;
  std::unique_ptr<PositionHook> hook_;
  bool hooked_ = false;
};

LockEnd LockWindow::Run(HWND owner, bool watchShell) {
  if (watchShell) shell_ = OpenShellProcess();
  // A shell that has already ended is none.
  if (ShellEnded()) {
    ::CloseHandle(shell_);
    shell_ = nullptr;
  }
  if (!Load(owner)) {
    Release();
    return LockEnd::kFailed;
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
  std::optional<KeyboardBlock> block;
  block.emplace();
  ::SetForegroundWindow(hwnd());
  FocusPassword();
  running_ = true;
  end_ = LockEnd::kFailed;
  while (running_ && hwnd() != nullptr) {
    // The shell's end wakes the loop at once.
    const DWORD count = shell_ != nullptr ? 1 : 0;
    if (::MsgWaitForMultipleObjects(count, &shell_, FALSE, INFINITE, QS_ALLINPUT) ==
            WAIT_OBJECT_0 &&
        count == 1) {
      end_ = LockEnd::kShellEnded;
      break;
    }
    MSG message;
    while (running_ && !ShellEnded() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        running_ = false;
        break;
      }
      const bool mine = message.hwnd == hwnd() || ::IsChild(hwnd(), message.hwnd);
      if (mine && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        Ok();
        continue;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (ShellEnded()) end_ = LockEnd::kShellEnded;
  }
  running_ = false;
  Release();
  if (end_ == LockEnd::kShellEnded) {
    // Kept up, taking no messages (the thread's window must not be touched again), until the
    // replacement is up.
    block.reset();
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
    end_ = LockEnd::kShellEnded;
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

void LockWindow::Ok() {
  HWND field = built_.Handle("txtPassw");
  if (field == nullptr || held_) return;
  std::string typed = PasswordFieldText(field);
  // The error box must stay in front of the screen while it is open.
  paused_ = true;
  const UnlockResult result =
      TryUnlock(program_, cipher_, throttle_, typed, reinterpret_cast<intptr_t>(hwnd()));
  paused_ = false;
  WipeSecret(typed);
  if (result == UnlockResult::kUnlocked) {
    if (alpha_ != 255) {
      ::SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                          ::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & ~WS_EX_LAYERED);
    }
    running_ = false;
    end_ = LockEnd::kUnlocked;
    return;
  }
  if (throttle_.WaitLeft(::GetTickCount()) > 0) HoldTries(true);
  FocusPassword();
}

// While the retry delay runs the field and OK take nothing; the timer gives them back.
void LockWindow::HoldTries(bool held) {
  held_ = held;
  if (HWND field = built_.Handle("txtPassw")) ::EnableWindow(field, held ? FALSE : TRUE);
  if (auto* ok = built_.Control<ui::QButton>("fbOK")) {
    ok->Set(&ui::ButtonModel::SetEnabled, !held);
  }
  if (!held) FocusPassword();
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

// One lock screen on a thread of its own, with a COM apartment for the component library.
class LockThread {
 public:
  LockThread(Program& program, UnlockThrottle& throttle, HWND owner, bool replacing)
      : window_(program, throttle, handOver_), owner_(owner) {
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
    thread_ = ::CreateThread(nullptr, 0, &LockThread::Main, this, 0, nullptr);
    return thread_ != nullptr;
  }
  // The lock screen on the calling thread instead, its shell not watched.
  LockEnd RunHere() { return window_.Run(owner_, false); }

  // Waits, answering the messages sent to this thread, until the lock screen ends or its shell
  // does (true).
  bool WaitForShellEnd() {
    const HANDLE waits[] = {thread_, handOver_.shellEnded};
    return WaitAnsweringSentMessages(waits, 2) == 1;
  }
  // Waits until the replacement is up (true) or has ended.
  bool WaitShown() {
    const HANDLE waits[] = {thread_, handOver_.shown};
    return WaitAnsweringSentMessages(waits, 2) == 1;
  }
  void Go() { ::SetEvent(handOver_.go); }
  // Lets the thread end and waits for it: its window goes with it.
  LockEnd Finish() {
    ::SetEvent(handOver_.release);
    WaitAnsweringSentMessages(thread_);
    ::CloseHandle(thread_);
    thread_ = nullptr;
    return end_;
  }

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

 private:
  static DWORD WINAPI Main(void* parameter) {
    auto& self = *static_cast<LockThread*>(parameter);
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    self.end_ = self.window_.Run(self.owner_, true);
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 0;
  }

  HandOver handOver_;
  LockWindow window_;
  HWND owner_;
  HANDLE thread_ = nullptr;
  LockEnd end_ = LockEnd::kFailed;
};

// The lock screen until the right password. When the shell ends under it, a new lock screen on a
// new thread takes its place: under Wine the old thread must not touch its window again. Wrong
// tries count across the replacements.
void ShowLockScreen(Program& program, HWND owner) {
  const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  UnlockThrottle throttle;
  auto current = std::make_unique<LockThread>(program, throttle, owner, false);
  if (!current->Start()) {
    current->RunHere();
  } else {
    while (current->WaitForShellEnd()) {
      auto next = std::make_unique<LockThread>(program, throttle, owner, true);
      const bool nextUp = next->Start() && next->WaitShown();
      // The window manager shows a window a moment after the program has: the old one stays
      // that moment longer.
      if (nextUp) LockThread::WaitAnsweringSentMessages(&kNoHandle, 0, kHandOverGrace);
      current->Finish();
      current.reset();
      if (!nextUp) break;
      next->Go();
      current = std::move(next);
    }
  }
  current.reset();
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  if (owner != nullptr) ::SetForegroundWindow(owner);
}

}  // namespace

void LockComputer(Program& program) {
  const HWND owner = reinterpret_cast<HWND>(program.reporter.MainWindow());
  LockComputer(program, [&program, owner] { ShowLockScreen(program, owner); });
}

}  // namespace nimbra
