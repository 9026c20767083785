// The searches of the fixed drives for browser profile folders: Netscape/Mozilla profiles are
// folders named "*.slt", Opera profiles are folders holding "opera6.ini".
#pragma once

#include <cstdint>
#include <string>

namespace nimbra {

class Program;

enum class ProfileBrowser { kMozilla, kOpera };

// What a search shows while it runs: the profile dialog's list, its selection count, the folder
// being searched (`flDir`) and the progress text (`lblProg`).
class ProfileSearchView {
 public:
  virtual ~ProfileSearchView() = default;
  virtual void ClearList() = 0;
  // Adds a found folder (no trailing "\"), checked, and repaints the list.
  virtual void AddFound(const std::string& folder) = 0;
  // Fits the list's horizontal scroll range to its longest item.
  virtual void FitListExtent() = 0;
  virtual void UpdateSelectionCount() = 0;
  virtual void ShowSearchedFolder(const std::string& folder) = 0;
  virtual void ShowProgress(const std::string& text) = 0;
  // The window that owns the abort question.
  virtual intptr_t Window() = 0;
};

enum class ProfileSearchOutcome { kFinished, kAborted };

// The whole search of the dialog's "Find profiles": status and labels, every fixed drive in the
// order Windows lists them, until the user answers Yes to the abort question.
ProfileSearchOutcome FindNSProfiles(Program& program, ProfileSearchView& view);
ProfileSearchOutcome FindOperaProfiles(Program& program, ProfileSearchView& view);
ProfileSearchOutcome FindProfiles(Program& program, ProfileBrowser browser,
                                  ProfileSearchView& view);

// The search of one folder tree (`folder` with a trailing "\"), as the drive searches run it on
// each drive root, without the status and labels around it. Junctions and symbolic links are
// neither entered nor offered; folders that cannot be listed are passed over. `installFolder`
// (lower-cased, no trailing "\") is the Opera folder that is never offered.
ProfileSearchOutcome SearchProfileTree(Program& program, ProfileBrowser browser,
                                       const std::string& folder, const std::string& installFolder,
                                       ProfileSearchView& view);

}  // namespace nimbra
