// Times one deletion operation through the real backend, for bench/deletion_bench.sh to compare
// against the native tools on the same data: "zero FILE", "wipe FILE PASSES", "tree FOLDER",
// "touch FOLDER", the floor of any per-file work on this platform: the same walk, opening and
// closing every file once without deleting anything, and "unlink FOLDER", the same walk deleting
// every entry through the one handle it is opened with and checking nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"
#include "protect/deletion.h"
#include "protect/wiping.h"

namespace {

double PeakMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool OpenAndClose(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

bool DeleteThroughHandle(const std::wstring& path) {
  HANDLE entry = ::CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return false;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  const bool deleted = ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition,
                                                    sizeof disposition) != 0;
  ::CloseHandle(entry);
  return deleted;
}

// Walks the tree as the deletion does and opens and closes every file once; with `remove`, each
// file is opened with the right to delete it and deleted through that handle, and each folder
// after it: the least any removal through one handle per entry costs, without checking anything.
long TouchTree(const std::wstring& folder, bool remove) {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  long files = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      files += TouchTree(path, remove);
      if (remove) DeleteThroughHandle(path);
      continue;
    }
    if (remove ? DeleteThroughHandle(path) : OpenAndClose(path)) ++files;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: deletion_bench zero FILE | wipe FILE PASSES | tree FOLDER | touch FOLDER | "
        "unlink FOLDER\n");
    return 1;
  }
  std::unique_ptr<nimbra::System> system = nimbra::MakeWin32System();
  nimbra::Program program(*system);
  program.reporter.SetMessageAnswerer(
      [](const std::string&, uint32_t, const std::string&) { return nimbra::kIdYes; });
  const std::string mode = argv[1];
  const std::string path = argv[2];
  const auto start = std::chrono::steady_clock::now();
  int result = 0;
  if (mode == "zero") {
    result = nimbra::OverwriteWithZeros(program, path);
  } else if (mode == "wipe" && argc > 3) {
    result =
        nimbra::WipeFile(program, path, std::atoi(argv[3]), nullptr) == nimbra::WipeResult::kWiped
            ? 0
            : 1;
  } else if (mode == "tree") {
    nimbra::BeginFolderDeletion(program, "", 0);
    nimbra::DeleteFolderTree(program, path, nimbra::Simple, false);
    result = program.folderDeletion.Outcome;
  } else if (mode == "touch" || mode == "unlink") {
    result = TouchTree(nimbra::win32::Wide(path), mode == "unlink") > 0 ? 0 : 1;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %.3f s, peak %.1f MiB, result %d\n", mode.c_str(), seconds, PeakMegabytes(),
              result);
  return result;
}
