// Registry operations built from the seam's primitives: string values, key trees, the program's
// one shared current key, and root-key names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/system.h"

namespace nimbra {

struct ParsedRegPath {
  uint32_t root = kNoRoot;
  std::string rest;
};

// Splits "HKLM\Software" into HKEY_LOCAL_MACHINE and "Software"; root 0 for unknown names.
ParsedRegPath ParseRootKey(const std::string& path);

class Registry {
 public:
  explicit Registry(System& system) : system_(system) {}
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The value's text up to its first NUL; empty when the key or value cannot be read.
  std::string ReadRegString(uint32_t root, const std::string& key, const std::string& value,
                            size_t maxLen = 255);
  // Creates the key when missing and writes a REG_SZ value.
  int WriteRegString(uint32_t root, const std::string& key, const std::string& value,
                     const std::string& text);
  // True unless opening the key answers "not found".
  bool RegKeyExists(uint32_t root, const std::string& key);
  int DeleteRegKey(uint32_t root, const std::string& path);
  int DeleteRegValue(uint32_t root, const std::string& key, const std::string& value);
  // Deletes every subkey, deepest first, then the key; 5 at the first failure below the key.
  int DeleteRegTree(uint32_t root, const std::string& key);
  std::vector<std::string> ListRegValueNames(uint32_t root, const std::string& key);

  // The shared current key.
  int OpenCurrentKey(uint32_t root, const std::string& key, bool create);
  void CloseCurrentKey();
  bool HasCurrentKey() const { return open_; }
  int SetCurrentValue(const std::string& value, const std::string& text);
  std::string ReadCurrentValue(const std::string& value, size_t maxLen = 255);
  int DeleteCurrentValue(const std::string& value);
  int DeleteCurrentSubkey(const std::string& name);
  bool CurrentValueExists(const std::string& value);
  // Value names without the unnamed default value.
  std::vector<std::string> ListCurrentValueNames();
  // Every value name, the unnamed default value as "".
  std::vector<std::string> ListAllCurrentValueNames();
  std::vector<std::string> ListCurrentSubkeys();

 private:
  void CollectSubkeys(uint32_t root, const std::string& key, std::vector<std::string>* paths);

  System& system_;
  bool open_ = false;
  uint32_t root_ = kNoRoot;
  std::string key_;
};

}  // namespace nimbra
