// The chosen files' password dialog: its design and its checks.
#include "protect/chosen_crypt_dialog.h"

#include "lang/string_table.h"
#include "app/text.h"

namespace nimbra {
namespace {

constexpr int kWidth = 420;
constexpr int kLabelLeft = 12;
constexpr int kFieldLeft = 170;
constexpr int kFirstRow = 148;
constexpr int kRowStep = 28;

ui::WindowDesign MakeDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  ui::WindowDesign design;
  design.name = "frmCryptChosen";
  design.caption = "Encrypt with Nimbra";
  design.width = kWidth;
  design.height = 272;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Encrypt these files with a password:");
  c.push_back(DialogControl(kChosenCryptList, -1, DesignKind::kListBox,
                            {kLabelLeft, 60, kWidth - 2 * kLabelLeft, 80}));
  const char* const captions[] = {"Password:", "Password confirmation:"};
  for (int i = 0; i < 2; ++i) {
    const int top = kFirstRow + i * kRowStep;
    c.push_back(DialogControl("lblCryptPass", i, DesignKind::kLabel,
                              {kLabelLeft, top + 3, kFieldLeft - kLabelLeft - 6, 16},
                              std::string("Caption=") + captions[i] + "\nBorder=0\nTextAlign=0"));
    c.push_back(DialogControl(kChosenCryptPassword, i, DesignKind::kTextBox,
                              {kFieldLeft, top, kWidth - kFieldLeft - kLabelLeft, 22},
                              "PasswordChar=*"));
  }
  c.push_back(DialogControl(kChosenCryptDelete, -1, DesignKind::kCheckBox,
                            {kLabelLeft, kFirstRow + 2 * kRowStep + 2, kWidth - 2 * kLabelLeft, 18},
                            "Caption=Delete input files"));
  ui::AddDialogButtons(c, kWidth, kFirstRow + 2 * kRowStep + 32);
  return design;
}

}  // namespace

const ui::WindowDesign& ChosenCryptDialogDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

int ChosenPasswordProblem(const std::string& password, const std::string& confirmation,
                          bool encrypt) {
  if (password.empty()) return -3;
  if (encrypt && password != confirmation) return -4;
  return 0;
}

std::string ChosenItemList(const StringTable& strings, const std::vector<std::string>& paths,
                           size_t shown) {
  std::string list;
  const size_t listed = paths.size() > shown ? shown - 1 : paths.size();
  for (size_t i = 0; i < listed; ++i) {
    if (!list.empty()) list += "\r\n";
    list += "\"" + paths[i] + "\"";
  }
  if (listed < paths.size()) {
    list += "\r\n" + FillInserts(strings.Text("Shell_More"), {std::to_string(paths.size() - listed)});
  }
  return list;
}

}  // namespace nimbra
