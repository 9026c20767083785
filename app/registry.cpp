// Registry operations built from the seam's primitives.
#include "app/registry.h"

#include "app/paths.h"
#include "app/text.h"

namespace nimbra {
namespace {

// Resolves root-key names to handle values and carries out registry work through the primitives of
// System. The calls come in two groups: those given a root and a key on each call, and those
// acting on one shared current key, which has to be opened with OpenCurrentKey first. That state
// is a flag, a root and a path, with no handle held, so each call names the key to System afresh.
// Text is written as REG_SZ, and failures come back as Windows result codes, or as empty text
// where a string is returned.
struct RootName {
  const char* names[3];
  uint32_t root;
};

constexpr RootName kRootNames[] = {
    {{"HKEY_CLASSES_ROOT", "HKCR", "HCR"}, kHkeyClassesRoot},
    {{"HKEY_CURRENT_CONFIG", "HKCC", "HCC"}, kHkeyCurrentConfig},
    {{"HKEY_CURRENT_USER", "HKCU", "HCU"}, kHkeyCurrentUser},
    {{"HKEY_DYN_DATA", "HKDD", "HDD"}, kHkeyDynData},
    {{"HKEY_LOCAL_MACHINE", "HKLM", "HLM"}, kHkeyLocalMachine},
    {{"HKEY_PERFORMANCE_DATA", "HKPD", "HPD"}, kHkeyPerformanceData},
    {{"HKEY_USERS", "HKU", "HU"}, kHkeyUsers},
};

// Calls that write to or delete from the current key answer 6 when none is open, so callers handle
// it like other result codes.
constexpr int kNoCurrentKey = kInvalidHandle;

// The value's type is not checked: whatever data came back is treated as text.
std::string ValueText(const RegValue& value) { return CutAtNul(value.data); }

}  // namespace

// "hklm\Software\X" splits at the first backslash: the name becomes "HKLM" and the rest
// "Software\X". Without a backslash the whole text is the name. An unknown name leaves root at
// kNoRoot but still fills rest, so test root first.
ParsedRegPath ParseRootKey(const std::string& path) {
  ParsedRegPath parsed;
  const size_t slash = path.find('\\');
  const std::string name = UpperCase(path.substr(0, slash));
  parsed.rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (const RootName& entry : kRootNames) {
    for (const char* candidate : entry.names) {
      if (name == candidate) parsed.root = entry.root;
    }
  }
  return parsed;
}

std::string Registry::ReadRegString(uint32_t root, const std::string& key, const std::string& value,
                                    size_t /*maxLen*/) {
  // The buffer is grown to the size the value needs, so maxLen only states the usual size.
  RegValue data;
  if (system_.RegQueryValue(root, key, value, &data) != kOk) return std::string();
  return ValueText(data);
}

int Registry::WriteRegString(uint32_t root, const std::string& key, const std::string& value,
                             const std::string& text) {
  // Only "not found" leads to creating the key; another failure, such as access denied, is
  // returned as it is.
  int result = system_.RegOpenKey(root, key, true);
  if (result == kFileNotFound) result = system_.RegCreateKey(root, key);
  if (result != kOk) return result;
  return system_.RegSetValue(root, key, value, RegValue{kRegSz, text});
}

bool Registry::RegKeyExists(uint32_t root, const std::string& key) {
  return system_.RegOpenKey(root, key, true) != kFileNotFound;
}

// The parent is opened first, so a failure there is returned with its own code and no deletion is
// tried.
int Registry::DeleteRegKey(uint32_t root, const std::string& path) {
  const int parent = system_.RegOpenKey(root, ParentFolder(path), false);
  if (parent != kOk) return parent;
  return system_.RegDeleteKey(root, path);
}

int Registry::DeleteRegValue(uint32_t root, const std::string& key, const std::string& value) {
  return system_.RegDeleteValue(root, key, value);
}

// Children go in before their parent: for A with A\B\C below it, the list is A\B\C, A\B. The
// starting key itself is not added. Windows refuses to delete a key that still has subkeys, so
// DeleteRegTree depends on this order.
void Registry::CollectSubkeys(uint32_t root, const std::string& key,
                              std::vector<std::string>* paths) {
  std::vector<std::string> names;
  if (system_.RegListSubkeys(root, key, &names) != kOk) return;
  for (const std::string& name : names) {
    // An empty key stands for the root itself, so its subkeys get no leading backslash.
    const std::string path = key.empty() ? name : key + "\\" + name;
    CollectSubkeys(root, path, paths);
    paths->push_back(path);
  }
}

int Registry::DeleteRegTree(uint32_t root, const std::string& key) {
  std::vector<std::string> paths;
  CollectSubkeys(root, key, &paths);
  // The list is complete before the first deletion, so no listing runs over keys that are going
  // away. Keys deleted before a failure stay deleted.
  for (const std::string& path : paths) {
    if (system_.RegDeleteKey(root, path) != kOk) return kAccessDenied;
  }
  return system_.RegDeleteKey(root, key);
}

std::vector<std::string> Registry::ListRegValueNames(uint32_t root, const std::string& key) {
  std::vector<std::string> names;
  system_.RegListValues(root, key, &names);
  return names;
}

int Registry::OpenCurrentKey(uint32_t root, const std::string& key, bool create) {
  // The old key is dropped first, so a failed open leaves no current key instead of the previous
  // one.
  CloseCurrentKey();
  int result = system_.RegOpenKey(root, key, true);
  if (result == kFileNotFound && create) result = system_.RegCreateKey(root, key);
  if (result != kOk) return result;
  open_ = true;
  root_ = root;
  key_ = key;
  return kOk;
}

void Registry::CloseCurrentKey() {
  open_ = false;
  root_ = kNoRoot;
  key_.clear();
}

int Registry::SetCurrentValue(const std::string& value, const std::string& text) {
  if (!open_) return kNoCurrentKey;
  return system_.RegSetValue(root_, key_, value, RegValue{kRegSz, text});
}

std::string Registry::ReadCurrentValue(const std::string& value, size_t maxLen) {
  if (!open_) return std::string();
  return ReadRegString(root_, key_, value, maxLen);
}

int Registry::DeleteCurrentValue(const std::string& value) {
  if (!open_) return kNoCurrentKey;
  return system_.RegDeleteValue(root_, key_, value);
}

int Registry::DeleteCurrentSubkey(const std::string& name) {
  if (!open_) return kNoCurrentKey;
  return system_.RegDeleteKey(root_, key_.empty() ? name : key_ + "\\" + name);
}

// Another error than "not found" counts as existing, as in RegKeyExists.
bool Registry::CurrentValueExists(const std::string& value) {
  if (!open_) return false;
  RegValue data;
  return system_.RegQueryValue(root_, key_, value, &data) != kFileNotFound;
}

std::vector<std::string> Registry::ListCurrentValueNames() {
  std::vector<std::string> names;
  for (std::string& name : ListAllCurrentValueNames()) {
    // Names longer than 254 bytes are left out too; ListAllCurrentValueNames still returns them.
    if (!name.empty() && name.size() <= 254) names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> Registry::ListAllCurrentValueNames() {
  std::vector<std::string> names;
  if (open_) system_.RegListValues(root_, key_, &names);
  return names;
}

std::vector<std::string> Registry::ListCurrentSubkeys() {
  std::vector<std::string> names;
  if (open_) system_.RegListSubkeys(root_, key_, &names);
  return names;
}

}  // namespace nimbra
