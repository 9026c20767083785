// The "Settings" page as designed (positions in twips at 15 twips per pixel) and its model.
#include "main/settings_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/settings.h"
#include "app/startup.h"
#include "main/shell_verbs.h"

namespace nimbra {
namespace {

using ui::DesignKind;

// The check boxes that stand for one settings flag each.
struct OptionBox {
  const char* name;
  // Pointer to member, so that one loop over the table can show the flags and one lookup can store
  // a click.
  bool Settings::*flag;
};
constexpr OptionBox kOptionBoxes[] = {
    {"chbOptAutorun", &Settings::Autorun},
    {"chbOptTips", &Settings::Tips},
    {"chbOptHide", &Settings::Hide},
    {"chbOptAutoclose", &Settings::WashAutoClose},
    {"chbLockAlpha", &Settings::LockTransparency},
    {"chbLockScrnsaver", &Settings::LockScreensaver},
};

// A hot-key row: its key list and its three modifier boxes.
struct HotKeyRow {
  HotKeyKind kind;
  const char* label;
  const char* list;
  // The order must match kModifiers and kModifierCaptions, since all three are read with the same
  // index.
  const char* modifiers[3];  // Shift, Ctrl, Alt
};
// The order counts: Show pairs these rows by index with the saved wash, lock and abort keys, and
// ShowKeyLists pairs them with the states it is given.
constexpr HotKeyRow kHotKeyRows[] = {
    {HotKeyKind::kWash,
     "- Wash computer:",
     "cmbKeysWash",
     {"chbWashShift", "chbWashCtrl", "chbWashAlt"}},
    {HotKeyKind::kLock,
     "- Lock computer:",
     "cmbKeysLock",
     {"chbLockShift", "chbLockCtrl", "chbLockAlt"}},
    {HotKeyKind::kAbort,
     "- Abort operation:",
     "cmbKeysAbort",
     {"chbAbortShift", "chbAbortCtrl", "chbAbortAlt"}},
};
constexpr Modifier kModifiers[] = {Modifier::kShift, Modifier::kCtrl, Modifier::kAlt};
constexpr const char* kModifierCaptions[] = {"Shift", "Ctrl", "Alt"};

// The deletion-mode lists cmbOptDel(0) to (2).
constexpr const char* kDeleteModeList = "cmbOptDel";
// The element at i belongs to the list cmbOptDel(i), and the value stored is the position picked
// in that list.
constexpr int Settings::*kDeleteModes[] = {
    &Settings::WashDeleteMode,
    &Settings::EncryptedDeleteMode,
    &Settings::ScriptDeleteMode,
};

// The fields that keep their text as typed.
struct NumberField {
  const char* name;
  // Kept as text, not as a number, so that a half-typed value can be stored while the user is
  // still typing.
  std::string Settings::*text;
};
constexpr NumberField kNumberFields[] = {
    {"txtAutClDelay", &Settings::WashAutoCloseDelay},
    {"txtLockAlpha", &Settings::LockAlpha},
};

constexpr const char* kLanguageList = "cmbLang";
// Windows 2000 is the first version that draws translucent windows.
constexpr int kFirstTranslucentVersion = 5;

// Linear search by the row's name, comparing the characters and not the pointers. The result
// points into the table itself, so the table must outlive it; null means that no row has the name.
template <typename Table>
auto FindByName(const Table& table, const std::string& name) -> decltype(&table[0]) {
  for (const auto& row : table) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

ui::WindowDesign MakeDesign() {
  ui::WindowDesign design;
  design.name = "frmMain";
  auto& c = design.controls;
  const auto header = [&c](int index, int top, const char* caption) {
    c.push_back(ui::PageControl("fhOpt", index, DesignKind::kHeader, {5, top, 520, 18},
                                std::string("Caption=") + caption));
  };
  const auto label = [&c](int index, const ui::Box& box, const std::string& caption) {
    c.push_back(ui::PageControl("lblOpt", index, DesignKind::kLabel, box,
                                "Caption=" + caption + "\nBorder=0\nTextAlign=0"));
  };
  const auto box = [&c](const char* name, const ui::Box& place, const std::string& caption) {
    c.push_back(ui::PageControl(name, -1, DesignKind::kCheckBox, place, "Caption=" + caption));
  };
  // Each control beside a label starts where the language re-alignment puts it: the label's
  // right edge and the rule's gap, so that the two never disagree.
  header(0, 6, "General:");
  box("chbOptAutorun", {14, 28, 500, 18}, "Run Nimbra on Windows startup");
  box("chbOptTips", {14, 48, 500, 18}, "Show tips on startup");
  box("chbOptHide", {14, 68, 500, 18}, "Hide window when minimized");
  box("chbOptAutoclose", {14, 88, 500, 18},
      "Automatically close Wash window when washing is completed");
  label(9, {32, 111, 76, 16}, "Delay (ms):");
  c.push_back(ui::PageControl("txtAutClDelay", -1, DesignKind::kTextBox, {113, 108, 50, 20}));
  label(0, {14, 137, 70, 16}, "- Language:");
  c.push_back(ui::PageControl(kLanguageList, -1, DesignKind::kComboBox, {91, 134, 160, 200}));
  label(1, {14, 163, 270, 16}, "- Password for unlocking of the computer:");
  c.push_back(ui::PageControl("fbRefreshLang", -1, DesignKind::kFlatButton, {291, 134, 80, 21},
                              "Caption=Refresh"));
  c.push_back(ui::PageControl("fbPassw", -1, DesignKind::kFlatButton, {291, 160, 80, 21},
                              "Caption=Change..."));

  header(1, 190, "Hot keys:");
  c.push_back(ui::PageControl(kHotKeyPanel, -1, DesignKind::kPictureBox, {131, 212, 330, 72}));
  for (int row = 0; row < 3; ++row) {
    const HotKeyRow& keys = kHotKeyRows[row];
    const int top = row * 24;
    label(3 + row, {14, 215 + top, 110, 16}, keys.label);
    ui::ControlDesign list =
        ui::PageControl(keys.list, -1, DesignKind::kComboBox, {0, top, 130, 200});
    list.parent = kHotKeyPanel;
    c.push_back(list);
    for (int m = 0; m < 3; ++m) {
      ui::ControlDesign modifier = ui::PageControl(keys.modifiers[m], -1, DesignKind::kCheckBox,
                                                   {140 + 58 * m, top + 2, 54, 18},
                                                   std::string("Caption=") + kModifierCaptions[m]);
      modifier.parent = kHotKeyPanel;
      c.push_back(modifier);
    }
  }

  header(2, 292, "Files deleting mode:");
  const char* const modeLabels[] = {
      "- When washing:", "- When deleting source file, that was encrypted:", "- From the scripts:"};
  for (int i = 0; i < 3; ++i) {
    label(6 + i, {14, 317 + 24 * i, 300, 16}, modeLabels[i]);
    c.push_back(
        ui::PageControl(kDeleteModeList, i, DesignKind::kComboBox, {321, 314 + 24 * i, 170, 200}));
  }

  header(3, 392, "Locking:");
  box("chbLockAlpha", {14, 414, 500, 18},
      "Enable lock screen transparency (Windows 2000/XP and above):");
  label(2, {32, 437, 76, 16}, "Degree (%):");
  c.push_back(ui::PageControl("txtLockAlpha", -1, DesignKind::kTextBox, {113, 434, 30, 20}));
  box("chbLockScrnsaver", {14, 460, 500, 18}, "Start screensaver instead of locking the computer");

  header(4, 490, "Scheduled wash:");
  box(kScheduleBox, {14, 512, 500, 18}, "Wash automatically");
  c.push_back(ui::PageControl(kScheduleList, -1, DesignKind::kComboBox, {32, 534, 120, 200}));
  c.push_back(ui::PageControl(kScheduleTime, -1, DesignKind::kTextBox, {160, 534, 50, 20}));

  header(5, 564, "Explorer:");
  box(kShellMenuBox, {14, 586, 500, 18}, "Wipe and encrypt from Explorer's context menu");
  return design;
}

// The program file's path: the command the Run key gets is quoted.
std::string Unquoted(const std::string& command) {
  if (command.size() >= 2 && command.front() == '"' && command.back() == '"') {
    return command.substr(1, command.size() - 2);
  }
  return command;
}

}  // namespace

// Built at the first call and then shared, so the reference stays valid until the program ends.
const ui::WindowDesign& SettingsPageDesign() {
  static const ui::WindowDesign design = MakeDesign();
  return design;
}

void ArrangeSettingsPage(ui::PageArrangement& arrangement) {
  arrangement.StretchArray("fhOpt");
  const int right = arrangement.metrics().width - arrangement.metrics().Margin();
  // The hot-key panel: each row's key list, then its three boxes one after the other as wide as
  // their captions; the lists give up width before the row leaves the page.
  ui::Box& panel = arrangement.At(kHotKeyPanel);
  int boxes = 0;
  for (const HotKeyRow& keys : kHotKeyRows) {
    int width = 0;
    for (const char* modifier : keys.modifiers) width += arrangement.At(modifier).width + 4;
    boxes = std::max(boxes, width);
  }
  constexpr int kListGap = 10;
  constexpr int kNarrowestList = 70;
  const int list = std::clamp(right - panel.left - kListGap - boxes, kNarrowestList,
                              arrangement.At(kHotKeyRows[0].list).width);
  for (const HotKeyRow& keys : kHotKeyRows) {
    arrangement.At(keys.list).width = list;
    int left = list + kListGap;
    for (const char* modifier : keys.modifiers) {
      ui::Box& box = arrangement.At(modifier);
      box.left = left;
      left += box.width + 4;
    }
  }
  panel.width = list + kListGap + boxes;
  // The deletion modes' lists end at the page's margin at the latest.
  for (int i = 0; i < 3; ++i) {
    ui::Box& modes = arrangement.At(kDeleteModeList, i);
    modes.width = std::max(std::min(modes.width, right - modes.left), kNarrowestList);
  }
}

const std::vector<std::string>& DeleteModeDesignEntries() {
  static const std::vector<std::string> entries = {"Simple", "Wipe", "To the Recycle Bin"};
  return entries;
}

// Turns typed text into a plain number: "  12.50 ms" gives "12.5", ".5" gives "0.5", "1.2.3" gives
// "1.2", and text without a leading number gives "0".
std::string NumberText(const std::string& text) {
  // The number is what the text starts with: blanks, a sign, digits and one decimal point.
  size_t end = 0;
  while (end < text.size() && text[end] == ' ') ++end;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  // Tracked apart from the position, because a sign or a point alone moves the end forward without
  // making a number.
  bool digits = false;
  bool point = false;
  for (; end < text.size(); ++end) {
    const char ch = text[end];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits = true;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return "0";
  // Only the scanned part is converted. Given the whole text, strtod would also take exponents and
  // hexadecimal: "1e5" must give 1, not 100000.
  const double value = std::strtod(text.substr(0, end).c_str(), nullptr);
  char written[40];
  // Negative zero compares equal to 0 and is replaced, so "-0" is written as "0". The format drops
  // trailing zeros and keeps up to 15 significant digits.
  std::snprintf(written, sizeof written, "%.15g", value == 0 ? 0.0 : value);
  return written;
}

SettingsPage::SettingsPage(Program& program, SettingsPageView& view)
    : program_(program), view_(view) {}

void SettingsPage::Show() {
  const Settings& settings = program_.settings;
  for (const OptionBox& box : kOptionBoxes) view_.SetChecked(box.name, settings.*box.flag);
  for (const NumberField& field : kNumberFields) view_.SetText(field.name, settings.*field.text);
  ShowEnableRules();

  std::array<KeyListState, 3> lists;
  const HotKeySetting* saved[] = {&settings.WashKey, &settings.LockKey, &settings.AbortKey};
  for (size_t row = 0; row < lists.size(); ++row) {
    lists[row].entries = KeyListEntries(kHotKeyRows[row].kind, program_.strings);
    lists[row].position = saved[row]->position;
    lists[row].shift = saved[row]->shift;
    lists[row].ctrl = saved[row]->ctrl;
    lists[row].alt = saved[row]->alt;
  }
  ShowKeyLists(lists);

  for (int i = 0; i < 3; ++i) {
    view_.SelectEntry(kDeleteModeList, i, settings.*kDeleteModes[i]);
  }
  ListLanguages();
  ShowShellMenu();
  if (!readScheduleAside) {
    ShowSchedule();
    return;
  }
  for (const char* control : {kScheduleBox, kScheduleList, kScheduleTime}) {
    view_.SetEnabled(control, false);
  }
  readScheduleAside();
}

WashSchedule SettingsPage::ReadSchedule() const {
  return ReadWashSchedule(program_.system, Unquoted(program_.values.ProgramCommand));
}

void SettingsPage::ShowSchedule() { ShowSchedule(ReadSchedule()); }

void SettingsPage::ShowSchedule(const WashSchedule& held) {
  const WashSchedule before = schedule_;
  schedule_ = held;
  // A task at logon has no time: the box keeps the one chosen last.
  if (!schedule_.on || schedule_.trigger != WashTrigger::kDaily) {
    schedule_.hour = before.hour;
    schedule_.minute = before.minute;
  }
  view_.FillList(kScheduleList, -1,
                 {program_.strings.Text("Schedule_AtLogon"), program_.strings.Text("Schedule_Daily")},
                 schedule_.trigger == WashTrigger::kDaily ? 1 : 0);
  view_.SetChecked(kScheduleBox, schedule_.on);
  view_.SetEnabled(kScheduleBox, true);
  view_.SetText(kScheduleTime, TimeText(schedule_.hour, schedule_.minute));
  ShowEnableRules();
}

void SettingsPage::ShowShellMenu() {
  view_.SetChecked(kShellMenuBox,
                   ShellMenuRegistered(program_.registry, kUserClassesKey,
                                       Unquoted(program_.values.ProgramCommand)));
}

void SettingsPage::ApplyShellMenu(bool on) {
  const int result =
      on ? RegisterShellMenu(program_, kUserClassesKey, Unquoted(program_.values.ProgramCommand))
         : RemoveShellMenu(program_.registry, kUserClassesKey);
  if (result != kOk) program_.reporter.ReportError(result);
  ShowShellMenu();
}

void SettingsPage::ApplySchedule() {
  const int result =
      ApplyWashSchedule(program_.system, schedule_, Unquoted(program_.values.ProgramCommand));
  if (result != kOk) program_.reporter.ReportError(result);
  const int position = schedule_.trigger == WashTrigger::kDaily ? 1 : 0;
  ShowSchedule();
  // A task that is not there keeps the choice of when, for the next check of the box.
  if (!schedule_.on) view_.SelectEntry(kScheduleList, -1, position);
}

void SettingsPage::ShowEnableRules() {
  const Settings& settings = program_.settings;
  const bool translucent = program_.values.OsMajorVersion >= kFirstTranslucentVersion;
  view_.SetEnabled("chbLockAlpha", translucent);
  view_.SetEnabled("txtLockAlpha", translucent && settings.LockTransparency);
  view_.SetEnabled("txtAutClDelay", settings.WashAutoClose);
  view_.SetEnabled(kScheduleList, schedule_.on);
  view_.SetEnabled(kScheduleTime, schedule_.on && schedule_.trigger == WashTrigger::kDaily);
}

bool SettingsPage::BoxClicked(const std::string& name, bool checked) {
  if (name == kShellMenuBox) {
    ApplyShellMenu(checked);
    return true;
  }
  if (name == kScheduleBox) {
    schedule_.on = checked;
    int hour = 0;
    int minute = 0;
    if (TimeFromText(view_.Text(kScheduleTime), &hour, &minute)) {
      schedule_.hour = hour;
      schedule_.minute = minute;
    }
    ApplySchedule();
    return true;
  }
  if (const OptionBox* box = FindByName(kOptionBoxes, name)) {
    if (box->flag == &Settings::Autorun) {
      SetStartWithWindows(program_, checked);
      // A refused write or removal leaves the option as the registry has it.
      view_.SetChecked(name, program_.settings.Autorun);
    } else {
      program_.settings.*box->flag = checked;
    }
    ShowEnableRules();
    return true;
  }
  for (const HotKeyRow& row : kHotKeyRows) {
    for (size_t m = 0; m < 3; ++m) {
      if (name != row.modifiers[m]) continue;
      SetHotKeyModifier(program_, row.kind, kModifiers[m], checked);
      return true;
    }
  }
  return false;
}

void SettingsPage::ShowOption(const std::string& name, bool checked) {
  if (!BoxClicked(name, checked)) return;
  view_.SetChecked(name, checked);
}

bool SettingsPage::EntryPicked(const std::string& name, int index, int position) {
  if (position < 0) return false;
  if (name == kScheduleList) {
    schedule_.trigger = position == 1 ? WashTrigger::kDaily : WashTrigger::kAtLogon;
    if (schedule_.on) {
      ApplySchedule();
    } else {
      ShowEnableRules();
    }
    return true;
  }
  for (const HotKeyRow& row : kHotKeyRows) {
    if (name != row.list) continue;
    SelectHotKey(program_, row.kind, position);
    return true;
  }
  if (name == kDeleteModeList && index >= 0 && index < 3) {
    program_.settings.*kDeleteModes[index] = position;
    return true;
  }
  if (name == kLanguageList) {
    InterfaceHooks hooks;
    hooks.showKeyLists = [this](const std::array<KeyListState, 3>& lists) { ShowKeyLists(lists); };
    hooks.reselectDeleteModes = [this] { ReselectDeleteModes(); };
    if (changeLanguage) changeLanguage(position, hooks);
    return true;
  }
  return false;
}

// Keeps the raw text on each change; tidying it here would alter the field under the user's
// cursor. TextLeft does that afterwards.
bool SettingsPage::TextChanged(const std::string& name, const std::string& text) {
  const NumberField* field = FindByName(kNumberFields, name);
  if (field == nullptr) return false;
  program_.settings.*field->text = text;
  return true;
}

bool SettingsPage::TextLeft(const std::string& name) {
  if (name == kScheduleTime) {
    int hour = 0;
    int minute = 0;
    // A time that is none shows the task's again.
    if (TimeFromText(view_.Text(name), &hour, &minute) &&
        (hour != schedule_.hour || minute != schedule_.minute)) {
      schedule_.hour = hour;
      schedule_.minute = minute;
      if (schedule_.on) ApplySchedule();
    }
    view_.SetText(name, TimeText(schedule_.hour, schedule_.minute));
    return true;
  }
  const NumberField* field = FindByName(kNumberFields, name);
  if (field == nullptr) return false;
  const std::string number = NumberText(view_.Text(name));
  program_.settings.*field->text = number;
  if (view_.Text(name) != number) view_.SetText(name, number);
  return true;
}

void SettingsPage::ListLanguages() {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  const LanguageList list = nimbra::ListLanguages(program_);
  view_.FillList(kLanguageList, -1, list.names, list.selected);
}

// Serves both the first showing and the language change, where the texts of the keys are replaced.
void SettingsPage::ShowKeyLists(const std::array<KeyListState, 3>& lists) {
  for (size_t row = 0; row < lists.size(); ++row) {
    const KeyListState& state = lists[row];
    std::vector<std::string> texts;
    for (const KeyListEntry& entry : state.entries) texts.push_back(entry.text);
    view_.FillList(kHotKeyRows[row].list, -1, texts, state.position);
    const bool checked[] = {state.shift, state.ctrl, state.alt};
    for (size_t m = 0; m < 3; ++m) view_.SetChecked(kHotKeyRows[row].modifiers[m], checked[m]);
  }
}

// The session's modes, like the session's hot keys, survive the change: the settings file holds
// only what the previous run saved.
void SettingsPage::ReselectDeleteModes() {
  for (int i = 0; i < 3; ++i) {
    // A reference, so a corrected mode is stored in the settings as well as shown.
    int& mode = program_.settings.*kDeleteModes[i];
    const int last = view_.EntryCount(kDeleteModeList, i) - 1;
    // A new list may be shorter: mode 2 with two entries left becomes 1. An empty list gives last
    // = -1, and the mode becomes 0 rather than negative.
    if (mode > last) mode = last < 0 ? 0 : last;
    view_.SelectEntry(kDeleteModeList, i, mode);
  }
}

}  // namespace nimbra
