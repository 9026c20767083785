// The console companion's "profiles" verb: searches the fixed drives for browser profiles.
#include "wash/profiles_cli.h"

#include "app/text.h"
#include "wash/profile_search.h"

namespace nimbra {
namespace {

// The search's list as console lines: each folder is printed as it is found.
class ConsoleProfileView : public ProfileSearchView {
 public:
  // The console is kept by reference, so it must outlive the view. RunProfilesVerb receives it
  // from its caller and drops the view on return.
  explicit ConsoleProfileView(Console& console) : console_(console) {}
  void ClearList() override {}
  void AddFound(const std::string& folder) override { console_.Print(folder); }
  // A console has no scroll range, count or labels to refresh, so only AddFound produces output
  // here. The empty overrides are still needed, since the interface declares them pure virtual.
  void FitListExtent() override {}
  void UpdateSelectionCount() override {}
  void ShowSearchedFolder(const std::string&) override {}
  void ShowProgress(const std::string&) override {}
  // Zero means that no window owns the abort question.
  intptr_t Window() override { return 0; }

 private:
  Console& console_;
};

int RunProfilesVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs);
  const std::string problem = args.Problem({"yes"});
  if (!problem.empty()) {
    console.PrintError("nimbra-cli profiles: " + problem);
    return kExitUsage;
  }
  const std::vector<std::string>& words = args.Positional();
  // The size test comes first, so both words exist when they are read. Case is folded, so "Find
  // Opera" is accepted too.
  if (words.size() != 2 || LowerCase(words[0]) != "find" ||
      (LowerCase(words[1]) != "mozilla" && LowerCase(words[1]) != "opera")) {
    console.PrintError(
        "nimbra-cli profiles: use \"profiles find mozilla\" or \"profiles find opera\"");
    return kExitUsage;
  }
  // Only the two browser words get past the check above, so whatever is not "mozilla" is "opera"
  // here.
  const ProfileBrowser browser =
      LowerCase(words[1]) == "mozilla" ? ProfileBrowser::kMozilla : ProfileBrowser::kOpera;
  ConsoleSession session(program, console, args.Flag("yes"));
  ConsoleProfileView view(console);
  return FindProfiles(program, browser, view) == ProfileSearchOutcome::kFinished ? kExitOk
                                                                                 : kExitAborted;
}

}  // namespace

CliVerb ProfilesVerb() {
  return {"profiles", "find mozilla|opera [--yes]",
          "Searches the fixed drives for Netscape/Mozilla or Opera profile folders and prints "
          "each one found. Exit 0 finished, 2 aborted.",
          RunProfilesVerb};
}

}  // namespace nimbra
