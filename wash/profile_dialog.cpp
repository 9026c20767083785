// The logic of the browser profile dialogs.
#include "wash/profile_dialog.h"

#include <cstdio>

#include "app/program.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/text.h"

namespace nimbra {
namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysTo1970 = 134774;

// The calendar date of a day count since 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  *month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

ProfileList LoadList(Program& program, ProfileBrowser browser) {
  return browser == ProfileBrowser::kMozilla ? LoadNSProfiles(program) : LoadOperaProfiles(program);
}

void SaveList(Program& program, ProfileBrowser browser, const ProfileList& list) {
  if (browser == ProfileBrowser::kMozilla) {
    SaveNSProfiles(program, list);
  } else {
    SaveOperaProfiles(program, list);
  }
}

}  // namespace

std::string FormatProfileDate(uint64_t fileTime) {
  const uint64_t seconds = fileTime / kTicksPerSecond;
  const int64_t days = static_cast<int64_t>(seconds / 86400) - kDaysTo1970;
  const auto secondOfDay = static_cast<int>(seconds % 86400);
  int year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(days, &year, &month, &day);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", day, month, year,
                secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

ProfileDialog::ProfileDialog(Program& program, ProfileBrowser browser, ProfileDialogView& view)
    : program_(program), browser_(browser), view_(view) {}

void ProfileDialog::Open() {
  SetModalDialogOpen(program_, true);
  ClearList();
  for (const std::string& folder : LoadList(program_, browser_).folders) AddFound(folder);
  UpdateSelectionCount();
  view_.FitListExtent();
  view_.SetProgressText(program_.strings.Text("Ready"));
}

void ProfileDialog::SelectItem(size_t index) {
  if (index >= items_.size()) return;
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t written = 0;
  const int result =
      program_.system.GetFileTimes(items_[index].folder, &created, &accessed, &written);
  if (result == kOk) {
    view_.SetCreatedText(FormatProfileDate(written));
  } else if (result == kFileNotFound || result == kPathNotFound) {
    view_.SetCreatedText(program_.strings.Text("NotFound"));
  } else {
    view_.SetCreatedText("-");
  }
}

void ProfileDialog::SetChecked(size_t index, bool checked) {
  if (index >= items_.size()) return;
  items_[index].checked = checked;
  UpdateSelectionCount();
}

ProfileSearchOutcome ProfileDialog::Find() { return FindProfiles(program_, browser_, *this); }

void ProfileDialog::Ok() {
  ProfileList list;
  for (const ProfileListItem& item : items_) {
    if (item.checked) list.folders.push_back(item.folder);
  }
  list.present = !list.folders.empty();
  SaveList(program_, browser_, list);
  view_.CloseDialog();
}

void ProfileDialog::Cancel() { view_.CloseDialog(); }

void ProfileDialog::Closed() { SetModalDialogOpen(program_, false); }

std::string ProfileDialog::SelectionText() const {
  size_t checked = 0;
  for (const ProfileListItem& item : items_) checked += item.checked ? 1 : 0;
  return FillInserts(program_.strings.Text("Selected_Items"),
                     {std::to_string(checked), std::to_string(items_.size())});
}

const char* ProfileDialog::HelpTopic() const {
  return browser_ == ProfileBrowser::kMozilla ? "OTHER_NS" : "OTHER_OPERA";
}

void ProfileDialog::ClearList() {
  items_.clear();
  view_.ClearList();
}

void ProfileDialog::AddFound(const std::string& folder) {
  items_.push_back(ProfileListItem{folder, true});
  view_.AddItem(folder, true);
}

}  // namespace nimbra
