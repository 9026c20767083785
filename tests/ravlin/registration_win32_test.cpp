// ravlin's self-registration without administrator rights: the machine's classes are refused, so
// everything goes below the user's classes, and unregistration removes it again.
#include <gtest/gtest.h>

#include <string>

#include "tests/ravlin/ravlin_test_support_win32.h"

namespace nimbra::test {
namespace {

// Runs ravlin's registration and unregistration while its calls on the machine's root are refused
// and the current user's hive is redirected to a scratch key. The two replacement functions
// forward all other roots to the real functions through these pointers, which must therefore be
// set before the library's entry points are called. The test then reads the scratch key to see
// what was written and what is left.
ImportPatch* g_createPatch = nullptr;
ImportPatch* g_openPatch = nullptr;

LSTATUS WINAPI CreateKeyOutsideMachine(HKEY root, LPCWSTR key, DWORD reserved, LPWSTR keyClass,
                                       DWORD options, REGSAM access,
                                       const LPSECURITY_ATTRIBUTES security, PHKEY result,
                                       LPDWORD disposition) {
  // Only the library's import table is patched, so the test's own calls still reach the machine's
  // keys.
  if (root == HKEY_LOCAL_MACHINE) return ERROR_ACCESS_DENIED;
  return g_createPatch->original<decltype(&::RegCreateKeyExW)>()(
      root, key, reserved, keyClass, options, access, security, result, disposition);
}
LSTATUS WINAPI OpenKeyOutsideMachine(HKEY root, LPCWSTR key, DWORD options, REGSAM access,
                                     PHKEY result) {
  if (root == HKEY_LOCAL_MACHINE) return ERROR_ACCESS_DENIED;
  return g_openPatch->original<decltype(&::RegOpenKeyExW)>()(root, key, options, access, result);
}

// Reads a string value, or the key's default value when name is null. Any failure gives
// "(missing)", including a text that does not fit into MAX_PATH characters.
std::wstring ReadText(HKEY root, const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[MAX_PATH] = {};
  DWORD bytes = sizeof(value);
  if (::RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &bytes) !=
      ERROR_SUCCESS) {
    return L"(missing)";
  }
  return value;
}

// A key that cannot be opened counts as 0, so a removed key and an empty one look the same to the
// caller.
DWORD SubkeyCount(HKEY root, const wchar_t* key) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return 0;
  DWORD count = 0;
  ::RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
  ::RegCloseKey(opened);
  return count;
}

// The current user's hive seen through a scratch key for the test's duration.
class ScratchUserHive {
 public:
  // The process identifier in the path keeps test programs running at the same time apart.
  ScratchUserHive()
      : path_(L"Software\\NimbraTest\\RavlinUser" + std::to_wstring(::GetCurrentProcessId())) {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key_, nullptr);
    // The redirection holds for the whole process, so the library's writes to the current user
    // land here too.
    overridden_ = key_ != nullptr && ::RegOverridePredefKey(HKEY_CURRENT_USER, key_) == 0;
  }
  ~ScratchUserHive() {
    // The redirection has to end first: otherwise the deletion below would look for the path
    // inside the scratch key and leave the real one behind.
    if (overridden_) ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (key_ != nullptr) ::RegCloseKey(key_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  bool ready() const { return overridden_; }
  HKEY key() const { return key_; }

 private:
  std::wstring path_;
  HKEY key_ = nullptr;
  bool overridden_ = false;
};

TEST(RavlinRegistration, WithoutMachineRightsRegistersForTheUserAndRemovesItAgain) {
  UseRavlin();
  using Entry = HRESULT(STDAPICALLTYPE*)();
  // Gives null for a name the library does not export, hence the check before the first call.
  const auto entry = [](const char* name) {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(RavlinModule(), name)));
  };
  ASSERT_NE(nullptr, entry("DllRegisterServer"));
  const std::wstring machineClass =
      L"Software\\Classes\\CLSID\\{980EF831-F5D5-4A40-AD9F-57E187F20250}\\InprocServer32";
  // The machine may or may not have the class registered already; comparing with this text later
  // works for both.
  const std::wstring machineBefore = ReadText(HKEY_LOCAL_MACHINE, machineClass);

  // Declared before the patches, so it is destroyed after them: the library's imports are restored
  // before the hive is.
  ScratchUserHive user;
  ASSERT_TRUE(user.ready());
  ImportPatch create(RavlinModule(), "advapi32.dll", "RegCreateKeyExW",
                     reinterpret_cast<const void*>(&CreateKeyOutsideMachine));
  ImportPatch open(RavlinModule(), "advapi32.dll", "RegOpenKeyExW",
                   reinterpret_cast<const void*>(&OpenKeyOutsideMachine));
  g_createPatch = &create;
  g_openPatch = &open;
  // Without both patches the registration could reach the machine's real classes, so the test
  // stops before calling it.
  ASSERT_TRUE(create.applied() && open.applied());

  ASSERT_EQ(S_OK, entry("DllRegisterServer")());
  wchar_t modulePath[MAX_PATH] = {};
  ::GetModuleFileNameW(RavlinModule(), modulePath, MAX_PATH);
  const HKEY classes = user.key();
  struct Expected {
    const wchar_t* key;
    const wchar_t* name;
    std::wstring value;
  };
  // A null name stands for the key's default value. The ProxyStubClsid32 value is the system's own
  // marshaler for interfaces described by a type library.
  const Expected expected[] = {
      {L"Software\\Classes\\CLSID\\{980EF831-F5D5-4A40-AD9F-57E187F20250}\\InprocServer32", nullptr,
       modulePath},
      {L"Software\\Classes\\CLSID\\{980EF831-F5D5-4A40-AD9F-57E187F20250}\\InprocServer32",
       L"ThreadingModel", L"Apartment"},
      {L"Software\\Classes\\CLSID\\{16AC2E31-4981-4117-899E-8DBACAD4F756}\\ProgID", nullptr,
       L"ravlin.CTimer"},
      {L"Software\\Classes\\ravlin.GSubclass\\CLSID", nullptr,
       L"{980EF831-F5D5-4A40-AD9F-57E187F20250}"},
      {L"Software\\Classes\\ravlin.CTimer\\CLSID", nullptr,
       L"{16AC2E31-4981-4117-899E-8DBACAD4F756}"},
      {L"Software\\Classes\\TypeLib\\{B70D9801-060B-4095-B5FA-0237D672A3C4}\\1.0", nullptr,
       L"Subclassing and timer assistant."},
      {L"Software\\Classes\\TypeLib\\{B70D9801-060B-4095-B5FA-0237D672A3C4}\\1.0\\0\\win64",
       nullptr, modulePath},
      {L"Software\\Classes\\Interface\\{AB5C06BD-C668-43A0-8D9C-21D14599F712}\\ProxyStubClsid32",
       nullptr, L"{00020424-0000-0000-C000-000000000046}"},
      {L"Software\\Classes\\Interface\\{278D2DAC-4D14-4ADF-A8FC-A0A7FE119E49}\\TypeLib", nullptr,
       L"{B70D9801-060B-4095-B5FA-0237D672A3C4}"},
  };
  for (const Expected& e : expected) {
    // The module's own name may come with a "\\?\" prefix (a host folder under Wine).
    const std::wstring value = ReadText(classes, e.key, e.name);
    // Compares only the end of the value. With a prefix of four characters, a value of 12 is
    // compared from position 4 with an expected 8. The size check comes first because the unsigned
    // subtraction would wrap round for a shorter value.
    EXPECT_TRUE(value.size() >= e.value.size() &&
                value.compare(value.size() - e.value.size(), e.value.size(), e.value) == 0)
        << win32::Narrow(e.key) << ": " << win32::Narrow(value);
  }
  EXPECT_EQ(machineBefore, ReadText(HKEY_LOCAL_MACHINE, machineClass));

  ASSERT_EQ(S_OK, entry("DllUnregisterServer")());
  // Nothing may remain below the user's classes, not even an empty key for a class or the type
  // library.
  EXPECT_EQ(0u, SubkeyCount(classes, L"Software\\Classes"));
  EXPECT_EQ(machineBefore, ReadText(HKEY_LOCAL_MACHINE, machineClass));
  // The patches stay in place until the end of the scope, so the library's registry functions must
  // not be called from here on.
  g_createPatch = nullptr;
  g_openPatch = nullptr;
}

}  // namespace
}  // namespace nimbra::test
