// The add dialog's design and its work.
#include "autorun/autorun_add_dialog.h"

#include "app/paths.h"
#include "app/program.h"
#include "app/settings.h"
#include "autorun/autorun_page.h"

namespace nimbra {
namespace {

// Lays out the add dialog as data and does its work without touching a window. The design is built
// once and handed out by reference. The dialog object keeps no field values of its own: browsing
// rewrites the strings it is given, and OK passes the request to the manager, which writes the
// entry and reloads its list before the checkbox state is stored.
constexpr int kWidth = 440;
constexpr int kFieldLeft = 110;
constexpr int kRight = kWidth - 16;

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  ui::WindowDesign design;
  design.name = "frmAutorunAdd";
  design.caption = "Add item in the autorun";
  design.width = kWidth;
  design.height = 214;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Input new autorun item properties:");
  const auto label = [&c](int index, int top, const char* caption) {
    // Each label starts 3 lower than its field so that the texts line up; it is 110 - 20 = 90 wide
    // and ends at 106, just short of the fields at 110.
    c.push_back(DialogControl("lblVal", index, DesignKind::kLabel,
                              {16, top + 3, kFieldLeft - 20, 16},
                              std::string("Caption=") + caption + "\nBorder=0\nTextAlign=0"));
  };
  label(0, 68, "Name:");
  c.push_back(
      DialogControl("txtVal", 0, DesignKind::kTextBox, {kFieldLeft, 68, kRight - kFieldLeft, 20}));
  label(1, 95, "Command line:");
  // Room is left for the browse button: 424 - 110 - 35 = 279 wide, so the field ends at 389 and
  // the button starts at 394.
  c.push_back(DialogControl("txtVal", 1, DesignKind::kTextBox,
                            {kFieldLeft, 95, kRight - kFieldLeft - 35, 20}));
  c.push_back(DialogControl("fbBrowse", -1, DesignKind::kFlatButton, {kRight - 30, 95, 30, 20},
                            "Caption=..."));
  label(2, 122, "Location:");
  c.push_back(DialogControl("cmbLocation", -1, DesignKind::kComboBox,
                            {kFieldLeft, 122, kRight - kFieldLeft, 180}));
  c.push_back(DialogControl("chbEnable", -1, DesignKind::kCheckBox, {kFieldLeft, 150, 250, 18},
                            "Caption=Enable this item"));
  ui::AddDialogButtons(c, kWidth, 182);
  return design;
}

}  // namespace

const ui::WindowDesign& AutorunAddDialogDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

std::vector<AutorunPlaceChoice> AutorunAddDialog::Places() const {
  return AddDialogPlaces(program_.strings, manager_.Locations());
}

bool AutorunAddDialog::InitiallyEnabled() const { return ReadAutorunAddEnable(program_); }

bool AutorunAddDialog::Browse(intptr_t owner, std::string* name, std::string* commandLine) {
  const std::string chosen = ChooseAutorunProgram(program_, owner, *commandLine);
  // An empty choice means the user cancelled, so both strings must stay untouched.
  if (chosen.empty()) return false;
  *commandLine = chosen;
  *name = BaseNameOf(CommandProgram(chosen));
  return true;
}

bool AutorunAddDialog::Ok(const AutorunAddRequest& request) {
  if (!manager_.AddAutorunItem(request.name, request.location, request.commandLine,
                               request.enabled)) {
    return false;
  }
  // Stored only after a successful add, so a refused entry does not change how the dialog opens
  // next time.
  WriteAutorunAddEnable(program_, request.enabled);
  return true;
}

}  // namespace nimbra
