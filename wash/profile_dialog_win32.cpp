// The profile dialogs' Windows part.
#include "wash/profile_dialog_win32.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/program.h"
#include "lang/built_localisation_win32.h"
#include "lang/help.h"
#include "lang/language_file.h"
#include "protect/run_display_win32.h"
#include "ui/check_list_win32.h"
#include "ui/dialog_win32.h"
#include "ui/flat_button_win32.h"
#include "ui/label_win32.h"
#include "wash/cookie_dialog_win32.h"
#include "wash/profile_dialog.h"

namespace nimbra {
namespace {

// How long the search may run between two looks at the message queue: short enough that the
// window follows it and the abort keys reach the system, long enough not to slow it down.
constexpr ULONGLONG kSearchBreath = 40;
// The gap between the value of "Created:" and its label.
constexpr int kCreatedGap = 7;

class ProfileWindow : public ui::DialogWindow, private ProfileDialogView {
 public:
  ProfileWindow(Program& program, ProfileBrowser browser)
      : DialogWindow(ProfileDialogDesign(browser)),
        program_(program),
        browser_(browser),
        model_(program, browser, *this, LocalTimeOfFileTime) {}

  void Run(HWND owner) {
    RunModal(owner, ::GetModuleHandleW(nullptr), ui::FontInfo{});
    if (opened_) model_.Closed();
  }

 private:
  void OnBuilt() override {
    const Palette& palette = program_.values.palette;
    SetHeaderBand({0, 0, design().width, ui::kDialogBand}, palette.HeaderColour);
    if (auto* header = built().Control<ui::QLabel>("flHdr")) {
      header->Change([&palette](ui::LabelProperties& p) { p.BackColor = palette.HeaderColour; });
    }
    ::SetWindowTextW(hwnd(), win32::Wide(ProfileDialogCaption(browser_)).c_str());
    click("fbOK", [this] { model_.Ok(); });
    click("fbCancel", [this] { model_.Cancel(); });
    click("fbFind", [this] { Find(); });
    click("fbHelp", [this] { ShowHelp(program_, model_.HelpTopic()); });
    localisation_ =
        std::make_unique<BuiltLocalisation>(std::vector<ui::BuiltWindow*>{&built()}, hwnd());
    ApplyLanguage(program_, *localisation_);
    PlaceCreatedDate();
    opened_ = true;
    model_.Open();
  }

  void click(const char* name, std::function<void()> action) {
    if (auto* button = built().Control<ui::QButton>(name)) {
      button->events().Click = std::move(action);
    }
  }

  // The date follows its label, whose width the language's word for "Created:" decides.
  void PlaceCreatedDate() {
    auto* label = built().Control<ui::QLabel>("lblProf", 0);
    if (label == nullptr) return;
    const ui::Box box = built().Placed("lblProf", 0);
    const ui::Box date = built().Placed("flCreatedDate");
    const std::wstring text = win32::Wide(label->properties().Caption);
    HDC dc = ::GetDC(hwnd());
    HGDIOBJ was = ::SelectObject(dc, built().font());
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, was);
    ::ReleaseDC(hwnd(), dc);
    // The label's own padding on either side of its text.
    const int width = extent.cx + 2 * label->properties().Padding_X;
    const int right = box.left + width + kCreatedGap;
    const int end = date.left + date.width;
    built().Place("lblProf", 0, box.left, box.top, width, box.height);
    built().Place("flCreatedDate", -1, right, date.top, std::max(end - right, 40), date.height);
  }

  // The search runs inside the click: while it runs, the dialog takes no input but its
  // repainting, and the controls that could start, end or change anything are disabled.
  void Find() {
    if (searching_) return;
    searching_ = true;
    EnableWhileIdle(false);
    lastBreath_ = ::GetTickCount64();
    model_.Find();
    searching_ = false;
    ShowFolderNow();
    EnableWhileIdle(true);
    if (HWND find = built().Handle("fbFind")) ::SetFocus(find);
  }

  void EnableWhileIdle(bool enabled) {
    for (const char* name : {"fbFind", "fbOK", "fbCancel"}) {
      if (auto* button = built().Control<ui::QButton>(name)) {
        button->Set(&ui::ButtonModel::SetEnabled, enabled);
      }
    }
    if (HWND list = built().Handle("lbProf")) ::EnableWindow(list, enabled);
    ::EnableMenuItem(::GetSystemMenu(hwnd(), FALSE), SC_CLOSE,
                     MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }

  // Lets the window repaint and the system take the keyboard's state (the abort combination is
  // read from it) while the search holds the message loop; the dialog's input and the program's
  // timers wait for the search to end.
  void Breathe(bool now) {
    const ULONGLONG tick = ::GetTickCount64();
    if (!now && tick - lastBreath_ < kSearchBreath) return;
    lastBreath_ = tick;
    ShowFolderNow();
    // Once the program is to end, the search itself runs to its end.
    if (!quitting_) quitting_ = !ProcessMessagesOfRun(hwnd());
  }

  void ShowFolderNow() {
    if (shownFolder_ == folder_) return;
    shownFolder_ = folder_;
    setLabel("flDir", folder_);
  }

  void OnCloseAsked() override {
    if (!searching_) model_.Cancel();
  }

  bool Notify(const NMHDR& header, LRESULT* result) override {
    if (header.hwndFrom != built().Handle("lbProf") || header.code != LVN_ITEMCHANGED) {
      return false;
    }
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    *result = 0;
    if (filling_ || change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) return true;
    const UINT was = change.uOldState & LVIS_STATEIMAGEMASK;
    const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
    const auto index = static_cast<size_t>(change.iItem);
    if (was != now && now != 0 && was != 0) {
      model_.SetChecked(index, now == INDEXTOSTATEIMAGEMASK(2));
    }
    if ((change.uNewState & LVIS_FOCUSED) != 0 && (change.uOldState & LVIS_FOCUSED) == 0) {
      model_.SelectItem(index);
    }
    return true;
  }

  // ProfileDialogView
  void ClearList() override {
    if (HWND list = built().Handle("lbProf")) ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  }

  void AddItem(const std::string& folder, bool checked) override {
    HWND list = built().Handle("lbProf");
    if (list == nullptr) return;
    filling_ = true;
    ui::AppendCheckListRow(
        list, {folder, checked ? ui::CheckMark::kChecked : ui::CheckMark::kUnchecked});
    filling_ = false;
    ::UpdateWindow(list);
    if (searching_) Breathe(true);
  }

  // The single column as wide as the longest folder, so that the list scrolls sideways to it.
  void FitListExtent() override {
    HWND list = built().Handle("lbProf");
    if (list == nullptr) return;
    RECT client{};
    ::GetClientRect(list, &client);
    int widest = client.right - client.left;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      RECT label{};
      label.left = LVIR_LABEL;
      ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&label));
      wchar_t text[MAX_PATH * 2] = {};
      LVITEMW item{};
      item.iSubItem = 0;
      item.pszText = text;
      item.cchTextMax = static_cast<int>(std::size(text));
      ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
      const int textWidth = static_cast<int>(
          ::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
      // The check box and the item's own margins lie left of the label; a little room right.
      widest = std::max(widest, static_cast<int>(label.left) + textWidth + 12);
    }
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, widest);
  }

  void SetSelectionText(const std::string& text) override { setLabel("flStat", text); }
  void SetCreatedText(const std::string& text) override { setLabel("flCreatedDate", text); }

  // Called for every folder of the search: shown at the next breath, which also lets the
  // window repaint.
  void SetSearchedFolder(const std::string& text) override {
    folder_ = text;
    if (searching_) {
      Breathe(text.empty());
    } else {
      ShowFolderNow();
    }
  }

  void SetProgressText(const std::string& text) override {
    setLabel("lblProg", text);
    if (searching_) Breathe(true);
  }

  void CloseDialog() override { EndDialog(); }
  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }

  void setLabel(const char* name, const std::string& text) {
    if (auto* label = built().Control<ui::QLabel>(name)) {
      label->Change([&text](ui::LabelProperties& p) { p.Caption = text; });
    }
  }

  Program& program_;
  ProfileBrowser browser_;
  ProfileDialog model_;
  std::unique_ptr<BuiltLocalisation> localisation_;
  bool opened_ = false;
  bool filling_ = false;
  bool searching_ = false;
  bool quitting_ = false;
  ULONGLONG lastBreath_ = 0;
  std::string folder_;       // the folder the search is in
  std::string shownFolder_;  // the one `flDir` shows
};

}  // namespace

void RunProfileDialog(Program& program, ProfileBrowser browser, HWND owner) {
  ProfileWindow window(program, browser);
  window.Run(owner);
}

}  // namespace nimbra
