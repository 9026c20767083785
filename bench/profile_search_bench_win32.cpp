// Times the Netscape/Mozilla profile search through the real backend, for
// bench/profile_search_bench.sh to compare against `find -type d -name '*.slt'` on the same tree:
// "tree FOLDER" searches one folder tree, "drives" every fixed drive as the dialog does.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/program.h"
#include "app/win32_system_win32.h"
#include "wash/profile_search.h"

namespace {

// Counts what the search shows instead of drawing it.
class CountingView : public nimbra::ProfileSearchView {
 public:
  void ClearList() override {}
  void AddFound(const std::string&) override { ++found; }
  void FitListExtent() override {}
  void UpdateSelectionCount() override {}
  void ShowSearchedFolder(const std::string&) override { ++searched; }
  void ShowProgress(const std::string&) override {}
  intptr_t Window() override { return 0; }

  long found = 0;
  long searched = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "drives" && !(mode == "tree" && argc > 2)) {
    std::fprintf(stderr, "usage: profile_search_bench tree FOLDER | drives\n");
    return 1;
  }
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  CountingView view;
  const auto start = std::chrono::steady_clock::now();
  if (mode == "drives") {
    nimbra::FindNSProfiles(program, view);
  } else {
    nimbra::SearchProfileTree(program, nimbra::ProfileBrowser::kMozilla, argv[2], "", view);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %.3f s, %ld profiles in %ld folders\n", mode.c_str(), seconds, view.found,
              view.searched);
  return 0;
}
