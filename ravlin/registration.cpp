// What registration writes, as one table of keys and values, so that unregistration removes
// exactly the keys it wrote.
//
// Machine-wide registration goes to HKEY_LOCAL_MACHINE\Software\Classes (what HKEY_CLASSES_ROOT
// shows to everyone); when that is denied, to HKEY_CURRENT_USER\Software\Classes, which the
// class lookup of the current user sees as well.
#include "ravlin/registration.h"

#include <string>
#include <vector>

#include "ravlin/type_library.h"

namespace ravlin {
namespace {

// Two constant tables, one of creatable classes and one of interfaces, feed both OwnKeys, which
// names the keys to delete, and Entries, which lists the values to write. RegisterServer turns the
// module path into entries and hands them to RegisterBelow, which writes them in order and deletes
// the own keys again if a write fails. UnregisterServer visits both roots, whichever of them
// registration used. Key names are relative to the classes key, so WriteEntry and DeleteOwnKeys
// need an opened classes handle, whereas HasOwnKeys takes the root itself and adds the path.
constexpr const wchar_t* kClassesKey = L"Software\\Classes";
// The type-library marshaler: the proxy for dual and automation interfaces.
constexpr const wchar_t* kAutomationProxy = L"{00020424-0000-0000-C000-000000000046}";
constexpr const wchar_t* kLibraryHelp = L"Subclassing and timer assistant.";
constexpr const wchar_t* kVersion = L"1.0";

// The CLSID is held by reference, so the GUID named in the table must live as long as the table
// does.
struct CreatableClass {
  const CLSID& clsid;
  const wchar_t* progId;
};
constexpr CreatableClass kClasses[] = {
    {CLSID_GSubclass, L"ravlin.GSubclass"},
    {CLSID_CTimer, L"ravlin.CTimer"},
};

struct PublishedInterface {
  const IID& iid;
  const wchar_t* name;
};
constexpr PublishedInterface kInterfaces[] = {
    {IID__GSubclass, L"_GSubclass"},
    {IID__ISubclass, L"_ISubclass"},
    {IID__CTimer, L"_CTimer"},
    {DIID___CTimer, L"__CTimer"},
};

#ifdef _WIN64
constexpr const wchar_t* kTypeLibPlatform = L"win64";
#else
constexpr const wchar_t* kTypeLibPlatform = L"win32";
#endif

std::wstring GuidText(const GUID& guid) {
  // A GUID in braces takes 38 characters and the terminator one more, so 40 always suffices.
  wchar_t text[40] = {};
  ::StringFromGUID2(guid, text, 40);
  return text;
}

struct RegEntry {
  std::wstring key;
  std::wstring name;  // empty: the key's default value
  std::wstring value;
};

// The keys that registration creates and unregistration deletes, each with everything below it.
std::vector<std::wstring> OwnKeys() {
  // This list must cover the topmost key of each branch that Entries writes; a branch missing here
  // would survive both unregistration and the rollback of a failed registration.
  std::vector<std::wstring> keys;
  for (const CreatableClass& c : kClasses) {
    keys.push_back(L"CLSID\\" + GuidText(c.clsid));
    keys.push_back(c.progId);
  }
  for (const PublishedInterface& i : kInterfaces) keys.push_back(L"Interface\\" + GuidText(i.iid));
  // The version is not part of this key, so deleting it takes every version registered under the
  // library's identifier, not just kVersion.
  keys.push_back(L"TypeLib\\" + GuidText(LIBID_ravlin));
  return keys;
}

std::vector<RegEntry> Entries(const std::wstring& modulePath) {
  const std::wstring library = GuidText(LIBID_ravlin);
  std::vector<RegEntry> entries;
  for (const CreatableClass& c : kClasses) {
    const std::wstring clsidKey = L"CLSID\\" + GuidText(c.clsid);
    entries.push_back({clsidKey, L"", c.progId});
    entries.push_back({clsidKey + L"\\InprocServer32", L"", modulePath});
    // With "Apartment", COM can create the object directly in the single-threaded apartment that
    // asks for it; without the value, objects would be confined to the process's main one.
    entries.push_back({clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"});
    entries.push_back({clsidKey + L"\\ProgID", L"", c.progId});
    entries.push_back({clsidKey + L"\\TypeLib", L"", library});
    entries.push_back({clsidKey + L"\\VERSION", L"", kVersion});
    entries.push_back({c.progId, L"", c.progId});
    entries.push_back({std::wstring(c.progId) + L"\\CLSID", L"", GuidText(c.clsid)});
  }
  for (const PublishedInterface& i : kInterfaces) {
    const std::wstring interfaceKey = L"Interface\\" + GuidText(i.iid);
    entries.push_back({interfaceKey, L"", i.name});
    entries.push_back({interfaceKey + L"\\ProxyStubClsid", L"", kAutomationProxy});
    entries.push_back({interfaceKey + L"\\ProxyStubClsid32", L"", kAutomationProxy});
    // The automation marshaler finds the interface's description through this identifier and
    // version, so the version must equal the one in the TypeLib path built below.
    entries.push_back({interfaceKey + L"\\TypeLib", L"", library});
    entries.push_back({interfaceKey + L"\\TypeLib", L"Version", kVersion});
  }
  const std::wstring libraryKey = L"TypeLib\\" + library + L"\\" + kVersion;
  // For C:\x\r.dll the help directory becomes C:\x; a path without a backslash gives an empty one.
  const size_t slash = modulePath.find_last_of(L'\\');
  entries.push_back({libraryKey, L"", kLibraryHelp});
  entries.push_back({libraryKey + L"\\FLAGS", L"", L"0"});
  entries.push_back({libraryKey + L"\\HELPDIR", L"",
                     slash == std::wstring::npos ? L"" : modulePath.substr(0, slash)});
  // In a 64-bit build the key ends in 1.0\0\win64: version, neutral locale, platform.
  entries.push_back({libraryKey + L"\\0\\" + kTypeLibPlatform, L"", modulePath});
  return entries;
}

LSTATUS WriteEntry(HKEY root, const RegEntry& entry) {
  HKEY key = nullptr;
  // Missing parent keys are created along the way and an existing key is simply opened, so
  // registering again overwrites the old values.
  LSTATUS status = ::RegCreateKeyExW(root, entry.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                     &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  // The size of a REG_SZ value is in bytes and includes the terminator: "1.0" gives (3 + 1) * 2 =
  // 8.
  const auto bytes = static_cast<DWORD>((entry.value.size() + 1) * sizeof(wchar_t));
  status = ::RegSetValueExW(key, entry.name.empty() ? nullptr : entry.name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(entry.value.c_str()), bytes);
  ::RegCloseKey(key);
  return status;
}

// Deletes a container key that registration may have created, when nothing is left in it.
void DeleteIfEmpty(HKEY root, const wchar_t* name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  // Both counts start at 1 so that a failed query, whose status is not looked at, leaves the key
  // in place.
  DWORD subkeys = 1;
  DWORD values = 1;
  ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
  ::RegCloseKey(key);
  if (subkeys == 0 && values == 0) ::RegDeleteKeyW(root, name);
}

// Deletes every own key below `root`; keys that are not there are no failure.
LSTATUS DeleteOwnKeys(HKEY root) {
  LSTATUS worst = ERROR_SUCCESS;
  for (const std::wstring& key : OwnKeys()) {
    const LSTATUS status = ::RegDeleteTreeW(root, key.c_str());
    // A failure does not end the loop, so the remaining keys are still tried; the latest failure
    // is the one returned.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) worst = status;
  }
  for (const wchar_t* container : {L"CLSID", L"Interface", L"TypeLib"}) {
    DeleteIfEmpty(root, container);
  }
  return worst;
}

// True when one of the own keys exists below the classes key of `root`.
bool HasOwnKeys(HKEY root) {
  for (const std::wstring& key : OwnKeys()) {
    HKEY opened = nullptr;
    const std::wstring path = std::wstring(kClassesKey) + L"\\" + key;
    // A key that cannot be opened for reading, for whatever reason, counts as absent.
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &opened) == ERROR_SUCCESS) {
      ::RegCloseKey(opened);
      return true;
    }
  }
  return false;
}

// The classes key below a root, opened for writing.
LSTATUS OpenClasses(HKEY root, HKEY* classes) {
  // Asking for full access brings a refusal to light before any entry is written, and gives the
  // rollback the rights it needs to delete.
  return ::RegCreateKeyExW(root, kClassesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, classes,
                           nullptr);
}

LSTATUS RegisterBelow(HKEY root, const std::vector<RegEntry>& entries) {
  HKEY classes = nullptr;
  LSTATUS status = OpenClasses(root, &classes);
  if (status != ERROR_SUCCESS) return status;
  for (const RegEntry& entry : entries) {
    status = WriteEntry(classes, entry);
    if (status != ERROR_SUCCESS) break;
  }
  // The own keys are deleted whole, so a failed attempt also removes what an earlier registration
  // left below this root. The caller gets the write error, not the outcome of this deletion.
  if (status != ERROR_SUCCESS) DeleteOwnKeys(classes);
  ::RegCloseKey(classes);
  return status;
}

}  // namespace

HRESULT RegisterServer() {
  const std::vector<RegEntry> entries = Entries(ModulePath());
  LSTATUS status = RegisterBelow(HKEY_LOCAL_MACHINE, entries);
  // Only a denial leads to the per-user attempt; any other error is final.
  if (status == ERROR_ACCESS_DENIED) status = RegisterBelow(HKEY_CURRENT_USER, entries);
  return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer() {
  LSTATUS worst = ERROR_SUCCESS;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY classes = nullptr;
    // The key is opened and not created, so unregistering leaves no new classes key behind.
    const LSTATUS opened = ::RegOpenKeyExW(root, kClassesKey, 0, KEY_READ | DELETE, &classes);
    if (opened == ERROR_SUCCESS) {
      const LSTATUS deleted = DeleteOwnKeys(classes);
      if (deleted != ERROR_SUCCESS) worst = deleted;
      ::RegCloseKey(classes);
    } else if (opened != ERROR_FILE_NOT_FOUND && HasOwnKeys(root)) {
      // A refusal matters only if there was something to remove; otherwise a user without
      // machine-wide rights could not cleanly undo a per-user registration.
      worst = opened;
    }
  }
  return worst == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

}  // namespace ravlin
