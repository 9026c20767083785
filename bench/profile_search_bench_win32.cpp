// Times the Netscape/Mozilla profile search through the real backend, for
// bench/profile_search_bench.sh to compare against `find -type d -name '*.slt'` on the same tree:
// "tree FOLDER" searches one folder tree, "drives" every fixed drive as the dialog does, and
// "walk FOLDER" is the floor: a bare FindFirstFileW/FindNextFileW walk of the tree and nothing
// else.
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"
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

// Counts the folders below `folder` (not entering links) with the file API alone.
long BareWalk(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::vector<std::wstring> below;
  do {
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0) {
      below.push_back(folder + L"\\" + found.cFileName);
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  long count = static_cast<long>(below.size());
  for (const std::wstring& sub : below) count += BareWalk(sub);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "drives" && !((mode == "tree" || mode == "walk") && argc > 2)) {
    std::fprintf(stderr, "usage: profile_search_bench tree FOLDER | walk FOLDER | drives\n");
    return 1;
  }
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  CountingView view;
  const auto start = std::chrono::steady_clock::now();
  if (mode == "drives") {
    nimbra::FindNSProfiles(program, view);
  } else if (mode == "walk") {
    const std::string folder = argv[2];
    view.searched = BareWalk(std::wstring(folder.begin(), folder.end()));
  } else {
    nimbra::SearchProfileTree(program, nimbra::ProfileBrowser::kMozilla, argv[2], "", view);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %.3f s, %ld profiles in %ld folders\n", mode.c_str(), seconds, view.found,
              view.searched);
  return 0;
}
