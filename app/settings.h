// The settings model, its table of keys with defaults and read rules, and its loading and saving,
// plus the small list files and sections other units keep beside the settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nimbra {

class Program;

// A hot-key combination as the settings keep it: a position in its key list and three modifiers.
struct HotKeySetting {
  int position = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

constexpr size_t kWindowsOptionCount = 16;
// Explorer's thumbnail cache: Explorer rebuilds it slowly, so the option starts unchecked.
constexpr size_t kThumbnailCacheOption = 15;
constexpr size_t kIEOptionCount = 7;
// The Internet Explorer option "Favorites": they are the user's own bookmarks, not traces, so the
// option starts unchecked (a settings file that checked it keeps it).
constexpr size_t kFavoritesOption = 5;
constexpr size_t kOtherOptionCount = 20;
// Today's browsers: the five items of the Chromium family, then the five of the Firefox family.
constexpr size_t kBrowserOptionCount = 10;
constexpr int kLastPageIndex = 9;

// What the main window's settings controls hold. Text boxes keep their text as typed.
struct Settings {
  std::string LanguageFile;  // full path, lower-cased
  bool Autorun = false;      // "Run Nimbra on Windows startup"; the box starts cleared

  int LogHeight = 90;
  int LogHeightPrev = 42;
  bool LogMinimize = false;
  int PageIndex = 0;
  int WindowX = 100;
  int WindowY = 100;
  int WindowW = 640;
  int WindowH = 480;
  bool Tips = true;
  bool Hide = true;
  bool WashAutoClose = false;
  std::string WashAutoCloseDelay = "1000";

  std::array<bool, kWindowsOptionCount> WindowsOptions{};
  std::array<bool, kIEOptionCount> IEOptions{};
  std::array<bool, kOtherOptionCount> OtherOptions{};
  std::array<bool, kBrowserOptionCount> BrowserOptions{};

  std::string EncryptionInput;
  std::string EncryptionOutput;
  bool DeleteInput = true;
  // The method of new encrypted files: 1 for readers that know only the old format, any other
  // value the authenticated method 2.
  int EncryptionMethod = 2;
  std::string WipeFile;
  std::string WipeTimes = "5";
  bool LockTransparency = true;
  std::string LockAlpha = "25";
  bool LockScreensaver = false;

  HotKeySetting AbortKey{17};
  HotKeySetting LockKey{18};
  HotKeySetting WashKey{18};

  int WashDeleteMode = 1;
  int EncryptedDeleteMode = 1;
  int ScriptDeleteMode = 1;

  Settings();
};

// Reads the settings into the model, in the order the main window's load expects. Loading the
// "Autorun" flag runs the start-with-Windows option's change handler, unless `applyStartup` is
// false (the console companion reads the settings without touching the registry).
void LoadSettings(Program& program, bool applyStartup = true);
// Writes every value back (at exit).
void SaveSettings(Program& program);
// Tells the user when a profile file the program went by was too large to be read: its values
// are then the defaults and it is never written over.
void ReportProfileTooLarge(Program& program, const std::string& file, bool quiet);
// The three key positions and the nine modifiers of section "Options:Keys".
void LoadHotKeySettings(Program& program);
// Writes one key position at once, as the key lists do when their selection changes.
void SaveHotKeyPosition(Program& program, const std::string& key, int position);
// Selects the saved deletion modes, each clamped to its list's range (listSize entries).
void LoadDeleteModes(Program& program, int listSize);
// The screen size for which the window geometry was saved ("1024x768" when missing).
std::string ReadSavedResolution(Program& program);
// "Enable this item" of the autorun add dialog.
bool ReadAutorunAddEnable(Program& program);
void WriteAutorunAddEnable(Program& program, bool enable);

// A line per selected script's name: a megabyte is tens of thousands of scripts; a larger file
// selects none and is named in the log.
constexpr uint64_t kMaxScriptSelectionBytes = 1u << 20;
// The scripts selected for washing: one name per line; the file is removed when none is selected.
void SaveScriptSelection(Program& program, const std::vector<std::string>& checkedNames);
std::vector<std::string> LoadScriptSelection(Program& program, bool* present);
std::string ScriptSelectionFile(const Program& program);
std::string CookieKeepListFile(const Program& program);

// The profile folders selected for washing, kept in sections of the settings file.
struct ProfileList {
  std::vector<std::string> folders;
  bool present = false;
};
ProfileList LoadNSProfiles(Program& program);
void SaveNSProfiles(Program& program, const ProfileList& list);
ProfileList LoadOperaProfiles(Program& program);
void SaveOperaProfiles(Program& program, const ProfileList& list);

}  // namespace nimbra
