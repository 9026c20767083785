// The "Cookies" dialog's logic.
#include "wash/cookie_dialog.h"

#include <algorithm>
#include <memory>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

// Finds the *.txt files in the cookie folder, lets the user tick those to keep and turns the ticks
// into the keep list. Open loads the stored list first, because Fill sets each item's tick from
// it. After that the view refers to an item by its index in the sorted items_ vector, so that
// order must stay fixed while the dialog is open. Changes go back through ShowItems, ShowDetails
// and ShowStatus. Ok and Cancel both end in Finish, which clears the modal flag that Open set.
std::string TwoDigits(int value) { return PadLeft(std::to_string(value), '0', 2); }

// Reads at most `limit` bytes from the start of a file and its length; false when it cannot be
// read.
bool ReadFileStart(System& system, const std::string& path, size_t limit, std::string* bytes,
                   uint64_t* size) {
  std::unique_ptr<FileHandle> file;
  if (system.OpenFile(path, FileMode::kRead, &file) != kOk) return false;
  if (file->Size(size) != kOk) return false;
  bytes->assign(static_cast<size_t>(std::min<uint64_t>(*size, limit)), '\0');
  size_t done = 0;
  while (done < bytes->size()) {
    size_t got = 0;
    if (file->Read(&(*bytes)[done], bytes->size() - done, &got) != kOk) return false;
    if (got == 0) break;
    done += got;
  }
  bytes->resize(done);
  return true;
}

}  // namespace

std::string CookieContentsText(const std::string& text) {
  // CR LF is reduced to LF first, so the second pass cannot double the CR: "a\r\nb\nc" becomes
  // "a\nb\nc" and then "a\r\nb\r\nc". A CR without LF passes through unchanged.
  return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

std::string CookieDateText(System& system, const LocalTime& time) {
  return TwoDigits(time.day) + " " + system.MonthName(time.month) + " " +
         PadLeft(std::to_string(time.year), '0', 4) + " " + TwoDigits(time.hour) + ":" +
         TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

LocalTime CalendarTimeOf(uint64_t fileTime) {
  constexpr uint64_t kTicksPerSecond = 10000000;
  // File times count units of 100 nanoseconds, so ten million make a second and, below, ten
  // thousand make a millisecond.
  const uint64_t seconds = fileTime / kTicksPerSecond;
  LocalTime time;
  time.millisecond = static_cast<int>(fileTime % kTicksPerSecond / 10000);
  time.second = static_cast<int>(seconds % 60);
  time.minute = static_cast<int>(seconds / 60 % 60);
  time.hour = static_cast<int>(seconds / 3600 % 24);
  // Days since 1601-01-01 to a civil date (proleptic Gregorian), counted from 0000-03-01.
  const int64_t days = static_cast<int64_t>(seconds / 86400) + 584694;
  // An era is 400 years or 146097 days, after which the Gregorian leap pattern repeats. `days`
  // cannot be negative here, so plain division is enough. File time 0 gives days 584694, era 4 and
  // dayOfEra 306.
  const int64_t era = days / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460, the 29 February that ends the first
  // four years, gives (1460 - 1) / 365 = 3 and so stays in year 3.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, which puts the leap day at the end of the year; five months from
  // March make 153 days. For file time 0, dayOfYear 306 gives monthIndex 10, day 1 and month 1.
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February belong to the March-based year before, hence the extra 1: file time 0
  // gives 0 + 4 * 400 + 1 = 1601.
  time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
  return time;
}

namespace {

ui::WindowDesign MakeCookieDialogDesign() {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 470;
  constexpr int kLeft = 16;
  ui::WindowDesign design;
  design.name = "frmCookies";
  design.caption = "Cookies";
  design.width = kWidth;
  design.height = 424;
  auto& c = design.controls;
  ui::AddDialogHeader(c, kWidth, "Select cookie files to be kept:");
  c.push_back(DialogControl("fhCookies", 0, DesignKind::kHeader, {8, 62, kWidth - 16, 18},
                            "Caption=Found cookie files:"));
  c.push_back(DialogControl("lbCookies", -1, DesignKind::kCheckList, {kLeft, 86, 250, 168}));
  c.push_back(DialogControl("flStatus", -1, DesignKind::kLabel, {276, 86, 178, 34},
                            "Caption=\nBorder=0\nTextAlign=0"));
  c.push_back(DialogControl("fbSelAll", -1, DesignKind::kFlatButton, {276, 202, 110, 22},
                            "Caption=Select &all"));
  c.push_back(DialogControl("fbDeselect", -1, DesignKind::kFlatButton, {276, 230, 110, 22},
                            "Caption=&Deselect all"));
  c.push_back(DialogControl("fhCookies", 1, DesignKind::kHeader, {8, 264, kWidth - 16, 18},
                            "Caption=Cookie info:"));
  const auto label = [&c](const char* name, int index, const ui::Box& box, const char* caption) {
    // The values are the system's texts: what they hold is shown as it is.
    const char* const value = index < 0 ? "\nUseMnemonic=0" : "";
    c.push_back(DialogControl(name, index, DesignKind::kLabel, box,
                              std::string("Caption=") + caption + "\nBorder=0\nTextAlign=0" + value));
  };
  label("lblCookies", 0, {kLeft, 290, 56, 16}, "Created:");
  label("flCreatedDate", -1, {kLeft + 58, 290, 190, 16}, "-");
  label("lblCookies", 1, {276, 290, 40, 16}, "Size:");
  label("flSizeVal", -1, {318, 290, 136, 16}, "-");
  label("lblCookies", 2, {kLeft, 310, 90, 16}, "Contents:");
  c.push_back(DialogControl("txtContents", -1, DesignKind::kTextBox, {kLeft, 328, kWidth - 32, 54},
                            "MultiLine=-1\nLocked=-1\nScrollBars=2"));
  ui::AddDialogButtons(c, kWidth, 392);
  return design;
}

}  // namespace

const ui::WindowDesign& CookieDialogDesign() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const ui::WindowDesign design = MakeCookieDialogDesign();
  return design;
}

CookieDialog::CookieDialog(Program& program, CookieDialogView& view, LocalTimeOf localTimeOf)
    : program_(program), view_(view), localTimeOf_(std::move(localTimeOf)) {}

void CookieDialog::Open() {
  SetModalDialogOpen(program_, true);
  open_ = true;
  // An unreadable list shows nothing checked; OK then leaves the file as it is.
  keepListRead_ = LoadCookieKeepList(program_, &keepList_);
  folder_ = WithTrailingSlash(ShellFolder(program_, "Cookies"));
  Fill();
}

void CookieDialog::Fill() {
  // While the view is being filled it may report a new current item; SelectItem drops such calls
  // as long as this is set.
  suppress_ = true;
  items_.clear();
  // Without a Cookies value the folder would be the current drive's root: list nothing.
  if (folder_ != "\\") {
    FileSearch search;
    for (std::string name = search.First(program_.system, folder_ + "*.txt"); !name.empty();
         name = search.Next()) {
      // The pattern also matches folders whose name ends in .txt, and those are not cookie files.
      if (search.Current().attributes & kAttrDirectory) continue;
      // Lowered because Holds compares exactly and the keep list stores lower-case names.
      CookieItem item{LowerCase(name), false};
      item.checked = !keepList_.Empty() && keepList_.Holds(item.name);
      items_.push_back(item);
    }
  }
  // The list box keeps its items sorted.
  std::sort(items_.begin(), items_.end(),
            [](const CookieItem& a, const CookieItem& b) { return a.name < b.name; });
  current_ = items_.empty() ? -1 : 0;
  view_.ShowItems(items_, current_);
  suppress_ = false;
  RefreshDetails();
  view_.ShowStatus(StatusText());
}

void CookieDialog::SelectItem(int index) {
  if (suppress_ || index < 0 || index >= static_cast<int>(items_.size())) return;
  current_ = index;
  RefreshDetails();
}

void CookieDialog::SetChecked(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  // The view is not asked to redraw the list, since the tick it reports is already on screen; only
  // the count changes.
  items_[static_cast<size_t>(index)].checked = checked;
  view_.ShowStatus(StatusText());
}

void CookieDialog::CheckEvery(bool checked) {
  suppress_ = true;
  for (CookieItem& item : items_) item.checked = checked;
  view_.ShowItems(items_, current_);
  view_.ShowStatus(StatusText());
  suppress_ = false;
  RefreshDetails();
}

std::string CookieDialog::StatusText() const {
  // With two of five items ticked the inserts are "2" and "5".
  const auto checked = std::count_if(items_.begin(), items_.end(),
                                     [](const CookieItem& item) { return item.checked; });
  return FillInserts(program_.strings.Text("Selected_Items"),
                     {std::to_string(checked), std::to_string(items_.size())});
}

void CookieDialog::RefreshDetails() {
  if (current_ >= 0) {
    System& system = program_.system;
    const std::string path = folder_ + items_[static_cast<size_t>(current_)].name;
    // Each field is filled in turn; the first failure leaves the rest as they were.
    std::string bytes;
    uint64_t size = 0;
    uint64_t created = 0;
    uint64_t accessed = 0;
    uint64_t written = 0;
    // `size` is the full length even when the text is cut: a file of 40000 bytes shows that size
    // but only its first 32768 bytes.
    if (ReadFileStart(system, path, kCookieContentsLimit, &bytes, &size)) {
      details_.contents = CookieContentsText(system.FromAnsi(bytes));
      details_.size = FillInserts(program_.strings.Text("Size_Bytes"), {std::to_string(size)});
      // The file's date as the file system lists it: the time of its last change.
      if (system.GetFileTimes(path, &created, &accessed, &written) == kOk) {
        details_.created = CookieDateText(system, localTimeOf_(written));
      }
    }
  }
  view_.ShowDetails(details_);
}

void CookieDialog::Ok() {
  if (keepListRead_ != kOk) {
    // The checks were made without the kept names: saving them would throw the list away.
    program_.reporter.ReportReadError(keepListRead_, CookieKeepListFile(program_), false,
                                      view_.Window());
    Finish();
    return;
  }
  keepList_.names.clear();
  for (const CookieItem& item : items_) {
    if (item.checked) keepList_.names.push_back(item.name);
  }
  const int saved = SaveCookieKeepList(program_, keepList_);
  if (saved != kOk) {
    program_.reporter.ReportError(saved, {}, CookieKeepListFile(program_), false, view_.Window());
    return;
  }
  Finish();
}

void CookieDialog::Cancel() { Finish(); }

void CookieDialog::Finish() {
  if (!open_) return;
  // Cleared before Close, so that a close request arriving from the view meanwhile returns at the
  // test above and the modal flag is released once.
  open_ = false;
  view_.Close();
  SetModalDialogOpen(program_, false);
}

}  // namespace nimbra
