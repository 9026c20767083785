// The cryptographic library is loaded at the first use, not with the program: bcrypt.dll brings
// the system's TLS stack with it, which costs every start time and memory.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/windows_support_win32.h"
#include "protect/crypto_primitives.h"

namespace nimbra {
namespace {

// The libraries the program file imports, lower-cased.
std::vector<std::string> ImportedLibraries() {
  const auto* base = reinterpret_cast<const BYTE*>(::GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  if (directory.VirtualAddress == 0) return names;
  for (const auto* import =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       import->Name != 0; ++import) {
    std::string name = reinterpret_cast<const char*>(base + import->Name);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

TEST(CryptoLibrary, IsNotImportedAndLoadsAtTheFirstUse) {
  const std::vector<std::string> imported = ImportedLibraries();
  ASSERT_FALSE(imported.empty());
  for (const std::string& name : imported) EXPECT_NE("bcrypt.dll", name);
  unsigned char bytes[16] = {};
  ASSERT_TRUE(CryptoRandomBytes(bytes, sizeof bytes));
  EXPECT_NE(nullptr, ::GetModuleHandleW(L"bcrypt.dll"));
}

}  // namespace
}  // namespace nimbra
