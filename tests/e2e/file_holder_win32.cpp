// End-to-end helper: holds a file open without any sharing, as a program using it would, until
// told to let go. Usage: nimbra_e2e_holder FILE READY_FLAG RELEASE_FLAG
#include <cstdio>

#include "app/windows_support_win32.h"

namespace {

using nimbra::win32::ScopedHandle;

bool Exists(const wchar_t* path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool Touch(const wchar_t* path) {
  ScopedHandle flag(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  return flag.valid();
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 4) {
    std::fprintf(stderr, "usage: nimbra_e2e_holder FILE READY_FLAG RELEASE_FLAG\n");
    return 64;
  }
  ScopedHandle held(::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!held.valid() || !Touch(argv[2])) return 1;
  // Two minutes at most, so a failed scenario never leaves the file held.
  for (int round = 0; round < 1200 && !Exists(argv[3]); ++round) ::Sleep(100);
  return 0;
}
