// The settings table, its loading and saving, and the list files and sections beside it.
#include "app/settings.h"

#include "app/file_io.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/text.h"

namespace nimbra {
namespace {

// How a key is read.
enum class Rule {
  kFlag,        // "1"/"0"; any non-zero number reads as 1
  kInt16,       // low 16 bits, signed
  kRange,       // clamped to [minimum, maximum]
  kText,        // up to maxLen characters
  kInt16Text,   // a text box holding a 16-bit number
  kRangeText,   // a text box holding a clamped number
  kResolution,  // written only: the screen size the window geometry belongs to
};

// Where a value lives in the model.
struct Slot {
  // At most one of these four pointers is set, and it has to suit the row's rule. Hot-key
  // modifiers set none: FlagOf finds their place from the key name. The resolution row needs none
  // either.
  bool Settings::*flag = nullptr;
  int Settings::*number = nullptr;
  std::string Settings::*text = nullptr;
  bool* (*element)(Settings&, size_t) = nullptr;  // an element of an option array
  size_t index = 0;
};

// One key of the settings file: its place there, its rule and its place in the model. ReadRow and
// WriteRow work from these rows alone, so an ordinary new setting needs a model member and a row.
// Rows are filled by position: one that gives maxLen has to spell out the default, minimum and
// maximum before it, as in 0, 0, 0, 260.
struct SettingRow {
  const char* section;
  std::string key;
  Rule rule;
  Slot slot;
  // A number even for kInt16Text and kRangeText, which turn it into text after reading. kText rows
  // ignore it and default to empty text.
  int defaultValue = 0;
  int minimum = 0;
  int maximum = 0;
  size_t maxLen = 0;
  // False for keys that other steps of the start-up read (hot keys, deletion modes).
  bool loadedWithSettings = true;
};

// These three helpers fill Slot by position, so they depend on the order of its first three
// fields.
Slot Flag(bool Settings::*member) { return Slot{member}; }
Slot Number(int Settings::*member) { return Slot{nullptr, member}; }
Slot Text(std::string Settings::*member) { return Slot{nullptr, nullptr, member}; }

bool* WindowsOption(Settings& s, size_t i) { return &s.WindowsOptions[i]; }
bool* IEOption(Settings& s, size_t i) { return &s.IEOptions[i]; }
bool* OtherOption(Settings& s, size_t i) { return &s.OtherOptions[i]; }
bool* BrowserOption(Settings& s, size_t i) { return &s.BrowserOptions[i]; }

// Form and autofill entries (the last item of each family) start cleared: users count on them.
bool BrowserOptionDefault(size_t i) { return i % 5 != 4; }

// A missing key takes the option's state in fresh settings.
void AddOptions(std::vector<SettingRow>* rows, const char* section, size_t count,
                bool* (*element)(Settings&, size_t)) {
  Settings fresh;
  for (size_t i = 0; i < count; ++i) {
    Slot slot;
    slot.element = element;
    slot.index = i;
    rows->push_back(
        {section, "Option_" + std::to_string(i), Rule::kFlag, slot, *element(fresh, i) ? 1 : 0});
  }
}

// Positions are written when the list selection changes, so only the modifiers are rows here.
void AddHotKeyModifiers(std::vector<SettingRow>* rows, const char* name) {
  // "Lock" gives Lock_Shift, Lock_Ctrl and Lock_Alt. ModifierOf recognises these endings, so the
  // two have to agree.
  for (const char* modifier : {"_Shift", "_Ctrl", "_Alt"}) {
    SettingRow row{"Options:Keys", std::string(name) + modifier, Rule::kFlag, Slot{}, 0};
    row.loadedWithSettings = false;
    rows->push_back(row);
  }
}

// The settings file, in the order it is written at exit.
const std::vector<SettingRow>& SettingsTable() {
  static const std::vector<SettingRow> rows = [] {
    std::vector<SettingRow> t;
    t.push_back({"General", "Autorun", Rule::kFlag, Flag(&Settings::Autorun), 1});
    t.push_back({"Interface", "Log_Height", Rule::kInt16, Number(&Settings::LogHeight), 90});
    t.push_back(
        {"Interface", "Log_Height_Prev", Rule::kInt16, Number(&Settings::LogHeightPrev), 42});
    t.push_back({"Interface", "Log_Minimize", Rule::kFlag, Flag(&Settings::LogMinimize), 0});
    t.push_back({"Interface", "Page_Index", Rule::kRange, Number(&Settings::PageIndex), 0, 0,
                 kLastPageIndex});
    SettingRow resolution{"Interface", "Resolution", Rule::kResolution, Slot{}};
    resolution.loadedWithSettings = false;
    t.push_back(resolution);
    t.push_back({"Interface", "Window_X", Rule::kInt16, Number(&Settings::WindowX), 100});
    t.push_back({"Interface", "Window_Y", Rule::kInt16, Number(&Settings::WindowY), 100});
    t.push_back({"Interface", "Window_W", Rule::kInt16, Number(&Settings::WindowW), 640});
    t.push_back({"Interface", "Window_H", Rule::kInt16, Number(&Settings::WindowH), 480});
    t.push_back({"Interface", "Tips", Rule::kFlag, Flag(&Settings::Tips), 1});
    t.push_back({"Interface", "Hide", Rule::kFlag, Flag(&Settings::Hide), 1});
    t.push_back({"Interface", "Wash_AutoClose", Rule::kFlag, Flag(&Settings::WashAutoClose), 0});
    t.push_back({"Interface", "Wash_AutoClose_Delay", Rule::kInt16Text,
                 Text(&Settings::WashAutoCloseDelay), 1000});
    AddHotKeyModifiers(&t, "Abort");
    AddHotKeyModifiers(&t, "Lock");
    AddHotKeyModifiers(&t, "Wash");
    t.push_back(
        {"Options:Locking", "Transparency", Rule::kFlag, Flag(&Settings::LockTransparency), 1});
    t.push_back(
        {"Options:Locking", "Alpha", Rule::kRangeText, Text(&Settings::LockAlpha), 25, 0, 99});
    t.push_back(
        {"Options:Locking", "Screensaver", Rule::kFlag, Flag(&Settings::LockScreensaver), 0});
    AddOptions(&t, "Windows", kWindowsOptionCount, WindowsOption);
    AddOptions(&t, "IE", kIEOptionCount, IEOption);
    AddOptions(&t, "Other", kOtherOptionCount, OtherOption);
    AddOptions(&t, "Browsers", kBrowserOptionCount, BrowserOption);
    t.push_back(
        {"Encryption", "Input", Rule::kText, Text(&Settings::EncryptionInput), 0, 0, 0, 260});
    t.push_back(
        {"Encryption", "Output", Rule::kText, Text(&Settings::EncryptionOutput), 0, 0, 0, 260});
    t.push_back({"Encryption", "Del_Input", Rule::kFlag, Flag(&Settings::DeleteInput), 1});
    // Not clamped: only an explicit 1 makes files in the old format.
    t.push_back({"Encryption", "Method", Rule::kInt16, Number(&Settings::EncryptionMethod), 2});
    t.push_back({"Wipe", "File", Rule::kText, Text(&Settings::WipeFile), 0, 0, 0, 1024});
    t.push_back({"Wipe", "Times", Rule::kRangeText, Text(&Settings::WipeTimes), 5, 1, 10});
    for (auto [key, member] : {std::pair{"Wash", &Settings::WashDeleteMode},
                               std::pair{"Encrypted", &Settings::EncryptedDeleteMode},
                               std::pair{"Scripts", &Settings::ScriptDeleteMode}}) {
      SettingRow row{"Options:Delete", key, Rule::kRange, Number(member), 1, 0, 2};
      row.loadedWithSettings = false;
      t.push_back(row);
    }
    return t;
  }();
  return rows;
}

// The prefix decides, so "Abort_Key" and "Abort_Shift" lead to the same hot key. Whatever starts
// with neither Abort nor Lock ends at WashKey, so pass only hot-key names.
HotKeySetting& HotKeyOf(Settings& settings, const std::string& key) {
  if (StartsWithNoCase(key, "Abort")) return settings.AbortKey;
  if (StartsWithNoCase(key, "Lock")) return settings.LockKey;
  return settings.WashKey;
}

// "Lock_Ctrl" leads to LockKey.ctrl; a key with neither of the two tested endings leads to alt.
bool* ModifierOf(Settings& settings, const std::string& key) {
  HotKeySetting& hotKey = HotKeyOf(settings, key);
  if (EndsWithNoCase(key, "_Shift")) return &hotKey.shift;
  if (EndsWithNoCase(key, "_Ctrl")) return &hotKey.ctrl;
  return &hotKey.alt;
}

// The key name is the last resort. A flag row outside the hot keys has to have its slot filled, or
// it would read and write a modifier.
bool* FlagOf(Settings& settings, const SettingRow& row) {
  if (row.slot.flag) return &(settings.*row.slot.flag);
  if (row.slot.element) return row.slot.element(settings, row.slot.index);
  return ModifierOf(settings, row.key);
}

// Reads one row into the model. The Autorun flag goes through its change handler.
void ReadRow(Program& program, const SettingRow& row, bool applyStartup = true) {
  ProfileAccessor& profile = program.profile;
  Settings& settings = program.settings;
  // Only the section is named here; the callers have chosen the settings file with SelectSettings
  // beforehand.
  profile.SelectProfile("", row.section);
  switch (row.rule) {
    case Rule::kFlag: {
      const bool value = profile.ReadFlag(row.key, row.defaultValue) != 0;
      // The row is recognised by the member it points to. When applyStartup is false the flag is
      // merely stored, and the start-up handler does not run.
      if (row.slot.flag == &Settings::Autorun && applyStartup) {
        SetStartWithWindows(program, value);
      } else {
        *FlagOf(settings, row) = value;
      }
      break;
    }
    case Rule::kInt16:
      settings.*row.slot.number = profile.ReadInt(row.key, row.defaultValue);
      break;
    case Rule::kRange:
      settings.*row.slot.number =
          profile.ReadIntInRange(row.key, row.defaultValue, row.minimum, row.maximum);
      break;
    case Rule::kText:
      settings.*row.slot.text = profile.ReadText(row.key, "", row.maxLen);
      break;
    case Rule::kInt16Text:
      // Going through a number means the text box receives digits whatever the file held.
      settings.*row.slot.text = std::to_string(profile.ReadInt(row.key, row.defaultValue));
      break;
    case Rule::kRangeText:
      settings.*row.slot.text = std::to_string(
          profile.ReadIntInRange(row.key, row.defaultValue, row.minimum, row.maximum));
      break;
    case Rule::kResolution:
      break;
  }
}

void WriteRow(Program& program, const SettingRow& row) {
  ProfileAccessor& profile = program.profile;
  Settings& settings = program.settings;
  profile.SelectProfile("", row.section);
  switch (row.rule) {
    case Rule::kFlag:
      profile.WriteFlag(row.key, *FlagOf(settings, row));
      break;
    case Rule::kInt16:
    case Rule::kRange:
      profile.WriteInt(row.key, settings.*row.slot.number);
      break;
    case Rule::kText:
    case Rule::kInt16Text:
    case Rule::kRangeText:
      // Text boxes are written as they stand, without a range check. WipeTimes "50" is saved as
      // "50" and comes back as "10" at the next load.
      profile.WriteText(row.key, settings.*row.slot.text);
      break;
    case Rule::kResolution: {
      // Taken from the screen at the time of saving, not from the model: 1024 by 768 gives
      // "1024x768".
      const ScreenInfo screen = program.system.Screen();
      profile.WriteText(
          row.key, std::to_string(screen.widthPixels) + "x" + std::to_string(screen.heightPixels));
      break;
    }
  }
}

// Call this before any read or write that names only a key, because the profile accessor is shared
// and may still point to another section.
void SelectSettings(Program& program, const char* section) {
  program.profile.SelectProfile(program.values.SettingsFile, section);
}

constexpr const char* kNSProfilesSection = "Other:NSProfiles";
constexpr const char* kOperaProfilesSection = "Other:OperaProfiles";

ProfileList LoadProfileList(Program& program, const char* section) {
  SelectSettings(program, section);
  ProfileList list;
  list.folders = program.profile.ReadSectionLines(&list.present);
  return list;
}

void SaveProfileList(Program& program, const char* section, const ProfileList& list) {
  SelectSettings(program, section);
  // A list that is not present is written as no lines, even if it still holds folders.
  program.profile.WriteSectionLines(list.present ? list.folders : std::vector<std::string>{});
}

}  // namespace

Settings::Settings() {
  WindowsOptions.fill(true);
  WindowsOptions[kThumbnailCacheOption] = false;
  IEOptions.fill(true);
  IEOptions[kFavoritesOption] = false;
  OtherOptions.fill(true);
  for (size_t i = 0; i < kBrowserOptionCount; ++i) BrowserOptions[i] = BrowserOptionDefault(i);
}

void LoadSettings(Program& program, bool applyStartup) {
  // Raised before the first value changes and lowered after the last, so a return added in between
  // would have to lower it too.
  program.SettingsLoading = true;
  SelectSettings(program, "General");
  // The model holds the full lower-cased path, while the file holds just the name; SaveSettings
  // cuts the folder off again.
  program.settings.LanguageFile = LowerCase(
      program.values.LangFolder + program.profile.ReadText("Lang_File", "default.lng", 128));
  for (const SettingRow& row : SettingsTable()) {
    if (row.loadedWithSettings) ReadRow(program, row, applyStartup);
  }
  program.SettingsLoading = false;
}

void ReportProfileTooLarge(Program& program, const std::string& file, bool quiet) {
  const int result = program.profileFiles.ReadResult(file);
  if (result == kFileTooLarge) program.reporter.ReportReadError(result, file, quiet);
}

void SaveSettings(Program& program) {
  // Every key of the file in one write of it.
  ProfileWriteBatch batch(program.profileFiles);
  ProfileAccessor& profile = program.profile;
  SelectSettings(program, "General");
  profile.WriteText("Version", program.values.VersionText);
  profile.WriteText("Lang_File", FileNameOf(program.settings.LanguageFile));
  // Rows that LoadSettings skips are written as well. LoadHotKeySettings and LoadDeleteModes
  // therefore have to run before the first save, or the model's initial values replace the saved
  // ones.
  for (const SettingRow& row : SettingsTable()) WriteRow(program, row);
}

void LoadHotKeySettings(Program& program) {
  Settings& settings = program.settings;
  SelectSettings(program, "Options:Keys");
  // Positions have no rows in the table, so they are read here by name; the loop below adds the
  // modifiers.
  settings.AbortKey.position = program.profile.ReadInt("Abort_Key", 17);
  settings.LockKey.position = program.profile.ReadInt("Lock_Key", 18);
  settings.WashKey.position = program.profile.ReadInt("Wash_Key", 18);
  for (const SettingRow& row : SettingsTable()) {
    // Building a string makes this compare the text; two plain pointers would be compared by
    // address.
    if (row.section == std::string("Options:Keys")) ReadRow(program, row);
  }
}

// Stores the position in the model and in the file at once, since SaveSettings does not write it.
// `key` is the full name, such as "Wash_Key", and its prefix picks the hot key.
void SaveHotKeyPosition(Program& program, const std::string& key, int position) {
  HotKeyOf(program.settings, key).position = position;
  SelectSettings(program, "Options:Keys");
  program.profile.WriteInt(key, position);
}

void LoadDeleteModes(Program& program, int listSize) {
  SelectSettings(program, "Options:Delete");
  for (const SettingRow& row : SettingsTable()) {
    if (row.section != std::string("Options:Delete")) continue;
    // The upper bound is the last index of the list: three entries allow 0 to 2. `listSize` has to
    // be at least 1, or the range would be 0 to -1.
    program.settings.*row.slot.number =
        program.profile.ReadIntInRange(row.key, row.defaultValue, 0, listSize - 1);
  }
}

// SaveSettings overwrites this key with the present screen size, so read it before saving to learn
// the earlier one.
std::string ReadSavedResolution(Program& program) {
  SelectSettings(program, "Interface");
  return program.profile.ReadText("Resolution", "1024x768", 32);
}

// This flag has no row and no model member: it is read from the file when asked for and written
// when changed.
bool ReadAutorunAddEnable(Program& program) {
  SelectSettings(program, "Autorun");
  return program.profile.ReadFlag("Add_Enable", 1) != 0;
}

void WriteAutorunAddEnable(Program& program, bool enable) {
  SelectSettings(program, "Autorun");
  program.profile.WriteFlag("Add_Enable", enable);
}

std::string ScriptSelectionFile(const Program& program) {
  // The parts are joined as they stand, so DataFolder has to end with its own backslash.
  return program.values.DataFolder + program.values.ProgramBaseName + ".scripts.ini";
}

std::string CookieKeepListFile(const Program& program) {
  return program.values.DataFolder + program.values.ProgramBaseName + ".cookies.ini";
}

void SaveScriptSelection(Program& program, const std::vector<std::string>& checkedNames) {
  const std::string file = ScriptSelectionFile(program);
  // With nothing checked the file is removed, and LoadScriptSelection then reports no selection as
  // present.
  if (checkedNames.empty()) {
    program.system.DeleteFile(file);
    return;
  }
  std::string text;
  for (const std::string& name : checkedNames) text += name + "\r\n";
  WriteFileAtomically(program.system, file, program.system.ToAnsi(text));
}

std::vector<std::string> LoadScriptSelection(Program& program, bool* present) {
  std::vector<std::string> names;
  std::string bytes;
  const std::string file = ScriptSelectionFile(program);
  const int read = ReadWholeFile(program.system, file, &bytes, kMaxScriptSelectionBytes);
  if (read == kFileTooLarge) program.reporter.ReportReadError(read, file, true);
  if (read == kOk) {
    const std::string text = program.system.FromAnsi(bytes);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      names.push_back(text.substr(start, end - start));
      // A line ends at CR LF, a lone CR or a lone LF.
      start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
  }
  *present = !names.empty();
  return names;
}

// Loading and saving go through the same section constant, so a saved list is found again; the
// Opera pair below works alike on its own section.
ProfileList LoadNSProfiles(Program& program) {
  return LoadProfileList(program, kNSProfilesSection);
}
void SaveNSProfiles(Program& program, const ProfileList& list) {
  SaveProfileList(program, kNSProfilesSection, list);
}
ProfileList LoadOperaProfiles(Program& program) {
  return LoadProfileList(program, kOperaProfilesSection);
}
void SaveOperaProfiles(Program& program, const ProfileList& list) {
  SaveProfileList(program, kOperaProfilesSection, list);
}

}  // namespace nimbra
