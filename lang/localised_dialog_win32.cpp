// The base of the program's dialogs that show the language's texts.
#include "lang/localised_dialog_win32.h"

#include "app/startup.h"
#include "lang/language_file.h"
#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"

namespace nimbra {

// Needs the controls and the window handle to exist already, since it changes the label `flHdr`
// and passes both on to the localisation.
void LocalisedDialog::Prepare(uint32_t bandColour) {
  SetHeaderBand({0, 0, design().width, ui::kDialogBand}, bandColour);
  SetLabelColour("flHdr", bandColour);
  // Held in a member, so the object lives on after this call; a second call replaces it.
  localisation_ =
      std::make_unique<BuiltLocalisation>(std::vector<ui::BuiltWindow*>{&built()}, hwnd());
  ApplyLanguage(program_, *localisation_);
}

// Replaces the button's click handler. When no button has this name and index, the action is
// dropped silently.
void LocalisedDialog::OnClick(const char* name, int index, std::function<void()> action) {
  if (auto* button = built().Control<ui::QButton>(name, index)) {
    button->events().Click = std::move(action);
  }
}

void LocalisedDialog::SetLabelColour(const char* name, uint32_t colour) {
  if (auto* label = built().Control<ui::QLabel>(name)) {
    label->Change([colour](ui::LabelProperties& p) { p.BackColor = colour; });
  }
}

void LocalisedDialog::SetLabelText(const char* name, const std::string& text) {
  if (auto* label = built().Control<ui::QLabel>(name)) {
    label->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
  }
}

ModalFlag::ModalFlag(Program& program)
    : program_(program), wasOpen_(program.ModalDialogOpen) {
  SetModalDialogOpen(program_, true);
  program_.reporter.BeginBusyRun();
}

ModalFlag::~ModalFlag() {
  program_.reporter.EndBusyRun();
  // A dialog opened from another leaves the flag raised for the outer one.
  if (!wasOpen_) SetModalDialogOpen(program_, false);
}

}  // namespace nimbra
