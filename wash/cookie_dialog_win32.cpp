// The cookie dialog's Windows part.
#include "wash/cookie_dialog_win32.h"

#include "app/program.h"
#include "lang/check_list_dialog_win32.h"
#include "wash/cookie_dialog.h"

namespace nimbra {
namespace {

// Connects the CookieDialog model to a list view with check boxes and to the labels, buttons and
// text box around it. Clicks and list notifications become calls on the model, which answers
// through the CookieDialogView methods implemented here. filling_ marks the time in which the
// window itself changes the list, when the resulting notifications must not reach the model as
// user input. LocalTimeOfFileTime gives the model its local times, and RunCookieDialog holds the
// window for one modal run.
constexpr const char* kHelpTopic = "IE_KEEP";

class CookieWindow : public CheckListDialog, private CookieDialogView {
 public:
  explicit CookieWindow(Program& program)
      : CheckListDialog(program, CookieDialogDesign(), "lbCookies", kHelpTopic),
        model_(program, *this, LocalTimeOfFileTime) {}

 private:
  ui::CheckListDialogModel& model() override { return model_; }

  // CookieDialogView
  intptr_t Window() override { return reinterpret_cast<intptr_t>(hwnd()); }
  void ShowItems(const std::vector<CookieItem>& items, int current) override {
    std::vector<ui::CheckListRow> rows;
    for (const CookieItem& item : items) rows.push_back({item.name, MarkOf(item.checked)});
    ShowRows(rows, current);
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
};

}  // namespace

LocalTime LocalTimeOfFileTime(uint64_t fileTime) {
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(fileTime & 0xFFFFFFFFu);
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  FILETIME local;
  SYSTEMTIME parts;
  // The second call reads what the first one wrote, so the order matters; if either fails, the UTC
  // calendar time is used.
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
