// The "Internet Explorer" page's check boxes and settings editor.
#include "wash/ie_page_win32.h"

#include "app/settings.h"
#include "ui/flat_button_win32.h"
#include "wash/ie_page.h"
#include "wash/option_boxes_win32.h"
#include "wash/page_colours_win32.h"

namespace nimbra {
namespace {

// Connects the page's check boxes, text boxes and buttons to the program's settings and to the
// IESettingsPage editor. A clicked box is stored through StoreOptionBox, while typed text goes to
// the editor, which holds it until Apply. OnBuilt attaches the buttons and then calls Load, which
// comes back through ShowFields to fill the boxes. TextOf allows one character beyond the text
// length, because GetWindowTextW also writes a closing null, and then cuts the string to the count
// returned.
std::string TextOf(HWND box) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(box, &text[0], static_cast<int>(text.size()))));
  return win32::Narrow(text);
}

}  // namespace

IEPage::IEPage(Program& program)
    : ui::PageWindow(IEPageDesign()), program_(program), editor_(program, *this) {}

void IEPage::OnBuilt() {
  ApplyPageColours(built(), program_.values.palette);
  ShowOptionBoxes(built(), "chIE", program_.settings.IEOptions);
  const auto click = [this](const char* name, int index, std::function<void()> action) {
    if (auto* button = built().Control<ui::QButton>(name, index)) {
      button->events().Click = std::move(action);
    }
  };
  click("fbIEKeep", -1, [this] {
    // Tested at each click, so the owner may set the handler after the page is built; until then
    // the button does nothing.
    if (keepList) keepList();
  });
  click("fbIEApply", -1, [this] { editor_.Apply(); });
  click("fbIEReset", -1, [this] { editor_.Reset(); });
  for (int i = 0; i < IESettingsFields::kPathCount; ++i) {
    // `i` is captured by value because the click comes long after the loop has ended.
    click("fbBrowse2", i, [this, i] { editor_.Browse(i); });
  }
  editor_.Load();
}

void IEPage::Arrange(ui::PageArrangement& arrangement, bool, bool) { ArrangeIEPage(arrangement); }

bool IEPage::Command(HWND control, int code) {
  if (code == BN_CLICKED) {
    for (int i = 0; i < static_cast<int>(kIEOptionCount); ++i) {
      if (built().Handle("chIE", i) != control) continue;
      const bool shown = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
      const bool kept = ConfirmIEOptionClick(program_, i, shown);
      if (kept != shown) ::SendMessageW(control, BM_SETCHECK, BST_UNCHECKED, 0);
      program_.settings.IEOptions[static_cast<size_t>(i)] = kept;
      return true;
    }
    return false;
  }
  if (code != EN_CHANGE || showing_) return false;
  for (int i = 0; i < IESettingsFields::kSettingCount; ++i) {
    if (built().Handle("txtIESetting", i) == control) {
      editor_.SettingChanged(i, TextOf(control));
      return true;
    }
  }
  for (int i = 0; i < IESettingsFields::kPathCount; ++i) {
    if (built().Handle("txtIEPath", i) == control) {
      editor_.PathChanged(i, TextOf(control));
      return true;
    }
  }
  return false;
}

void IEPage::ShowFields(const IESettingsFields& fields) {
  // SetWindowTextW raises the change messages before it returns, so they all arrive while this is
  // set. Without it, filling one box would count as an edit and enable Apply.
  showing_ = true;
  for (int i = 0; i < IESettingsFields::kSettingCount; ++i) {
    ::SetWindowTextW(built().Handle("txtIESetting", i),
                     win32::Wide(fields.settings[static_cast<size_t>(i)]).c_str());
  }
  for (int i = 0; i < IESettingsFields::kPathCount; ++i) {
    ::SetWindowTextW(built().Handle("txtIEPath", i),
                     win32::Wide(fields.paths[static_cast<size_t>(i)]).c_str());
  }
  showing_ = false;
}

void IEPage::EnableApply(bool enabled) {
  if (auto* apply = built().Control<ui::QButton>("fbIEApply")) {
    apply->Set(&ui::ButtonModel::SetEnabled, enabled);
  }
}

}  // namespace nimbra
