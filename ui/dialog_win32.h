// The base of the program's dialogs: a window owned by another, made from its design, shown
// modally over its owner and centred on it. Enter and Esc reach the flat buttons marked as the
// dialog's OK and Cancel (Esc closes a dialog without a Cancel as its close box does), Alt with a
// letter the button or check box of that access key.
#pragma once

#include "ui/window_base_win32.h"
#include "ui/window_builder_win32.h"

namespace nimbra::ui {

class DialogWindow : public Window {
 public:
  // Builds the dialog, shows it over `owner` (disabled meanwhile) and returns once it closed.
  void RunModal(HWND owner, HINSTANCE resources, const FontInfo& font);
  // Ends the modal run: the dialog closes once the message being handled returns.
  void EndDialog() { running_ = false; }

  BuiltWindow& built() { return built_; }
  const WindowDesign& design() const { return design_; }

 protected:
  // `design`'s size is the dialog's client size.
  explicit DialogWindow(const WindowDesign& design) : design_(design) {}
  // The controls exist and the dialog is not shown yet.
  virtual void OnBuilt() {}
  // The modal run has ended; the dialog is still there (its window goes next).
  virtual void OnClosed() {}
  // The title bar's close box, Alt+F4 and the system menu: the dialog's Cancel.
  virtual void OnCloseAsked() { EndDialog(); }
  // A standard control's notification; true when handled.
  virtual bool Command(HWND control, int code) { return control == nullptr && code < 0; }
  virtual bool Notify(const NMHDR& header, LRESULT* result) {
    return header.hwndFrom == nullptr && result == nullptr;
  }
  // A band across the dialog's top painted in `colour` with the owner's large icon at its left.
  void SetHeaderBand(const Box& band, COLORREF colour);

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Captions of the language shown that need more room than the design's widen their controls,
  // move what follows them on their rows and, when a row no longer fits, widen the dialog.
  void FitCaptions(HWND owner);
  // Enter, Esc and access keys for the flat buttons; true when the message was used.
  bool PreviewKey(const MSG& message);
  void PaintHeader(HDC dc);

  const WindowDesign& design_;
  BuiltWindow built_;
  bool running_ = false;
  Box band_{};
  COLORREF bandColour_ = 0;
  HICON icon_ = nullptr;
};

}  // namespace nimbra::ui
