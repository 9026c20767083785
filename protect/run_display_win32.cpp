// The tool pages' display during a long run.
#include "protect/run_display_win32.h"

#include <climits>

namespace nimbra {

RunProgress::RunProgress(ui::QProgress* bar) : bar_(bar) {
  if (bar_ != nullptr) bar_->SetColours(ui::GreenProgressScheme());
}

void RunProgress::SetMax(int64_t maximum) {
  divisor_ = maximum > INT_MAX ? maximum / INT_MAX + 1 : 1;
  if (bar_ != nullptr) bar_->SetMax(static_cast<int>(maximum / divisor_));
}

void RunProgress::SetValue(int64_t value) {
  if (bar_ == nullptr) return;
  bar_->SetValue(static_cast<int>(value / divisor_));
  PaintPendingWindows();
}

void ShowRunText(ui::QLabel* label, const std::string& text) {
  if (label == nullptr || label->properties().Caption == text) return;
  label->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
}

void PaintPendingWindows() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    ::DispatchMessageW(&message);
  }
}

void AnswerWhileBusy() {
  constexpr ULONGLONG kPause = 30;
  static ULONGLONG last = 0;
  const ULONGLONG now = ::GetTickCount64();
  if (now - last < kPause) return;
  last = now;
  // Removes nothing: sent messages are answered inside the call, and the input waiting for the
  // thread is taken in.
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  PaintPendingWindows();
}

void ProcessWaitingMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the program's own loop, which ends on it once the run is over.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool ProcessMessagesOfRun(HWND dialog) {
  const auto isInput = [](UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
  };
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (message.message == WM_TIMER) continue;
    if (isInput(message.message) && (message.hwnd == dialog || ::IsChild(dialog, message.hwnd))) {
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return true;
}

std::string EditText(HWND box) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(box, &text[0], static_cast<int>(text.size()))));
  return win32::Narrow(text);
}

void SetEditText(HWND box, const std::string& text) {
  ::SetWindowTextW(box, win32::Wide(text).c_str());
}

}  // namespace nimbra
