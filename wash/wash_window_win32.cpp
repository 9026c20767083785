// The wash window: the run starts at the window's first activation, its lines go to the list,
// and the window keeps answering while the run goes on.
#include "wash/wash_window_win32.h"

#include "app/startup.h"
#include "lang/localised_dialog_win32.h"
#include "ui/flat_button_win32.h"
#include "wash/wash_run.h"
#include "wash/wash_window.h"

namespace nimbra {
namespace {

// Posted at the first activation, so that the window is on the screen before the run starts.
constexpr UINT kStartRun = WM_APP + 1;
constexpr DWORD kWaitStep = 10;

class WashWindow : public LocalisedDialog, private WashView {
 public:
  explicit WashWindow(Program& program) : LocalisedDialog(program, WashWindowDesign()) {}

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.PanelColour);
    OnClick("fbClose", -1, [this] { RequestClose(); });
    // Over a minimised main window the window shows in the middle of the desktop, above all.
    HWND owner = ::GetWindow(hwnd(), GW_OWNER);
    if (owner == nullptr || ::IsIconic(owner) || !::IsWindowVisible(owner)) {
      ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A window shown without being activated counts as its first activation: started by the
    // wash combination while another program has the focus, it may not take the focus, and its
    // run must start all the same.
    const bool shown = message == WM_SHOWWINDOW && wParam != FALSE;
    if (shown || (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)) {
      if (!program_.ModalDialogOpen) {
        SetModalDialogOpen(program_, true);
        raisedModalFlag_ = true;
      }
      if (!runStarted_) {
        runStarted_ = true;
        ::PostMessageW(hwnd(), kStartRun, 0, 0);
      }
    }
    if (message == kStartRun) {
      Run();
      return 0;
    }
    return LocalisedDialog::OnMessage(message, wParam, lParam);
  }

  void OnClosed() override {
    if (!raisedModalFlag_) return;
    raisedModalFlag_ = false;
    SetModalDialogOpen(program_, false);
  }

  void Run() {
    RunWash(program_, this);
    const bool forced = program_.switches.AutoCloseWash;
    if (!program_.settings.WashAutoClose && !forced) return;
    const ULONGLONG until = ::GetTickCount64() + AutoCloseWait(program_.settings, forced);
    while (!closeRequested_ && ::GetTickCount64() < until && hwnd() != nullptr) {
      ::Sleep(kWaitStep);
      Pump();
    }
    RequestClose();
  }

  // While a wash runs the window cannot close.
  void OnCloseAsked() override { RequestClose(); }
  void RequestClose() {
    if (program_.wash.WashRunning) return;
    closeRequested_ = true;
    EndDialog();
  }

  // Hands waiting messages on, so that the windows repaint and the keys reach the run.
  void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

  // WashView
  void AddLine(const std::string& line) override {
    HWND list = built().Handle("lbWash");
    const LRESULT index =
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(line).c_str()));
    if (index >= 0) ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::UpdateWindow(list);
    Pump();
  }
  int MeasureLine(const std::string& line) override {
    HWND list = built().Handle("lbWash");
    HDC dc = ::GetDC(list);
    const HGDIOBJ old = ::SelectObject(dc, built().font());
    const std::wstring text = win32::Wide(line);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    return static_cast<int>(size.cx);
  }
  void SetHorizontalExtent(int pixels) override {
    ::SendMessageW(built().Handle("lbWash"), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels),
                   0);
  }
  void SetCurrentOperation(const std::string& text) override {
    SetLabelText("lblWash", text);
    ::UpdateWindow(built().Handle("lblWash"));
    Pump();
  }
  void SetStopHint(const std::string& text) override {
    SetLabelText("lblStop", text);
    ::UpdateWindow(built().Handle("lblStop"));
  }
  void EnableClose(bool enabled) override {
    if (auto* close = built().Control<ui::QButton>("fbClose")) {
      close->Set(&ui::ButtonModel::SetEnabled, enabled);
    }
  }
  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }

  bool runStarted_ = false;
  bool closeRequested_ = false;
  bool raisedModalFlag_ = false;
};

}  // namespace

void StartWash(Program& program, HWND owner) {
  StartWash(program, [&program, owner] {
    WashWindow window(program);
    window.RunModal(owner);
  });
}

}  // namespace nimbra
