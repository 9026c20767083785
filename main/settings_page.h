// The "Settings" page: its design, its layout rule, and the model that ties each of its controls
// to the settings it shows and to what a change of it does at once.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/hot_key_lists.h"
#include "app/program.h"
#include "lang/language_list.h"
#include "main/scheduled_wash.h"
#include "ui/page_layout.h"
#include "ui/window_design.h"

namespace nimbra {

const ui::WindowDesign& SettingsPageDesign();
void ArrangeSettingsPage(ui::PageArrangement& arrangement);

// The page's index among the main window's pages.
inline constexpr int kSettingsPage = 6;
// The hot-key rows sit on this panel, which moves as one beside its labels.
inline constexpr const char* kHotKeyPanel = "picOptkeys";
inline constexpr int kDelayMaxLength = 4;
inline constexpr int kDegreeMaxLength = 2;
// The scheduled wash: the box, when it runs (at logon, daily) and the daily time ("hh:mm").
inline constexpr const char* kScheduleBox = "chbOptSchedule";
inline constexpr const char* kScheduleList = "cmbOptSchedule";
inline constexpr const char* kScheduleTime = "txtOptSchedTime";
// Explorer's context menu of the user: the box shows whether the registry holds its entries.
inline constexpr const char* kShellMenuBox = "chbOptShellMenu";

// The entries each deletion-mode list has until a language file replaces them.
const std::vector<std::string>& DeleteModeDesignEntries();

// "1000" for "1000", "12" for "0012", "1.5" for "1.5", "0" for text that is no number: a field
// left with a number in it shows that number.
std::string NumberText(const std::string& text);

// What the page's window shows; the model says what. Controls are named as in the design
// (index -1 for a single control).
class SettingsPageView {
 public:
  virtual ~SettingsPageView() = default;
  virtual void SetChecked(const std::string& name, bool checked) = 0;
  virtual void SetEnabled(const std::string& name, bool enabled) = 0;
  virtual void SetText(const std::string& name, const std::string& text) = 0;
  virtual std::string Text(const std::string& name) = 0;
  // Replaces the entries of a list and selects `selected` (-1: none).
  virtual void FillList(const std::string& name, int index, const std::vector<std::string>& entries,
                        int selected) = 0;
  virtual void SelectEntry(const std::string& name, int index, int position) = 0;
  virtual int EntryCount(const std::string& name, int index) = 0;
};

class SettingsPage {
 public:
  SettingsPage(Program& program, SettingsPageView& view);

  // Shows every value with the enable rules; the deletion-mode lists keep their entries (the
  // language's) and only take their selections.
  void Show();

  // A control changed; each answers false when the control is none of the page's of that kind.
  bool BoxClicked(const std::string& name, bool checked);
  bool EntryPicked(const std::string& name, int index, int position);
  // Typed text is kept as it stands; leaving the field replaces it by its number.
  bool TextChanged(const std::string& name, const std::string& text);
  bool TextLeft(const std::string& name);
  // A window other than the page changed the option of check box `name`: the option changes
  // as a click on the box changes it, and the box shows it.
  void ShowOption(const std::string& name, bool checked);

  // The Refresh button: the language folder is read again.
  void ListLanguages();
  // The key lists after a language change refilled them, and the saved deletion modes selected
  // again in lists the language may have replaced.
  void ShowKeyLists(const std::array<KeyListState, 3>& lists);
  void ReselectDeleteModes();

  // Applies the language at a position of the language list to every open window; the hooks
  // say what this page redoes afterwards. Set by the window that holds the page.
  std::function<void(int index, const InterfaceHooks& pageHooks)> changeLanguage;

  // The Task Scheduler's first answer can take seconds (its service may have to start), which
  // would hold the whole window still. When the holder sets this hook, Show() leaves the reading
  // to it, the schedule's controls disabled, and the answer comes back through ShowSchedule.
  std::function<void()> readScheduleAside;
  // What the Task Scheduler holds for the program; safe on any thread.
  WashSchedule ReadSchedule() const;
  // The box, list and time showing the task as it was read.
  void ShowSchedule(const WashSchedule& held);

 private:
  void ShowEnableRules();
  // The box, list and time as the Task Scheduler holds the task now.
  void ShowSchedule();
  // Registers or removes the task for what the controls say; a refusal is reported and the
  // controls show the task as it is.
  void ApplySchedule();
  // The context menu's box as the registry holds the entries, and its change written there.
  void ShowShellMenu();
  void ApplyShellMenu(bool on);

  Program& program_;
  WashSchedule schedule_;
  SettingsPageView& view_;
};

}  // namespace nimbra
