// The "Keep sites" dialog's Windows part.
#include "browsers/site_keep_dialog_win32.h"

#include "app/program.h"
#include "browsers/site_keep_dialog.h"
#include "lang/check_list_dialog_win32.h"

namespace nimbra {
namespace {

constexpr const char* kHelpTopic = "BROWSERS_KEEP";

class SiteKeepWindow : public CheckListDialog, private SiteKeepDialogView {
 public:
  explicit SiteKeepWindow(Program& program)
      : CheckListDialog(program, SiteKeepDialogDesign(), "lbSites", kHelpTopic),
        model_(program, *this) {}

 private:
  ui::CheckListDialogModel& model() override { return model_; }

  // SiteKeepDialogView
  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }

  void ShowItems(const std::vector<SiteKeepItem>& items) override {
    std::vector<ui::CheckListRow> rows;
    for (const SiteKeepItem& item : items) {
      rows.push_back({SiteKeepItemText(item), MarkOf(item.checked)});
    }
    ShowRows(rows, -1);
  }

  void ShowStatus(const std::string& text) override { SetLabelText("flStatus", text); }

  void Close() override { EndDialog(); }

  SiteKeepDialog model_;
};

}  // namespace

void RunSiteKeepDialog(Program& program, HWND owner) {
  SiteKeepWindow window(program);
  window.RunModal(owner);
}

}  // namespace nimbra
