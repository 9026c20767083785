// The "Cookies" dialog's logic: the cookie files found, their check marks, the details of the
// current one and the keep list they become. The window only shows the model and forwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/system.h"
#include "ui/check_list_dialog.h"
#include "ui/window_design.h"
#include "wash/cookie_keep_list.h"

namespace nimbra {

class Program;

// The longest part of a cookie file the dialog shows, in characters.
constexpr size_t kCookieContentsLimit = 32768;

struct CookieItem {
  std::string name;  // lower case, as listed
  bool checked = false;
};

// What the "Cookie info" frame shows.
struct CookieDetails {
  std::string created = "-";
  std::string size = "-";
  std::string contents;
};

// The dialog as the model sees it.
class CookieDialogView {
 public:
  virtual ~CookieDialogView() = default;
  // The whole list, with the current item (-1: none).
  virtual void ShowItems(const std::vector<CookieItem>& items, int current) = 0;
  virtual void ShowDetails(const CookieDetails& details) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void Close() = 0;
  // The dialog's window, which owns the error it reports.
  virtual intptr_t Window() = 0;
};

// A cookie file's text as the contents box shows it: every CR LF and every bare LF made CR LF, so
// that files with Unix line ends show one line per entry.
std::string CookieContentsText(const std::string& text);
// "05 March 2004 14:03:09", the month named in the system's language.
std::string CookieDateText(System& system, const LocalTime& time);
// A file time (UTC) as a calendar time, for systems that report no local time zone.
LocalTime CalendarTimeOf(uint64_t fileTime);

// The "Cookies" window as designed.
const ui::WindowDesign& CookieDialogDesign();

class CookieDialog : public ui::CheckListDialogModel {
 public:
  // How a file time becomes the local time shown; the window passes LocalTimeOfFileTime
  // (cookie_dialog_win32.h).
  using LocalTimeOf = std::function<LocalTime(uint64_t fileTime)>;

  CookieDialog(Program& program, CookieDialogView& view, LocalTimeOf localTimeOf = CalendarTimeOf);

  // Opening: the modal flag, the keep list, the cookie files found, the first one's details.
  void Open() override;
  // The current item changed (ignored while the model itself fills or checks the list).
  void SelectItem(int index) override;
  // The user checked or unchecked an item.
  void SetChecked(int index, bool checked) override;
  void SelectAll() override { CheckEvery(true); }
  void DeselectAll() override { CheckEvery(false); }
  // OK: the checked items become the keep list, saved; the dialog closes. A list that cannot be
  // saved is reported and the dialog stays open with its check marks, since closing would tell
  // the user the cookies are kept while the next wash deletes them.
  void Ok() override;
  // Cancel (and every other way of closing): the file is left as it was.
  void Cancel() override;

  const std::vector<CookieItem>& Items() const { return items_; }
  int Current() const { return current_; }
  const CookieDetails& Details() const { return details_; }
  std::string StatusText() const;
  const std::string& CookiesFolder() const { return folder_; }

 private:
  void Fill();
  void CheckEvery(bool checked);
  void RefreshDetails();
  void Finish();

  Program& program_;
  CookieDialogView& view_;
  LocalTimeOf localTimeOf_;
  std::string folder_;
  CookieKeepList keepList_;
  int keepListRead_ = 0;  // the result of reading the list file when the dialog opened
  std::vector<CookieItem> items_;
  int current_ = -1;
  CookieDetails details_;
  bool suppress_ = false;
  bool open_ = false;
};

}  // namespace nimbra
