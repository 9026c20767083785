// The logic of the dialogs "Netscape / Mozilla profiles" and "Opera profiles": the list of
// profile folders with their check boxes, the date of the current one, the selection count, the
// search, and OK saving the checked folders. The windows only display and forward.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/system.h"
#include "ui/window_design.h"
#include "wash/profile_search.h"

namespace nimbra {

class Program;

// The dialog's controls as the model sees them.
class ProfileDialogView {
 public:
  virtual ~ProfileDialogView() = default;
  virtual void ClearList() = 0;  // `lbProf`
  // Appends an item and repaints the list.
  virtual void AddItem(const std::string& folder, bool checked) = 0;
  // Fits the list's horizontal scroll range to its longest item.
  virtual void FitListExtent() = 0;
  virtual void SetSelectionText(const std::string& text) = 0;   // `flStat`
  virtual void SetCreatedText(const std::string& text) = 0;     // `flCreatedDate`
  virtual void SetSearchedFolder(const std::string& text) = 0;  // `flDir`
  virtual void SetProgressText(const std::string& text) = 0;    // `lblProg`
  virtual void CloseDialog() = 0;
  virtual intptr_t Window() = 0;
};

struct ProfileListItem {
  std::string folder;
  bool checked = true;
};

// "dd.MM.yyyy hh:mm:ss".
std::string FormatProfileDate(const LocalTime& time);

// The browser's window as designed: "frmNSProfiles" or "frmOperaProfiles".
const ui::WindowDesign& ProfileDialogDesign(ProfileBrowser browser);
// The window's title until a language file gives it one.
std::string ProfileDialogCaption(ProfileBrowser browser);

class ProfileDialog : private ProfileSearchView {
 public:
  // How a folder's file time becomes the time shown; the window passes LocalTimeOfFileTime
  // (cookie_dialog_win32.h), the default shows it in UTC.
  using LocalTimeOf = std::function<LocalTime(uint64_t fileTime)>;

  ProfileDialog(Program& program, ProfileBrowser browser, ProfileDialogView& view,
                LocalTimeOf localTimeOf = nullptr);

  // The stored list, every folder checked (whether or not it still exists).
  void Open();
  // `lbProf` click: the date of the current item's folder, "Profile not found" when it is gone.
  void SelectItem(size_t index);
  // A check box changed.
  void SetChecked(size_t index, bool checked);
  // `fbFind`.
  ProfileSearchOutcome Find();
  // `fbOK`: the checked folders become the stored list; the dialog closes.
  void Ok();
  // `fbCancel`: closes without saving.
  void Cancel();
  // Called when the window has closed, however it closed.
  void Closed();

  const std::vector<ProfileListItem>& Items() const { return items_; }
  // "%1 of %2 items selected".
  std::string SelectionText() const;
  // The help topic of the dialog's Help button.
  const char* HelpTopic() const;

 private:
  // The search as the dialog shows it.
  void ClearList() override;
  void AddFound(const std::string& folder) override;
  void FitListExtent() override { view_.FitListExtent(); }
  void UpdateSelectionCount() override { view_.SetSelectionText(SelectionText()); }
  void ShowSearchedFolder(const std::string& folder) override { view_.SetSearchedFolder(folder); }
  void ShowProgress(const std::string& text) override { view_.SetProgressText(text); }
  intptr_t Window() override { return view_.Window(); }

  Program& program_;
  ProfileBrowser browser_;
  ProfileDialogView& view_;
  LocalTimeOf localTimeOf_;
  std::vector<ProfileListItem> items_;
};

}  // namespace nimbra
