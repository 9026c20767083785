// The searches of the fixed drives for browser profile folders.
#include "wash/profile_search.h"

#include <vector>

#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "wash/opera_tracks.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

// One folder being searched: its listing (taken once, with the attributes of every entry) and
// the next entry to look at. Each level of the walk keeps its own.
struct SearchLevel {
  std::string folder;  // with a trailing "\"
  std::vector<DirEntry> entries;
  size_t next = 0;
};

class TreeSearch {
 public:
  TreeSearch(Program& program, ProfileBrowser browser, std::string installFolder,
             ProfileSearchView& view)
      : program_(program),
        browser_(browser),
        installFolder_(std::move(installFolder)),
        view_(view) {}

  // Walks the tree depth first, in listing order, with an explicit stack so that no depth of
  // folders can exhaust the call stack.
  ProfileSearchOutcome Search(const std::string& folder) {
    std::vector<SearchLevel> levels;
    levels.push_back(List(folder));
    while (!levels.empty()) {
      SearchLevel& level = levels.back();
      if (level.next == level.entries.size()) {
        levels.pop_back();
        // A folder has been searched: the abort key is polled once per folder.
        if (!levels.empty() && AbortConfirmed()) return ProfileSearchOutcome::kAborted;
        continue;
      }
      const DirEntry& entry = level.entries[level.next++];
      if (browser_ == ProfileBrowser::kOpera && LowerCase(entry.name) == "opera6.ini") {
        OfferOperaProfile(level.folder);
      }
      if (!(entry.attributes & kAttrDirectory) || entry.name == "." || entry.name == "..") continue;
      // A junction or symbolic link may loop or lead onto another volume.
      if (entry.attributes & kAttrReparsePoint) continue;
      const std::string path = level.folder + entry.name;
      if (browser_ == ProfileBrowser::kMozilla && EndsWithNoCase(entry.name, ".slt")) {
        view_.AddFound(path);
      }
      view_.ShowSearchedFolder(path);
      levels.push_back(List(path + "\\"));
    }
    return ProfileSearchOutcome::kFinished;
  }

 private:
  SearchLevel List(const std::string& folder) {
    SearchLevel level;
    level.folder = folder;
    // A folder that cannot be listed is passed over; what a broken listing gave is still used.
    program_.system.ListFolder(folder, &level.entries);
    return level;
  }

  void OfferOperaProfile(const std::string& folder) {
    const std::string profile = WithoutTrailingSlash(folder);
    // The installation's own settings are not a user's profile.
    if (LowerCase(profile) == installFolder_) return;
    view_.AddFound(profile);
  }

  bool AbortConfirmed() {
    System& system = program_.system;
    const HotKeyCombination& abort = program_.hotKeys.AbortHotKey;
    if (!IsAbortKeyDown(system, program_.hotKeys)) return false;
    const char* searching =
        browser_ == ProfileBrowser::kMozilla ? "NS_Searching" : "Opera_Searching";
    const std::string question =
        program_.strings.Text(searching) + "\r\n\r\n" + program_.strings.Text("Abort");
    if (program_.reporter.ShowMessage(question, kMbYesNo | kMbIconQuestion, {}, view_.Window()) ==
        kIdYes) {
      return true;
    }
    ClearKeyPresses(system, abort.key, true);
    return false;
  }

  Program& program_;
  ProfileBrowser browser_;
  std::string installFolder_;
  ProfileSearchView& view_;
};

}  // namespace

ProfileSearchOutcome SearchProfileTree(Program& program, ProfileBrowser browser,
                                       const std::string& folder, const std::string& installFolder,
                                       ProfileSearchView& view) {
  return TreeSearch(program, browser, installFolder, view).Search(WithTrailingSlash(folder));
}

ProfileSearchOutcome FindProfiles(Program& program, ProfileBrowser browser,
                                  ProfileSearchView& view) {
  Status& status = program.reporter.GetStatus();
  const StringTable& strings = program.strings;
  status.SetStatus(StatusWorking);
  view.ClearList();
  const std::string hint = status.StopHint();
  view.ShowProgress(strings.Text("SearchAbort") + (hint.empty() ? "" : " " + hint));
  view.UpdateSelectionCount();
  ClearKeyPresses(program.system, program.hotKeys.AbortHotKey.key, true);

  const std::string installFolder =
      browser == ProfileBrowser::kOpera ? OperaInstallFolder(program) : std::string();
  ProfileSearchOutcome outcome = ProfileSearchOutcome::kFinished;
  for (const std::string& root : FixedDrives(program)) {
    outcome = SearchProfileTree(program, browser, root, installFolder, view);
    if (outcome == ProfileSearchOutcome::kAborted) break;
  }

  view.FitListExtent();
  // The list has been refilled: its count follows.
  view.UpdateSelectionCount();
  view.ShowSearchedFolder("");
  view.ShowProgress(strings.Text("Ready"));
  status.SetStatus(StatusReady);
  return outcome;
}

ProfileSearchOutcome FindNSProfiles(Program& program, ProfileSearchView& view) {
  return FindProfiles(program, ProfileBrowser::kMozilla, view);
}

ProfileSearchOutcome FindOperaProfiles(Program& program, ProfileSearchView& view) {
  return FindProfiles(program, ProfileBrowser::kOpera, view);
}

}  // namespace nimbra
