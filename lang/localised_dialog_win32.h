// The base of the program's dialogs that show the language's texts: the language file applied
// when the controls exist, the header band and its caption in one colour, click handlers and
// label texts by control name; and the modal flag raised while a dialog shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/program.h"
#include "lang/built_localisation_win32.h"
#include "ui/dialog_win32.h"

namespace nimbra {

class LocalisedDialog : public ui::DialogWindow {
 public:
  // The program's dialogs draw in the program's font.
  void RunModal(HWND owner) { DialogWindow::RunModal(owner, ::GetModuleHandleW(nullptr), {}); }

 protected:
  LocalisedDialog(Program& program, const ui::WindowDesign& design)
      : DialogWindow(design), program_(program) {}

  // The header band and its caption `flHdr` in `bandColour`, then the language's texts.
  void Prepare(uint32_t bandColour);
  void OnClick(const char* name, int index, std::function<void()> action);
  void SetLabelColour(const char* name, uint32_t colour);
  void SetLabelText(const char* name, const std::string& text);

  Program& program_;

 private:
  std::unique_ptr<BuiltLocalisation> localisation_;
};

// Raises the shared modal flag for as long as a dialog is shown.
class ModalFlag {
 public:
  explicit ModalFlag(Program& program);
  ~ModalFlag();
  ModalFlag(const ModalFlag&) = delete;
  ModalFlag& operator=(const ModalFlag&) = delete;

 private:
  Program& program_;
  bool wasOpen_;
};

}  // namespace nimbra
