// The "Keep sites" dialog's Windows part.
#include "browsers/site_keep_dialog_win32.h"

#include "app/program.h"
#include "browsers/site_keep_dialog.h"
#include "lang/help.h"
#include "lang/localised_dialog_win32.h"
#include "ui/check_list_win32.h"

namespace nimbra {
namespace {

constexpr const char* kHelpTopic = "BROWSERS_KEEP";

class SiteKeepWindow : public LocalisedDialog, private SiteKeepDialogView {
 public:
  explicit SiteKeepWindow(Program& program)
      : LocalisedDialog(program, SiteKeepDialogDesign()), model_(program, *this) {}

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.HeaderColour);
    OnClick("fbOK", -1, [this] { model_.Ok(); });
    OnClick("fbCancel", -1, [this] { model_.Cancel(); });
    OnClick("fbSelAll", -1, [this] { model_.SelectAll(); });
    OnClick("fbDeselect", -1, [this] { model_.DeselectAll(); });
    OnClick("fbHelp", -1, [this] { ShowHelp(program_, kHelpTopic); });
    model_.Open();
  }

  void OnCloseAsked() override { model_.Cancel(); }

  bool Notify(const NMHDR& header, LRESULT* result) override {
    if (header.hwndFrom != built().Handle("lbSites") || header.code != LVN_ITEMCHANGED) {
      return false;
    }
    *result = 0;
    int row = 0;
    bool checked = false;
    if (!filling_ &&
        ui::CheckMarkTurned(reinterpret_cast<const NMLISTVIEW&>(header), &row, &checked)) {
      model_.SetChecked(row, checked);
    }
    return true;
  }

  // SiteKeepDialogView
  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }

  void ShowItems(const std::vector<SiteKeepItem>& items) override {
    HWND list = built().Handle("lbSites");
    if (list == nullptr) return;
    std::vector<ui::CheckListRow> rows;
    for (const SiteKeepItem& item : items) {
      rows.push_back({SiteKeepItemText(item),
                      item.checked ? ui::CheckMark::kChecked : ui::CheckMark::kUnchecked});
    }
    filling_ = true;
    // The same sites again (a check mark changed): only their marks, so the list keeps its place.
    if (static_cast<size_t>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) == rows.size()) {
      ui::UpdateCheckMarks(list, rows, -1);
    } else {
      ui::FillCheckList(list, rows, -1);
    }
    filling_ = false;
  }

  void ShowStatus(const std::string& text) override { SetLabelText("flStatus", text); }

  void Close() override { EndDialog(); }

  SiteKeepDialog model_;
  bool filling_ = false;
};

}  // namespace

void RunSiteKeepDialog(Program& program, HWND owner) {
  SiteKeepWindow window(program);
  window.RunModal(owner);
}

}  // namespace nimbra
