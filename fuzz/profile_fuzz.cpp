// Fuzz target for the profile (INI) engine: any bytes as a file, read and edited through it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/memory_system.h"
#include "app/profile.h"
#include "app/profile_document.h"

namespace {

// The first names the file itself uses, so that lookups and edits hit real sections and keys.
std::string NameAt(const std::vector<std::string>& names, size_t index, const char* fallback) {
  return names.empty() ? fallback : names[index % names.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The text settles after one trip through the document.
  const nimbra::ProfileDocument once(bytes);
  const std::string text = once.Text();
  if (nimbra::ProfileDocument(text).Text() != text) std::abort();

  nimbra::MemorySystem system;
  system.PutFile("C:\\f.ini", bytes);
  nimbra::ProfileFiles files(system);
  const std::vector<std::string> sections = files.GetSectionNames("C:\\f.ini", 1 + size % 64);
  const std::string section = NameAt(sections, size, "S");
  const std::vector<std::string> lines = files.GetSection("C:\\f.ini", section, 1 + size % 97);
  std::string key = NameAt(lines, size / 3, "k");
  key = key.substr(0, key.find('='));
  files.GetString("C:\\f.ini", section, key, " d ", size % 9);
  files.GetInt("C:\\f.ini", section, key, 5);

  // Edits change the parsed lines of their section only: what they leave must be what a fresh
  // parse of the text gives.
  nimbra::ProfileDocument edited(bytes);
  edited.SetValue(section, key, bytes.substr(size % 11, 9));
  edited.ReplaceSection(NameAt(sections, size / 7, "U"), lines);
  edited.SetValue(NameAt(sections, size / 11, "V"), "k", "v");
  const nimbra::ProfileDocument reread(edited.Text());
  if (reread.SectionNames() != edited.SectionNames()) std::abort();
  for (const std::string& name : sections) {
    if (reread.SectionLines(name) != edited.SectionLines(name)) std::abort();
  }
  const std::string_view* value = edited.FindValue(section, key);
  const std::string_view* expected = reread.FindValue(section, key);
  if ((value == nullptr) != (expected == nullptr) || (value != nullptr && *value != *expected)) {
    std::abort();
  }

  files.WriteString("C:\\f.ini", section, key, bytes.substr(0, size % 13));
  files.WriteSection("C:\\f.ini", NameAt(sections, size / 5, "T"), lines);
  files.DeleteKey("C:\\f.ini", section, key);
  files.DeleteSection("C:\\f.ini", section);
  // What the engine keeps is what a fresh read of the written file gives.
  const std::vector<std::string> kept = files.GetSectionNames("C:\\f.ini", 1 << 16);
  files.Flush();
  if (files.GetSectionNames("C:\\f.ini", 1 << 16) != kept) std::abort();
  return 0;
}
