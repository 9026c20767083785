// The dialog "Add item in the autorun" without its window: its design, the places it offers,
// the browse button's filling of the name and command line, and OK adding the entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autorun/autorun_entries.h"
#include "autorun/autorun_locations.h"
#include "ui/window_design.h"

namespace nimbra {

class Program;

const ui::WindowDesign& AutorunAddDialogDesign();
inline constexpr const char* kAutorunAddHelpTopic = "AUTORUN_ADD";

// The fields of the dialog when OK is pressed.
struct AutorunAddRequest {
  std::string name;         // `txtVal`(0)
  std::string commandLine;  // `txtVal`(1)
  int location = 0;         // the item data of `cmbLocation`'s choice
  bool enabled = true;      // `chbEnable`
};

class AutorunAddDialog {
 public:
  AutorunAddDialog(Program& program, AutorunManager& manager)
      : program_(program), manager_(manager) {}

  // The places of `cmbLocation`, in its order; the first is chosen when the dialog opens.
  std::vector<AutorunPlaceChoice> Places() const;
  // The state of "Enable this item" when the dialog opens.
  bool InitiallyEnabled() const;
  // The browse button: a chosen program names the entry after its file and becomes its command
  // line; false (fields unchanged) when the user cancelled.
  bool Browse(intptr_t owner, std::string* name, std::string* commandLine);
  // OK: true when the entry was added (the dialog then closes); otherwise the error was reported
  // and the dialog stays with its fields.
  bool Ok(const AutorunAddRequest& request);

 private:
  Program& program_;
  AutorunManager& manager_;
};

}  // namespace nimbra
