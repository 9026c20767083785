// The string table: every message text of the program, with its English default, loaded from
// section "Strings" of a language file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

// One key of the string table. `defaultText` is written as in a language file: the escapes are
// not yet applied.
struct StringKey {
  const char* name;
  const char* defaultText;
};

// Every key of the string table with its default, grouped by topic, the wash texts last.
const std::vector<StringKey>& StringKeys();

// Applies the escapes of string texts: "\n" becomes CR LF and "\\" a single "\"; a "\" before any
// other character stays as it is.
std::string ExpandStringEscapes(std::string_view text);

// Reads the value of a key; false when the key is missing. The program passes a reader of
// section "Strings" of the language file in use.
using StringLookup = std::function<bool(const std::string& key, std::string* value)>;

class StringTable {
 public:
  // Starts with the defaults.
  StringTable();

  // Reads every key whose name begins with `keyPrefix` (every key when it is empty; the wash
  // reloads its "Wash_" texts when it starts). A missing key or an empty value gives the default;
  // a text read is cut to its length limit before the escapes are applied.
  void Load(const StringLookup& lookup, std::string_view keyPrefix = {});
  // Back to the defaults (the language file is gone).
  void LoadDefaults();

  // The text of a key (names are exact, as listed by StringKeys()); empty for an unknown key.
  const std::string& Text(std::string_view key) const;

 private:
  std::vector<std::string> texts_;  // parallel to StringKeys()
};

}  // namespace nimbra
