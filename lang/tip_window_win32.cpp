// The tip of the day window: a thin view over the tip dialog's state.
#include "lang/tip_window_win32.h"

#include "lang/localised_dialog_win32.h"
#include "lang/tips.h"
#include "ui/flat_button_win32.h"

namespace nimbra {
namespace {

class TipWindow : public LocalisedDialog {
 public:
  TipWindow(Program& program, const TipSelection& selection)
      : LocalisedDialog(program, TipDialogDesign()), tips_(program, selection) {}

  int Number() const { return tips_.Number(); }

 private:
  void OnBuilt() override {
    const Palette& palette = program_.values.palette;
    Prepare(palette.PanelColour);
    SetLabelColour("flTipBase", palette.HeaderColour);
    SetLabelColour("flTip", palette.HeaderColour);
    // The sign lies on the tip's frame, not on the dialog's background.
    if (auto* sign = built().Control<ui::PictureControl>("picTip")) {
      sign->SetUnderColour(palette.HeaderColour);
    }
    for (const char* step : {"fbPrev", "fbNext"}) {
      if (auto* button = built().Control<ui::QButton>(step)) {
        button->Set(&ui::ButtonModel::SetEnabled, tips_.StepsEnabled());
      }
    }
    ::SendMessageW(built().Handle("chbShowTips"), BM_SETCHECK,
                   program_.settings.Tips ? BST_CHECKED : BST_UNCHECKED, 0);
    OnClick("fbPrev", -1, [this] { SetLabelText("flTip", tips_.Show(-1)); });
    OnClick("fbNext", -1, [this] { SetLabelText("flTip", tips_.Show(+1)); });
    OnClick("fbOK", -1, [this] { EndDialog(); });
    SetLabelText("flTip", tips_.Show(0));
  }

  void OnClosed() override {
    showTips_ = ::SendMessageW(built().Handle("chbShowTips"), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

 public:
  bool ShowTips() const { return showTips_; }

 private:
  TipDialog tips_;
  bool showTips_ = false;
};

}  // namespace

bool RunTipWindow(Program& program, HWND owner, const std::function<void(bool)>& showTipsChosen) {
  return ShowTips(program, [&](const TipSelection& selection) {
    ModalFlag modal(program);
    TipWindow window(program, selection);
    window.RunModal(owner);
    // The Settings page shows the option: the choice goes through it, not behind its back.
    if (window.ShowTips() != program.settings.Tips) {
      if (showTipsChosen) {
        showTipsChosen(window.ShowTips());
      } else {
        program.settings.Tips = window.ShowTips();
      }
    }
    return window.Number();
  });
}

}  // namespace nimbra
