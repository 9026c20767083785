// A control's messages seen first by its window.
#include "ui/message_hook_win32.h"

#include <utility>

namespace nimbra::ui {
namespace {

// One hook per control: the hook's identifier among the control's subclasses.
constexpr UINT_PTR kHookId = 0x4E48;

}  // namespace

bool MessageHook::Attach(HWND window, Handler handler) {
  Detach();
  if (window == nullptr || !handler) return false;
  handler_ = std::move(handler);
  if (!::SetWindowSubclass(window, &MessageHook::Procedure, kHookId,
                           reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  window_ = window;
  return true;
}

void MessageHook::Detach() {
  if (window_ == nullptr) return;
  ::RemoveWindowSubclass(window_, &MessageHook::Procedure, kHookId);
  window_ = nullptr;
}

LRESULT CALLBACK MessageHook::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
  auto* hook = reinterpret_cast<MessageHook*>(self);
  if (message == WM_NCDESTROY) {
    // The control goes first: the hook has nothing left to let go of.
    hook->Detach();
    return Previous(window, message, wParam, lParam);
  }
  return hook->handler_(window, message, wParam, lParam);
}

}  // namespace nimbra::ui
