// The lock screen's window: its cover of the screen, the topmost timer and the position hook
// through the component library, the keyboard block, and the unlock.
#include "lock/lock_screen_win32.h"

#include <memory>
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
  explicit LockWindow(Program& program) : program_(program) {}
  ~LockWindow() override { Unload(); }

  // Shows the lock screen over `owner` (disabled meanwhile) until the right password is typed.
  void Run(HWND owner);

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
  void Cover(WINDOWPOS& position) const;
  void PaintBand(HDC dc, const RECT& client) const;
  void FocusPassword();
  void Ok();
  void HoldTries(bool held);
  void Unload();

  Program& program_;
  Blowfish cipher_;
  UnlockThrottle throttle_;
  ui::BuiltWindow built_;
  std::unique_ptr<BuiltLocalisation> localisation_;
  RECT screen_{};
  int alpha_ = 255;
  bool paused_ = false;
  bool running_ = false;
  bool held_ = false;
  std::unique_ptr<TimerHolder> timer_;
  bool fallbackTimer_ = false;
  std::unique_ptr<PositionHook> hook_;
  bool hooked_ = false;
};

void LockWindow::Run(HWND owner) {
  if (!Load(owner)) return;
  const KeyboardBlock block;
  const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
  FocusPassword();
  running_ = true;
  MSG message;
  while (running_ && hwnd() != nullptr) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the main loop sees the same request.
      if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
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
  running_ = false;
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  Unload();
}

bool LockWindow::Load(HWND owner) {
  screen_ = VirtualScreen();
  alpha_ = LockScreenAlpha(program_.settings, program_.values.OsMajorVersion);
  DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  if (alpha_ != 255) exStyle |= WS_EX_LAYERED;
  const int width = screen_.right - screen_.left;
  const int height = screen_.bottom - screen_.top;
  if (!CreateOwned(owner, kLockTitle, WS_POPUP | WS_CLIPCHILDREN, exStyle, screen_.left,
                   screen_.top, width, height)) {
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
  if (paused_ || hwnd() == nullptr) return;
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A window that took the focus (a switch the keyboard block could not stop) gives it back.
  if (running_ && ::GetForegroundWindow() != hwnd()) {
    ::SetForegroundWindow(hwnd());
    FocusPassword();
  }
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

void LockWindow::Unload() {
  if (timer_ != nullptr) timer_.reset();
  if (fallbackTimer_ && hwnd() != nullptr) ::KillTimer(hwnd(), kFallbackTimer);
  fallbackTimer_ = false;
  if (hook_ != nullptr) hook_->DetachAll();
  hook_.reset();
  hooked_ = false;
  localisation_.reset();
  Destroy();
}

LRESULT LockWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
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

}  // namespace

void LockComputer(Program& program) {
  const HWND owner = reinterpret_cast<HWND>(program.reporter.MainWindow());
  LockComputer(program, [&program, owner] {
    LockWindow window(program);
    window.Run(owner);
  });
}

}  // namespace nimbra
