// The Office washers, run with the Office version found in the registry.
#include "wash/office_tracks.h"

#include <initializer_list>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

constexpr uint32_t kHkcu = kHkeyCurrentUser;

// K: the version's key under HKEY_CURRENT_USER.
std::string VersionKey(const WasherCall& call) {
  return "Software\\Microsoft\\Office\\" + call.officeVersion;
}

std::string OpenFindKey(const WasherCall& call, const std::string& application) {
  return VersionKey(call) + "\\Common\\Open Find\\" + application;
}

// True when the application's automation class is registered; otherwise the item says so.
bool IsInstalled(Program& program, const char* classKey, const char* shownName) {
  if (program.registry.RegKeyExists(kHkeyClassesRoot, classKey)) return true;
  program.wash.ItemCustomText =
      FillInserts(program.strings.Text("Wash_NotInst"), {std::string(shownName)});
  RaiseItemStatus(program, ItemCustom);
  return false;
}

// Deletes every value of the key whose lower-case name begins with one of the prefixes; the
// names are all listed before the first deletion, and failures are ignored.
void DeleteValuesStartingWith(Program& program, const std::string& key,
                              std::initializer_list<const char*> prefixes) {
  for (const std::string& name : program.registry.ListRegValueNames(kHkcu, key)) {
    const std::string lower = LowerCase(name);
    for (const char* prefix : prefixes) {
      if (lower.rfind(prefix, 0) == 0) {
        program.registry.DeleteRegValue(kHkcu, key, name);
        break;
      }
    }
  }
}

// A folder name that names a folder below "Microsoft\Office\": no drive, no climbing out, and
// not the Office folder itself ("." or "..." resolve to it, as Windows drops trailing dots and
// blanks of a component).
bool StaysBelow(const std::string& name) {
  if (name.find(':') != std::string::npos) return false;
  bool below = false;
  for (std::string part : SplitText(ReplaceAll(name, "/", "\\"), '\\')) {
    if (Trim(part) == "..") return false;
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    if (!part.empty()) below = true;
  }
  return below;
}

// The Open Find tree of an application that has nothing else to wash.
void WashOpenFindOnly(Program& program, const WasherCall& call, const char* classKey,
                      const char* shownName, const char* openFindName) {
  if (!IsInstalled(program, classKey, shownName)) return;
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, openFindName));
}

// The recent files and places of one application, as Office 2010 and later keep them beside
// its other settings, and the same lists of every account signed in to it ("User MRU\<id>").
void DeleteRecentFileLists(Program& program, const std::string& application) {
  for (const char* list : {"\\File MRU", "\\Place MRU"}) {
    DeleteTreeStep(program, kHkcu, application + list);
  }
  const std::string accounts = application + "\\User MRU";
  if (!program.registry.RegKeyExists(kHkcu, accounts)) return;
  std::vector<std::string> ids;
  if (program.system.RegListSubkeys(kHkcu, accounts, &ids) != kOk) {
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  for (const std::string& id : ids) {
    for (const char* list : {"\\File MRU", "\\Place MRU"}) {
      DeleteTreeStep(program, kHkcu, accounts + "\\" + id + list);
    }
  }
}

}  // namespace

std::vector<WashItemEntry> OfficeWashItems() {
  return {
      {10, "Wash_Office_History", WashOfficeHistory},
      {11, "Wash_Office_Word", WashWordTracks},
      {12, "Wash_Office_Excel", WashExcelTracks},
      {13, "Wash_Office_Access", WashAccessTracks},
      {14, "Wash_Office_PPoint", WashPowerPointTracks},
      {15, "Wash_Office_Outlook", WashOutlookTracks},
      {16, "Wash_Office_FrontPage", WashFrontPageTracks},
      {17, "Wash_Office_Binder", WashBinderTracks},
      {18, "Wash_Office_PhotoEd", WashPhotoEditorTracks},
      {19, "Wash_Office_RecentLists", WashOfficeRecentLists, false, false, false, true},
  };
}

std::string FindOfficeVersion(Program& program) {
  for (int n = 16; n >= 0; --n) {
    const std::string version = std::to_string(n) + ".0";
    if (program.registry.RegKeyExists(
            kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Office\\" + version + "\\Registration")) {
      return version;
    }
  }
  return std::string();
}

void WashOfficeHistory(Program& program, const WasherCall& call) {
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, "Office"));
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, "Microsoft Office"));
  const std::string appData = ShellFolder(program, "AppData");
  const std::string recent =
      program.registry.ReadRegString(kHkcu, VersionKey(call) + "\\Common\\General", "RecentFiles");
  if (recent.empty()) return;
  // Without the application data folder the recent documents cannot be found (the name alone
  // would lead to the root of the current drive); a name leading out of the Office folder is
  // not Office's to purge.
  if (appData.empty() || !StaysBelow(recent)) {
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  const std::string folder = WithTrailingSlash(appData) + "Microsoft\\Office\\" + recent;
  if (!FolderExists(program.system, folder)) return;
  const int outcome = PurgeFolderStep(program, folder, program.settings.WashDeleteMode);
  if (outcome != 2 && program.folderDeletion.FailedFiles > 0) {
    RaiseItemStatus(program, ItemFailed);
  }
}

void WashWordTracks(Program& program, const WasherCall& call) {
  if (!IsInstalled(program, "Word.Application", "Word")) return;
  program.registry.DeleteRegValue(kHkcu, VersionKey(call) + "\\Word\\Data", "Settings");
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, "Microsoft Word"));
}

void WashExcelTracks(Program& program, const WasherCall& call) {
  if (!IsInstalled(program, "Excel.Application", "Excel")) return;
  program.registry.DeleteRegValue(kHkcu, VersionKey(call) + "\\Excel\\Options", "MRUFuncs");
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, "Microsoft Excel"));
  DeleteTreeStep(program, kHkcu, VersionKey(call) + "\\Excel\\Recent Files");
}

void WashAccessTracks(Program& program, const WasherCall& call) {
  if (!IsInstalled(program, "Access.Application", "Access")) return;
  DeleteValuesStartingWith(program, VersionKey(call) + "\\Access\\Settings", {"mru"});
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, "Microsoft Access"));
}

void WashPowerPointTracks(Program& program, const WasherCall& call) {
  if (!IsInstalled(program, "PowerPoint.Application", "PowerPoint")) return;
  DeleteTreeStep(program, kHkcu, VersionKey(call) + "\\PowerPoint\\Recent File List");
  DeleteTreeStep(program, kHkcu, OpenFindKey(call, "Microsoft PowerPoint"));
}

void WashOutlookTracks(Program& program, const WasherCall& call) {
  WashOpenFindOnly(program, call, "Outlook.Application", "Outlook", "Microsoft Outlook");
}

void WashFrontPageTracks(Program& program, const WasherCall& call) {
  WashOpenFindOnly(program, call, "FrontPage.Application", "FrontPage", "Microsoft FrontPage");
}

void WashBinderTracks(Program& program, const WasherCall& call) {
  WashOpenFindOnly(program, call, "Office.Binder", "Office Binder", "Microsoft Office Binder");
}

void WashOfficeRecentLists(Program& program, const WasherCall&) {
  for (const char* version : {"14.0", "15.0", "16.0"}) {
    const std::string key = std::string("Software\\Microsoft\\Office\\") + version;
    if (!program.registry.RegKeyExists(kHkcu, key)) continue;
    for (const char* application : {"Word", "Excel", "PowerPoint", "Access", "Publisher", "Visio"}) {
      DeleteRecentFileLists(program, key + "\\" + application);
    }
  }
}

void WashPhotoEditorTracks(Program& program, const WasherCall&) {
  DeleteValuesStartingWith(program,
                           "Software\\Microsoft\\Photo Editor\\3.0\\Microsoft Photo Editor",
                           {"lasttype", "lastfile"});
}

}  // namespace nimbra
