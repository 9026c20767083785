// A standard control's messages seen first by a function of the window that holds it: the
// function may take a message for itself or hand it on to the control's own handling.
#pragma once

#include <functional>

#include "app/windows_support_win32.h"

namespace nimbra::ui {

class MessageHook {
 public:
  // Answers every message of the control; `Previous` gives the control's own answer.
  using Handler = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

  MessageHook() = default;
  MessageHook(const MessageHook&) = delete;
  MessageHook& operator=(const MessageHook&) = delete;
  ~MessageHook() { Detach(); }

  // False when the control could not be hooked; it then works without the hook's additions.
  bool Attach(HWND window, Handler handler);
  void Detach();
  static LRESULT Previous(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefSubclassProc(window, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);

  HWND window_ = nullptr;
  Handler handler_;
};

// True for a WM_GETDLGCODE that asks about an Enter key press: a control that answers it with
// DLGC_WANTALLKEYS receives the key instead of the window's default button handling.
inline bool AsksForEnter(UINT message, LPARAM lParam) {
  const auto* key = reinterpret_cast<const MSG*>(lParam);
  return message == WM_GETDLGCODE && key != nullptr && key->message == WM_KEYDOWN &&
         key->wParam == VK_RETURN;
}

}  // namespace nimbra::ui
