// The cookie dialog's Windows part.
#include "wash/cookie_dialog_win32.h"

#include "app/program.h"
#include "lang/help.h"
#include "lang/localised_dialog_win32.h"
#include "ui/check_list_win32.h"
#include "wash/cookie_dialog.h"

namespace nimbra {
namespace {

constexpr const char* kHelpTopic = "IE_KEEP";

class CookieWindow : public LocalisedDialog, private CookieDialogView {
 public:
  explicit CookieWindow(Program& program)
      : LocalisedDialog(program, CookieDialogDesign()),
        model_(program, *this, LocalTimeOfFileTime) {}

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
    if (header.hwndFrom != built().Handle("lbCookies") || header.code != LVN_ITEMCHANGED) {
      return false;
    }
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    *result = 0;
    if (filling_ || change.iItem < 0) return true;
    if ((change.uChanged & LVIF_STATE) == 0) return true;
    int row = 0;
    bool checked = false;
    if (ui::CheckMarkTurned(change, &row, &checked)) model_.SetChecked(row, checked);
    if ((change.uNewState & LVIS_FOCUSED) != 0 && (change.uOldState & LVIS_FOCUSED) == 0) {
      model_.SelectItem(change.iItem);
    }
    return true;
  }

  // CookieDialogView
  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }
  void ShowItems(const std::vector<CookieItem>& items, int current) override {
    HWND list = built().Handle("lbCookies");
    if (list == nullptr) return;
    filling_ = true;
    std::vector<ui::CheckListRow> rows;
    for (const CookieItem& item : items) {
      rows.push_back(
          {item.name, item.checked ? ui::CheckMark::kChecked : ui::CheckMark::kUnchecked});
    }
    // The same sites again (a check mark changed): only their marks, so the list keeps its place.
    if (static_cast<size_t>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) == rows.size()) {
      ui::UpdateCheckMarks(list, rows, current);
    } else {
      ui::FillCheckList(list, rows, current);
    }
    filling_ = false;
  }

  void ShowDetails(const CookieDetails& details) override {
    SetLabelText("flCreatedDate", details.created);
    SetLabelText("flSizeVal", details.size);
    if (HWND contents = built().Handle("txtContents")) {
      ::SetWindowTextW(contents, win32::Wide(details.contents).c_str());
    }
  }

  void ShowStatus(const std::string& text) override { SetLabelText("flStatus", text); }

  void Close() override { EndDialog(); }

  CookieDialog model_;
  bool filling_ = false;
};

}  // namespace

LocalTime LocalTimeOfFileTime(uint64_t fileTime) {
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(fileTime & 0xFFFFFFFFu);
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  FILETIME local;
  SYSTEMTIME parts;
  if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &parts)) {
    return CalendarTimeOf(fileTime);
  }
  LocalTime time;
  time.year = parts.wYear;
  time.month = parts.wMonth;
  time.day = parts.wDay;
  time.hour = parts.wHour;
  time.minute = parts.wMinute;
  time.second = parts.wSecond;
  time.millisecond = parts.wMilliseconds;
  return time;
}

void RunCookieDialog(Program& program, HWND owner) {
  CookieWindow window(program);
  window.RunModal(owner);
}

}  // namespace nimbra
