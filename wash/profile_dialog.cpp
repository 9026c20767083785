// The logic of the browser profile dialogs.
#include "wash/profile_dialog.h"

#include <cstdio>

#include "app/program.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/text.h"
#include "wash/cookie_dialog.h"

namespace nimbra {
namespace {

// Keeps the list of profile folders and their check marks for the dialog, and tells the view what
// to show. Open fills the list from the stored settings, Find refills it through the search's
// callbacks, and only Ok writes the ticked folders back. The browser value picks the storage, the
// design and the texts. Open marks a modal dialog as open, so Closed has to follow it to clear the
// mark.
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

ui::WindowDesign MakeProfileDialogDesign(ProfileBrowser browser) {
  using ui::DesignKind;
  using ui::DialogControl;
  constexpr int kWidth = 470;
  constexpr int kLeft = 16;
  const bool mozilla = browser == ProfileBrowser::kMozilla;
  ui::WindowDesign design;
  design.name = mozilla ? "frmNSProfiles" : "frmOperaProfiles";
  design.width = kWidth;
  design.height = 384;
  auto& c = design.controls;
  ui::AddDialogHeader(
      c, kWidth,
      mozilla ? "Select Netscape / Mozilla profiles to use:" : "Select Opera profiles to use:");
  c.push_back(DialogControl("fhProf", 0, DesignKind::kHeader, {8, 62, kWidth - 16, 18},
                            "Caption=Profiles:"));
  c.push_back(DialogControl("lbProf", -1, DesignKind::kCheckList, {kLeft, 86, kWidth - 32, 150}));
  const auto label = [&c](const char* name, int index, const ui::Box& box,
                          const std::string& caption, int align) {
    c.push_back(
        DialogControl(name, index, DesignKind::kLabel, box,
                      "Caption=" + caption + "\nBorder=0\nTextAlign=" + std::to_string(align)));
  };
  // flCreatedDate follows the "Created:" label at run time, whose width the language decides.
  label("lblProf", 0, {kLeft, 244, 56, 16}, "Created:", 0);
  label("flCreatedDate", -1, {kLeft + 63, 244, 170, 16}, "-\nUseMnemonic=0", 0);
  label("flStat", -1, {kWidth - kLeft - 190, 244, 190, 16}, "", 2);
  c.push_back(DialogControl("fhProf", 1, DesignKind::kHeader, {8, 270, kWidth - 16, 18},
                            "Caption=Find profiles:"));
  c.push_back(DialogControl("fbFind", -1, DesignKind::kFlatButton, {kLeft, 296, 110, 24},
                            "Caption=&Find profiles"));
  label("lblProg", -1, {kLeft + 120, 300, kWidth - 2 * kLeft - 120, 16}, "", 0);
  label("flDir", -1, {kLeft, 326, kWidth - 2 * kLeft, 16}, "", 0);
  ui::AddDialogButtons(c, kWidth, 352);
  return design;
}

}  // namespace

const ui::WindowDesign& ProfileDialogDesign(ProfileBrowser browser) {
  // Both designs are built at the first call and live until the program ends, so callers may keep
  // the reference.
  static const ui::WindowDesign mozilla = MakeProfileDialogDesign(ProfileBrowser::kMozilla);
  static const ui::WindowDesign opera = MakeProfileDialogDesign(ProfileBrowser::kOpera);
  return browser == ProfileBrowser::kMozilla ? mozilla : opera;
}

std::string ProfileDialogCaption(ProfileBrowser browser) {
  return browser == ProfileBrowser::kMozilla ? "Netscape / Mozilla profiles" : "Opera profiles";
}

std::string FormatProfileDate(const LocalTime& time) {
  char text[32];
  // Fields are padded with zeros, as in "05.03.2004 09:07:02". That takes 19 characters, and
  // snprintf cuts a longer result to fit the buffer.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", time.day, time.month, time.year,
                time.hour, time.minute, time.second);
  return text;
}

ProfileDialog::ProfileDialog(Program& program, ProfileBrowser browser, ProfileDialogView& view,
                             LocalTimeOf localTimeOf)
    : program_(program),
      browser_(browser),
      view_(view),
      localTimeOf_(localTimeOf ? std::move(localTimeOf) : LocalTimeOf(CalendarTimeOf)) {}

void ProfileDialog::Open() {
  SetModalDialogOpen(program_, true);
  ClearList();
  // The temporary list lives until the loop ends, because the loop binds to its member. AddFound
  // updates neither the count nor the scroll range, so both follow once afterwards.
  for (const std::string& folder : LoadList(program_, browser_).folders) AddFound(folder);
  UpdateSelectionCount();
  view_.FitListExtent();
  view_.SetProgressText(program_.strings.Text("Ready"));
}

void ProfileDialog::SelectItem(size_t index) {
  // An index outside the list leaves the date shown as it was.
  if (index >= items_.size()) return;
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t written = 0;
  const int result =
      program_.system.GetFileTimes(items_[index].folder, &created, &accessed, &written);
  // A missing folder gets its own text; any other failure shows the "-" the label starts with.
  if (result == kOk) {
    view_.SetCreatedText(FormatProfileDate(localTimeOf_(written)));
  } else if (result == kFileNotFound || result == kPathNotFound) {
    view_.SetCreatedText(program_.strings.Text("NotFound"));
  } else {
    view_.SetCreatedText("-");
  }
}

void ProfileDialog::SetChecked(size_t index, bool checked) {
  if (index >= items_.size()) return;
  // The view is not told about the mark, since its check box has already changed; only the count
  // is refreshed.
  items_[index].checked = checked;
  UpdateSelectionCount();
}

// The search empties the list first, so after an abort it holds just what was found until then.
// The stored list stays as it was until Ok.
ProfileSearchOutcome ProfileDialog::Find() { return FindProfiles(program_, browser_, *this); }

void ProfileDialog::Ok() {
  ProfileList list;
  for (const ProfileListItem& item : items_) {
    if (item.checked) list.folders.push_back(item.folder);
  }
  // With nothing ticked the list is still saved, empty and with present false, and so replaces the
  // earlier one.
  list.present = !list.folders.empty();
  SaveList(program_, browser_, list);
  view_.CloseDialog();
}

void ProfileDialog::Cancel() { view_.CloseDialog(); }

void ProfileDialog::Closed() { SetModalDialogOpen(program_, false); }

std::string ProfileDialog::SelectionText() const {
  // Counted afresh at each call, so it cannot drift from the items: 3 ticked of 5 fills the
  // inserts with "3" and "5".
  size_t checked = 0;
  for (const ProfileListItem& item : items_) checked += item.checked ? 1 : 0;
  return FillInserts(program_.strings.Text("Selected_Items"),
                     {std::to_string(checked), std::to_string(items_.size())});
}

const char* ProfileDialog::HelpTopic() const {
  return browser_ == ProfileBrowser::kMozilla ? "OTHER_NS" : "OTHER_OPERA";
}

void ProfileDialog::ClearList() {
  // Both lists are emptied together, because the view's row numbers are used as indexes into
  // items_.
  items_.clear();
  view_.ClearList();
}

void ProfileDialog::AddFound(const std::string& folder) {
  // The item is stored before the view shows it, so that an index coming back from the view finds
  // it. Appending on both sides keeps the positions equal, and a folder added twice appears twice.
  items_.push_back(ProfileListItem{folder, true});
  view_.AddItem(folder, true);
}

}  // namespace nimbra
