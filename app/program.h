// The program context: every piece of shared state, owned by one object so that each test can
// build a fresh program and no two programs see each other's state.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/choosers.h"
#include "app/colour.h"
#include "app/file_search.h"
#include "app/hot_keys.h"
#include "app/profile.h"
#include "app/registry.h"
#include "app/reporting.h"
#include "app/settings.h"
#include "app/system.h"
#include "lang/localisation.h"
#include "lang/string_table.h"
#include "protect/deletion.h"
#include "wash/wash_run.h"

namespace nimbra {

class DatabaseFiles;

// Values computed once at start-up. Folder paths end with "\".
struct ProgramValues {
  std::string ProgramFolder;
  std::string ProgramBaseName;  // program file name without extension ("nimbra")
  std::string DataFolder;
  std::string SettingsFile;
  std::string LangFolder;
  std::string ScriptsFolder;
  std::string AutorunUsersFolder;
  std::string AutorunCommonFolder;
  std::string ProgramCommand;
  std::string MinimisedSwitch = "/min";
  std::string VersionText;
  std::string OsFamily;
  int OsMajorVersion = 0;
  bool IsNT = false;
  int TwipsPerPixelX = 15;
  int TwipsPerPixelY = 15;
  Palette palette;
};

// Start-up switches of the command line.
struct StartupSwitches {
  bool StartMinimised = false;
  bool WashAtStart = false;
  bool NoSubclassing = false;
  bool ResetWindow = false;
  // "/autoclose": the wash window closes itself after the run, whatever the setting says (the
  // scheduled wash starts the program with it).
  bool AutoCloseWash = false;
};

class Program {
 public:
  explicit Program(System& system);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  System& system;
  ProfileFiles profileFiles;
  ProfileAccessor profile;
  Registry registry;
  FileSearches searches;
  Choosers choosers;

  ProgramValues values;
  StartupSwitches switches;
  Settings settings;
  StringTable strings;
  Reporter reporter;
  HotKeys hotKeys;
  Localisation localisation;
  FolderDeletionState folderDeletion;
  WashState wash;

  bool SettingsLoading = false;
  bool ModalDialogOpen = false;
  // From the lock command's start until the lock screen or the screensaver has ended: the
  // hot-key polling does nothing meanwhile.
  bool LockActive = false;
  // While a free-space wipe runs: no second one, and no wash, starts meanwhile.
  bool FreeSpaceWipeRunning = false;

  // How the browser washers reach SQLite databases (browsers/database_files.h); made at first use.
  std::shared_ptr<DatabaseFiles> databaseFiles;

  // Called after the program's own autorun entry changed, unless settings are loading.
  std::function<void()> refreshAutorunList;
  // Called when the modal-dialog flag changes (the tray menu enables Show and Exit on false).
  std::function<void(bool)> modalDialogChanged;
};

}  // namespace nimbra
