// Tests of the string table: defaults, escapes, length limits and loading from a language file.
#include "lang/string_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/text.h"

namespace nimbra {
namespace {

// A [Strings] section as the language file reader would give it.
StringLookup Section(const std::map<std::string, std::string>& entries) {
  // The lambda captures its own copy of the map, so the lookup stays usable after the temporary
  // map that a test passes in has been destroyed. Capturing by reference would leave it dangling.
  return [entries](const std::string& key, std::string* value) {
    const auto found = entries.find(key);
    // A missing key returns false and leaves the output untouched. A key with an empty value
    // returns true, so a loader can tell the two apart.
    if (found == entries.end()) return false;
    *value = found->second;
    return true;
  };
}

TEST(StringTableKeys, AreUniqueWithDefaultsAndCoverEveryProgramError) {
  std::set<std::string> names;
  for (const StringKey& key : StringKeys()) {
    // insert().second is false when the name is already in the set, which is how a key listed
    // twice shows up.
    EXPECT_TRUE(names.insert(key.name).second) << "duplicate " << key.name;
    EXPECT_STRNE("", key.defaultText) << key.name;
  }
  // The error names run from Err_A1 to Err_A18 with one gap. For k = 16 the left side is false, so
  // Err_A16 must be absent; for the other numbers the key must exist.
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(k != 16, names.count("Err_A" + std::to_string(k)) == 1) << k;
  }
}

TEST(StringTableInserts, AreFilledInOnePass) {
  const std::vector<std::string> two = {"C:\\50%2 off\\", "x"};
  const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f",
                                           "g", "h", "i", "j", "k", "L"};
  const struct {
    const char* text;
    const std::vector<std::string>& inserts;
    const char* filled;
  } cases[] = {
      // What an insert holds is never taken for an insert itself.
      {"File %1 and %2", two, "File C:\\50%2 off\\ and x"},
      {"%2%1", two,
       "x"
       "C:\\50%2 off\\"},
      // Numbers without an insert stay as written.
      {"%3 %0 %% 100%", two, "%3 %0 %% 100%"},
      {"%12", two, "C:\\50%2 off\\2"},
      {"%12 %1", twelve, "L a"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.filled, FillInserts(c.text, c.inserts)) << c.text;
}

TEST(StringTableDefaults, ReadAsShippedWithEscapesApplied) {
  const StringTable table;
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"Ready", "Ready"},
      {"Err_A9", "\"%1\" is not a valid name for this item"},
      {"Err_A15", "Unknown system error #U%1 has occurred"},
      {"Page_Other", "Erase tracks of Netscape, Mozilla, Opera and Microsoft Office"},
      {"Log_Append",
       "File \"%1\" already exists.\r\nDo you want to append log to it (No - overwrite)?"},
      {"Script_Exists", "Script \"%1\" already exists.\r\nDo you want to overwrite it?"},
      {"Script_Name_Error",
       "Script name can't contain any of the following characters:\r\n\\/:*?\"<>|\r\nand "
       "can't be empty."},
      {"Wash_Abort", "Do you want to abort washing?\r\n\r\nCurrent operation is:\r\n%1"},
      {"Wash_Windows_AccMRU", "Standard applications & Media Player recent files lists"},
      {"Wash_IE_TypedURLs", "Typed URLs"},
      {"Wash_NS", "Netscape/Mozilla"},
      {"Wash_Scripts", "Scripts"},
      {"Browse_LogFilter", "Text files (*.TXT)|*.txt|Log files (*.LOG)|*.log|All files (*)|*"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, table.Text(c.key)) << c.key;
  EXPECT_EQ("", table.Text("No_Such_Key"));
  EXPECT_EQ("", table.Text("ready"));
}

// Escapes are consumed from left to right in a single pass. The last row holds three backslashes
// and an n: the first two give one backslash, then the third and the n give a line break.
// Replacing each pair in separate passes could join a backslash just produced with the n after it.
TEST(StringTableEscapes, ExpandLineBreaksAndBackslashes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"one\\ntwo", "one\r\ntwo"},
      {"a\\\\b", "a\\b"},
      {"C:\\\\Temp\\\\new", "C:\\Temp\\new"},  // the doubled backslash protects the n
      {"\\/:*?", "\\/:*?"},                    // other characters keep their backslash
      {"C:\\Temp", "C:\\Temp"},
      {"end\\", "end\\"},
      {"\\n\\n", "\r\n\r\n"},
      {"\\N", "\\N"},
      {"\\\\\\n", "\\\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, ExpandStringEscapes(c.in)) << c.in;
}

TEST(StringTableLoad, OverridesWhatTheFileNamesAndKeepsDefaultsElsewhere) {
  StringTable table;
  // The four entries cover a plain override, an empty value, a value with an escape and a name
  // that is not a table key. The last must not become readable through Text.
  table.Load(Section(
      {{"Ready", "Bereit"}, {"Working", ""}, {"Error", "Fehler\\nzwei"}, {"Unrelated", "x"}}));
  EXPECT_EQ("Bereit", table.Text("Ready"));
  EXPECT_EQ("Working...", table.Text("Working"));  // empty value: default
  EXPECT_EQ("Fehler\r\nzwei", table.Text("Error"));
  EXPECT_EQ("Program has started", table.Text("Start"));
  EXPECT_EQ("", table.Text("Unrelated"));

  // A second language that lacks a key gives its default again, not the first language's text.
  table.Load(Section({{"Error", "Erreur"}}));
  EXPECT_EQ("Ready", table.Text("Ready"));
  EXPECT_EQ("Erreur", table.Text("Error"));

  table.LoadDefaults();
  EXPECT_EQ("Error", table.Text("Error"));
}

// The second section offers a new "Ready" but has no "Wash_OK". Only the prefixed key is reloaded,
// so "Ready" keeps the first text and "Wash_OK" drops back to its default.
TEST(StringTableLoad, PrefixReloadsOnlyThoseKeys) {
  StringTable table;
  table.Load(Section({{"Ready", "Bereit"}, {"Wash_OK", "Gut"}}));
  table.Load(Section({{"Ready", "Prêt"}}), "Wash_");
  EXPECT_EQ("Bereit", table.Text("Ready"));
  EXPECT_EQ("OK", table.Text("Wash_OK"));
}

// Most texts here are cut to 127 characters, while Browse_EncInFilter takes 511. The limit counts
// characters and not bytes: 130 two-byte letters are cut to 127 letters, which is 254 bytes, and
// no letter is split.
TEST(StringTableLoad, CutsTextsReadToTheirLimitBeforeEscapes) {
  const std::string long128(128, 'x');
  const std::string long600(600, 'y');
  std::string wide;
  for (int i = 0; i < 130; ++i) wide += "\xC3\xA4";  // "ä": one character, two bytes

  StringTable table;
  table.Load(Section({{"Ready", long128},
                      {"Browse_EncInFilter", long600},
                      {"Start", wide},
                      {"Error", std::string(126, 'e') + "\\n"},
                      {"Show", std::string(125, 's') + "\\n"}}));
  EXPECT_EQ(std::string(127, 'x'), table.Text("Ready"));
  EXPECT_EQ(std::string(511, 'y'), table.Text("Browse_EncInFilter"));
  std::string wide127;
  for (int i = 0; i < 127; ++i) wide127 += "\xC3\xA4";
  EXPECT_EQ(wide127, table.Text("Start"));
  // The cut falls between "\" and "n": the lone backslash stays.
  EXPECT_EQ(std::string(126, 'e') + "\\", table.Text("Error"));
  // 125 letters plus the two characters of the escape make exactly 127, so the escape survives the
  // cut and is then expanded.
  EXPECT_EQ(std::string(125, 's') + "\r\n", table.Text("Show"));
}

}  // namespace
}  // namespace nimbra
