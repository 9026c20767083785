// Times the wash preview and the wash from a list through the real backend, for
// bench/preview_bench.sh to compare against floors measured on the same tree in the same run:
// "list FOLDER" (a bare listing of the tree), "probe FOLDER" (the listing with the calls an exact
// preview makes for each entry, its floor), "preview FOLDER LIST" (the temporary-files item
// over FOLDER, previewed; the list is saved to LIST afterwards, untimed), "fromlist LIST" (that
// list carried out) and "tree FOLDER" (the wash's own folder-tree deletion, the floor the deletion
// benchmark measures).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/program.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"
#include "protect/deletion.h"
#include "wash/wash_preview.h"

namespace {

// Every entry of the tree, found the plainest way there is.
long ListTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  long entries = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    ++entries;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      entries += ListTree(folder + L"\\" + name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return entries;
}

// The calls no exact preview of a folder deletion can leave out, through the seam: each folder
// listed once, and for every entry the final path (a link to a file looks plain in a listing
// under Wine) and, for a file, an open to tell whether another program holds it.
long ProbeTree(nimbra::System& system, const std::string& folder) {
  std::vector<nimbra::DirEntry> entries;
  if (system.ListFolder(folder, &entries) != nimbra::kOk) return 0;
  long probed = 0;
  for (const nimbra::DirEntry& entry : entries) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + "\\" + entry.name;
    std::string reached;
    system.FinalPath(path, &reached);
    ++probed;
    if (entry.attributes & nimbra::kAttrDirectory) {
      probed += ProbeTree(system, path);
      continue;
    }
    std::unique_ptr<nimbra::FileHandle> file;
    system.OpenFile(path, nimbra::FileMode::kRead, &file);
  }
  return probed;
}

// A program whose only checked item is the temporary files, found in `folder`.
void WashOnlyTemporaryFiles(nimbra::Program& program, const std::string& folder) {
  nimbra::Settings& s = program.settings;
  s.WindowsOptions.fill(false);
  s.IEOptions.fill(false);
  s.OtherOptions.fill(false);
  s.BrowserOptions.fill(false);
  s.WindowsOptions[3] = true;
  s.WashDeleteMode = nimbra::Simple;
  ::SetEnvironmentVariableW(L"TMP", nimbra::win32::Wide(folder).c_str());
  ::SetEnvironmentVariableW(L"TEMP", nimbra::win32::Wide(folder).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: preview_bench list FOLDER | probe FOLDER | preview FOLDER LIST | "
                 "fromlist LIST | tree FOLDER\n");
    return 1;
  }
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  program.reporter.SetMessageAnswerer(
      [](const std::string&, uint32_t, const std::string&) { return nimbra::kIdYes; });
  const std::string mode = argv[1];
  const std::string path = argv[2];
  nimbra::WashPreview list;
  if (mode == "preview") WashOnlyTemporaryFiles(program, path);
  if (mode == "fromlist") {
    std::string text;
    std::string problem;
    if (nimbra::ReadWholeFile(*system, path, &text) != nimbra::kOk ||
        !nimbra::WashPreview::FromText(text, &list, &problem)) {
      std::fprintf(stderr, "cannot read the list %s\n", path.c_str());
      return 1;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  long count = 0;
  if (mode == "list") {
    count = ListTree(nimbra::win32::Wide(path));
  } else if (mode == "probe") {
    count = ProbeTree(*system, path);
  } else if (mode == "preview" && argc > 3) {
    list = nimbra::PreviewWash(program);
    count = static_cast<long>(list.Total().Actions());
  } else if (mode == "fromlist") {
    const nimbra::ListWashReport report = nimbra::WashFromList(program, list);
    count = static_cast<long>(report.done);
  } else if (mode == "tree") {
    nimbra::BeginFolderDeletion(program, "", 0);
    nimbra::DeleteFolderTree(program, path, nimbra::Simple, false);
    count = program.folderDeletion.Outcome;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (mode == "preview" && nimbra::WriteWholeFile(*system, argv[3], list.ToText()) != nimbra::kOk) {
    std::fprintf(stderr, "cannot write the list %s\n", argv[3]);
    return 1;
  }
  std::printf("%s %.3f s, count %ld\n", mode.c_str(), seconds, count);
  return 0;
}
