// The hand-over window of Explorer's context-menu verbs and the run of each batch.
#include "main/shell_verbs_win32.h"

#include "app/program.h"
#include "app/text.h"
#include "protect/blowfish.h"
#include "protect/chosen_crypt_dialog_win32.h"
#include "protect/encryption_page.h"
#include "protect/password_bytes.h"
#include "protect/run_display_win32.h"

namespace nimbra {
namespace {

constexpr wchar_t kClassName[] = L"NimbraShellVerbs";
// Marks a WM_COPYDATA as a hand-over of this program, not anybody else's data.
constexpr ULONG_PTR kHandOverMark = 0x4E534856;  // "NSHV"
constexpr UINT_PTR kQuietTimer = 1;
constexpr UINT kTickMs = 100;
// How long a start waits for the running instance's window: that instance may itself be starting.
constexpr DWORD kFindWindowMs = 20000;
// How long a hand-over may wait for the instance to read it while it loads.
constexpr UINT kSendTimeoutMs = 30000;

std::wstring WindowName(Program& program) {
  return win32::Wide(ShellVerbWindowName(program.system.ModuleFileName()));
}

// The run's files, without a page: the dialog's owner asks the questions, the work shows the
// wait cursor.
class ChosenCryptView : public EncryptionPageView {
 public:
  explicit ChosenCryptView(HWND owner) : owner_(owner) {}
  int ProgressScaleWidth() override { return 102; }
  void SetProgressMax(long long) override {}
  void SetProgressValue(long long) override {}
  void SetProgressText(const std::string&) override {}
  // Paints alone: a click on the main window meanwhile must not start other work inside the run.
  void ProcessPendingMessages() override { PaintPendingWindows(); }
  intptr_t OwnerWindow() override {
    return owner_ != nullptr ? reinterpret_cast<intptr_t>(owner_) : kForegroundWindow;
  }
  void EnableCryptButtons(bool) override {}
  void FocusPassword() override {}

 private:
  HWND owner_;
};

bool HandOverOnePath(Program& program, const ShellVerbRequest& request) {
  const std::wstring name = WindowName(program);
  const std::string text = HandOverText(request);
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (HWND window = ::FindWindowW(kClassName, name.c_str())) {
      // Explorer started this process in the front: it passes that right on, so the receiver's
      // question may come to the front.
      DWORD receiver = 0;
      ::GetWindowThreadProcessId(window, &receiver);
      ::AllowSetForegroundWindow(receiver);
      COPYDATASTRUCT data = {};
      data.dwData = kHandOverMark;
      data.cbData = static_cast<DWORD>(text.size());
      data.lpData = const_cast<char*>(text.data());
      DWORD_PTR taken = FALSE;
      if (::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                SMTO_NORMAL, kSendTimeoutMs, &taken) != 0 &&
          taken == TRUE) {
        return true;
      }
    }
    if (::GetTickCount() - start > kFindWindowMs) return false;
    ::Sleep(50);
  }
}

}  // namespace

ShellVerbReceiver::ShellVerbReceiver(Program& program, HWND owner)
    : program_(program), owner_(owner) {}

ShellVerbReceiver::~ShellVerbReceiver() {
  if (window_ != nullptr) ::DestroyWindow(window_);
}

bool ShellVerbReceiver::Open() {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  ::RegisterClassW(&windowClass);
  // A hidden top-level window, not a message-only one: FindWindow finds it by its title.
  window_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, WindowName(program_).c_str(),
                              WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
  return window_ != nullptr;
}

void ShellVerbReceiver::Add(const ShellVerbRequest& request) {
  collector_.Add(request, ::GetTickCount());
  if (window_ != nullptr) ::SetTimer(window_, kQuietTimer, kTickMs, nullptr);
}

void ShellVerbReceiver::RunUntilDone() {
  untilDone_ = true;
  MSG message;
  while ((!collector_.Empty() || busy_) && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

LRESULT CALLBACK ShellVerbReceiver::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ShellVerbReceiver*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data == nullptr || data->dwData != kHandOverMark || data->lpData == nullptr ||
        data->cbData > kMaxHandOverBytes) {
      return FALSE;
    }
    const ShellVerbRequest request = RequestOfHandOver(
        std::string(static_cast<const char*>(data->lpData), data->cbData));
    if (request.verb == ShellVerb::kNone) return FALSE;
    self->Add(request);
    return TRUE;
  }
  if (self != nullptr && message == WM_TIMER && wParam == kQuietTimer) {
    self->Tick();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void ShellVerbReceiver::Tick() {
  // A question is open: what arrives meanwhile waits for the next one. So it does while a wash,
  // a free-space wipe or a dialog of the program's holds the user.
  if (busy_ || !collector_.Due(::GetTickCount())) return;
  // A message box's or an encryption's own loop dispatches this tick too: the batch waits until
  // nothing runs.
  if (program_.wash.WashBusy || program_.FreeSpaceWipeRunning || program_.ModalDialogOpen ||
      program_.reporter.BusyRunOpen()) {
    return;
  }
  busy_ = true;
  ::KillTimer(window_, kQuietTimer);
  const int refused = collector_.TakeRefused();
  if (refused > 0) {
    program_.reporter.ShowMessage(
        FillInserts(program_.strings.Text("Shell_TooMany"),
                    {std::to_string(refused), std::to_string(kShellVerbBatchLimit)}),
        kMbOk | kMbIconWarning, {}, QuestionOwner());
  }
  for (const ShellVerbRequest& batch : collector_.Take()) Run(batch);
  busy_ = false;
  if (!collector_.Empty()) {
    ::SetTimer(window_, kQuietTimer, kTickMs, nullptr);
  } else if (untilDone_) {
    // Wakes the loop of RunUntilDone, which ends once nothing waits.
    ::PostMessageW(window_, WM_NULL, 0, 0);
  }
}

intptr_t ShellVerbReceiver::QuestionOwner() const {
  // Without the main window the question is the program's only window: it comes to the front.
  return owner_ != nullptr ? reinterpret_cast<intptr_t>(owner_) : kForegroundWindow;
}

void ShellVerbReceiver::Run(const ShellVerbRequest& request) {
  const std::vector<std::string> paths = AcceptedPaths(program_, request);
  if (paths.empty()) return;
  const intptr_t owner = QuestionOwner();
  if (request.verb == ShellVerb::kWipe) {
    WipeChosenItems(program_, paths, owner, nullptr);
    return;
  }
  const bool encrypt = request.verb == ShellVerb::kEncrypt;
  ChosenCryptAnswer answer = RunChosenCryptDialog(program_, owner_, paths, encrypt);
  if (!answer.ok) return;
  const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  {
    Blowfish cipher;
    ChosenCryptView view(owner_);
    EncryptionPage page(program_, cipher, view);
    CryptChosenFiles(page, paths, answer.password, encrypt, answer.deleteInput);
  }
  ::SetCursor(previous);
  WipeSecret(answer.password);
}

bool HandOverShellVerb(Program& program, const ShellVerbRequest& request) {
  // The receiver takes one path a hand-over, as Explorer starts one process per item.
  for (const std::string& path : request.paths) {
    if (!HandOverOnePath(program, {request.verb, {path}})) return false;
  }
  return true;
}

}  // namespace nimbra
