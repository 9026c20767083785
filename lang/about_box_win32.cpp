// The about box: the version, the maker's links and OK.
#include "lang/about_box_win32.h"

#include <algorithm>

#include "lang/about_box.h"
#include "lang/localised_dialog_win32.h"
#include "lang/web_links.h"
#include "ui/caption_extent_win32.h"
#include "ui/dpi.h"
#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"

namespace nimbra {
namespace {

class AboutBox : public LocalisedDialog {
 public:
  explicit AboutBox(Program& program) : LocalisedDialog(program, AboutBoxDesign()) {}

 private:
  void OnBuilt() override {
    Prepare(program_.values.palette.PanelColour);
    SetLabelText("flHdr", AboutHeaderCaption(program_.strings, program_.values.VersionText));
    PlaceLinks();
    for (int i = 0; i < kAboutLinks; ++i) {
      // `i` is captured by value because the click comes after the loop has ended.
      OnClick("fbLink", i, [this, i] { OpenAboutLink(program_, i); });
    }
    OnClick("fbOK", -1, [this] { EndDialog(); });
  }

  // The labels take the width of the widest caption, in the language shown, and the links
  // start 5 pixels right of them.
  void PlaceLinks() {
    int widest = 0;
    for (int i = 0; i < kAboutLinks; ++i) {
      const ui::ControlDesign* label = design().Find("lblAbout", 2 + i);
      ui::CaptionExtent extent;
      if (label != nullptr && ui::MeasureCaption(built(), *label, 0, 0, &extent)) {
        widest = std::max(widest, extent.width);
      }
    }
    // Measured in the screen's pixels, placed in the design's.
    widest = ui::ToDesignPixels(widest, built().dpi()) + 1;
    for (int i = 0; i < kAboutLinks; ++i) {
      const ui::Box label = built().Placed("lblAbout", 2 + i);
      built().Place("lblAbout", 2 + i, label.left, label.top, widest, label.height);
      const ui::Box link = built().Placed("fbLink", i);
      const int left = label.left + widest + 5;
      built().Place("fbLink", i, left, link.top, design().width - 8 - left, link.height);
      if (auto* button = built().Control<ui::QButton>("fbLink", i)) {
        button->Set(&ui::ButtonModel::SetCaption, AboutLinkCaption(i));
      }
    }
  }
};

}  // namespace

void RunAboutBox(Program& program, HWND owner) {
  // Declared before the box, so the flag is destroyed after it.
  ModalFlag modal(program);
  AboutBox box(program);
  box.RunModal(owner);
}

}  // namespace nimbra
