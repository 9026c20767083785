// The Internet Explorer settings editor and its page logic.
#include "wash/ie_settings.h"

#include "app/program.h"

namespace nimbra {
namespace {

// Reads the browser's window title, home page and folders from the registry and writes them back.
// IESettingsPage edits a working copy, fields_: Load fills it, typing and Browse change it, and
// Apply writes all of it. A change enables the Apply button, and Load and Apply disable it again.
// LoadIESettings and ApplyIESettings must use the same key and value for each field, or an edit
// would not show up at the next load.
constexpr uint32_t kHkcu = kHkeyCurrentUser;
const char kIEKey[] = "Software\\Microsoft\\Internet Explorer";
const char kIEMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The shell folder values behind the first four path fields, in field order.
constexpr const char* kShellFolderValues[] = {"Cache", "Cookies", "History", "Favorites"};

// The folder chooser's "file-system folders only".
constexpr uint32_t kFileSystemFoldersOnly = 1;

}  // namespace

// Only the window title depends on this root. Loading and applying both ask here, so they agree on
// where it is stored.
uint32_t IESettingsRoot(const Program& program) {
  return program.values.IsNT ? kHkeyCurrentUser : kHkeyLocalMachine;
}

IESettingsFields LoadIESettings(Program& program) {
  Registry& registry = program.registry;
  IESettingsFields fields;
  std::string& title = fields.settings[IESettingsFields::kWindowTitle];
  // Stands when the key or the value is missing. As ApplyIESettings writes every field, applying
  // without editing the title stores this default.
  title = kDefaultWindowTitle;
  if (registry.OpenCurrentKey(IESettingsRoot(program), kIEMainKey, false) == kOk) {
    // Tested separately so that a missing value keeps the default title and is not replaced by the
    // result of a failed read.
    if (registry.CurrentValueExists("Window Title")) {
      title = registry.ReadCurrentValue("Window Title", 128);
    }
    registry.CloseCurrentKey();
  }
  fields.paths[IESettingsFields::kSave] =
      registry.ReadRegString(kHkcu, kIEMainKey, "Save Directory");
  fields.paths[IESettingsFields::kDownload] =
      registry.ReadRegString(kHkcu, kIEKey, "Download Directory");
  fields.settings[IESettingsFields::kHomePage] =
      registry.ReadRegString(kHkcu, kIEMainKey, "Start Page");
  // Covers path fields 0 to 3, one for each entry of kShellFolderValues; the save and download
  // folders are stored elsewhere and were read above.
  for (int i = 0; i < 4; ++i) {
    fields.paths[static_cast<size_t>(i)] =
        registry.ReadRegString(kHkcu, kShellFoldersKey, kShellFolderValues[i], 260);
  }
  return fields;
}

void ApplyIESettings(Program& program, const IESettingsFields& fields) {
  Registry& registry = program.registry;
  // Only an existing shell folder key is written: the shell owns it.
  if (registry.OpenCurrentKey(kHkcu, kShellFoldersKey, false) == kOk) {
    for (int i = 0; i < 4; ++i) {
      registry.SetCurrentValue(kShellFolderValues[i], fields.paths[static_cast<size_t>(i)]);
    }
    registry.CloseCurrentKey();
  }
  // These values are written even when the shell folder key could not be opened, and whether or
  // not the user changed them.
  registry.WriteRegString(kHkcu, kIEMainKey, "Save Directory",
                          fields.paths[IESettingsFields::kSave]);
  registry.WriteRegString(kHkcu, kIEKey, "Download Directory",
                          fields.paths[IESettingsFields::kDownload]);
  registry.WriteRegString(IESettingsRoot(program), kIEMainKey, "Window Title",
                          fields.settings[IESettingsFields::kWindowTitle]);
  registry.WriteRegString(kHkcu, kIEMainKey, "Start Page",
                          fields.settings[IESettingsFields::kHomePage]);
}

void IESettingsPage::Load() {
  fields_ = LoadIESettings(program_);
  view_.ShowFields(fields_);
  // Showing the texts fires the view's change events; the loaded state is not a change.
  SetApplyEnabled(false);
}

void IESettingsPage::SettingChanged(int index, const std::string& text) {
  // An index outside the fields is ignored, and the Apply button stays as it was.
  if (index < 0 || index >= IESettingsFields::kSettingCount) return;
  fields_.settings[static_cast<size_t>(index)] = text;
  SetApplyEnabled(true);
}

void IESettingsPage::PathChanged(int index, const std::string& text) {
  if (index < 0 || index >= IESettingsFields::kPathCount) return;
  fields_.paths[static_cast<size_t>(index)] = text;
  SetApplyEnabled(true);
}

void IESettingsPage::Browse(int index) {
  if (index < 0 || index >= IESettingsFields::kPathCount) return;
  // A reference into fields_, so the assignment below changes the working copy that ShowFields
  // then displays.
  std::string& path = fields_.paths[static_cast<size_t>(index)];
  const std::string chosen = program_.choosers.ChooseFolder(
      view_.Window(), program_.strings.Text("Browse_Folder"), path, kFileSystemFoldersOnly);
  // Asked after the chooser has returned, as it tells how that run ended. Choosing the same folder
  // again is no change and leaves Apply as it was.
  if (program_.choosers.DialogCancelled() || chosen == path) return;
  path = chosen;
  view_.ShowFields(fields_);
  // Needed here because the page ignores the change events that ShowFields causes, so PathChanged
  // is not called for the new folder.
  SetApplyEnabled(true);
}

void IESettingsPage::Apply() {
  ApplyIESettings(program_, fields_);
  SetApplyEnabled(false);
  program_.reporter.AddLogLine(program_.strings.Text("IE_Settings"));
}

// Sets the stored state and the button together; changing only one would let them disagree.
void IESettingsPage::SetApplyEnabled(bool enabled) {
  applyEnabled_ = enabled;
  view_.EnableApply(enabled);
}

}  // namespace nimbra
