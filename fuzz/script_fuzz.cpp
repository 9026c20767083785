// Fuzz target for the wash scripts: any bytes as a script, run against the substitute system.
// Beside the places a script can name, a sentinel tree is seeded that no script can name (a drive
// and a registry key whose names hold a letter taken out of the input, and a link leading to the
// drive); the run must never crash and must leave the sentinel exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/memory_system.h"
#include "app/program.h"
#include "scripts/script_runner.h"

namespace {

using nimbra::DirEntry;
using nimbra::MemorySystem;

// Every file below a folder with its bytes, and every folder.
void Collect(MemorySystem& system, const std::string& folder,
             std::map<std::string, std::string>* tree) {
  std::vector<DirEntry> entries;
  if (system.ListFolder(folder, &entries) != nimbra::kOk) return;
  for (const DirEntry& entry : entries) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = (folder.back() == '\\' ? folder : folder + "\\") + entry.name;
    if (entry.attributes & nimbra::kAttrDirectory) {
      (*tree)[path + "\\"] = "";
      if (!(entry.attributes & nimbra::kAttrReparsePoint)) Collect(system, path, tree);
    } else {
      (*tree)[path] = system.FileBytes(path);
    }
  }
}

std::map<std::string, std::string> Registry(MemorySystem& system, const std::string& key) {
  std::map<std::string, std::string> values;
  std::vector<std::string> names;
  system.RegListValues(nimbra::kHkeyCurrentUser, key, &names);
  for (const std::string& name : names) {
    nimbra::RegValue value;
    system.RegQueryValue(nimbra::kHkeyCurrentUser, key, name, &value);
    values[key + "|" + name] = value.data;
  }
  std::vector<std::string> subkeys;
  system.RegListSubkeys(nimbra::kHkeyCurrentUser, key, &subkeys);
  for (const std::string& subkey : subkeys) {
    values[key + "\\" + subkey] = "";
    for (const auto& entry : Registry(system, key + "\\" + subkey)) values.insert(entry);
  }
  return values;
}

void Seed(MemorySystem& system) {
  system.AddDrive("Q:\\", nimbra::kDriveFixed);
  system.PutFile("Q:\\sentinel\\a.txt", "sentinel a");
  system.PutFile("Q:\\sentinel\\deep\\b.tmp", "sentinel b", nimbra::kAttrReadOnly);
  system.PutFile("Q:\\top.log", "sentinel top");
  system.PutFile("C:\\data\\a.tmp", "a");
  system.MakeFolderLink("C:\\data\\qlink", "Q:\\sentinel");
  system.PutFile("C:\\data\\b.txt", "b", nimbra::kAttrHidden);
  system.PutFile("C:\\data\\sub\\c.tmp", "c");
  system.PutFile("C:\\data\\sub\\deeper\\d.log", "d");
  system.PutFile("C:\\data\\busy.tmp", "busy");
  system.LockFile("C:\\data\\busy.tmp");
  system.PutFile("C:\\WINDOWS\\Temp\\t.tmp", "t");
  system.RegCreateKey(nimbra::kHkeyCurrentUser, "Qkeep\\Inner");
  system.RegSetValue(nimbra::kHkeyCurrentUser, "Qkeep", "mru0", {nimbra::kRegSz, "keep"});
  system.RegSetValue(nimbra::kHkeyCurrentUser, "Qkeep\\Inner", "", {nimbra::kRegSz, "keep"});
  system.RegCreateKey(nimbra::kHkeyCurrentUser, "Software\\Junk\\Sub1");
  system.RegSetValue(nimbra::kHkeyCurrentUser, "Software\\Junk", "MRUList", {nimbra::kRegSz, "a"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // The sentinel's letter cannot be written, so no script can name it.
  for (char& c : text) {
    if (c == 'q' || c == 'Q') c = 'x';
  }

  MemorySystem system;
  Seed(system);
  nimbra::Program program(system);
  program.values.DataFolder = "C:\\N\\Data\\";
  program.values.ProgramBaseName = "nimbra";
  program.values.ScriptsFolder = "C:\\N\\Data\\Scripts\\";
  program.settings.ScriptDeleteMode = static_cast<int>(size % 3);
  system.PutFile("C:\\N\\Data\\Scripts\\fuzz.txt", text);

  std::map<std::string, std::string> before;
  Collect(system, "Q:\\", &before);
  const std::map<std::string, std::string> keysBefore = Registry(system, "Qkeep");

  // Retry a few times, then ignore: every answer path runs, and no run retries forever.
  int answers = 0;
  program.reporter.SetMessageAnswerer([&](const std::string&, uint32_t flags, const std::string&) {
    ++answers;
    if ((flags & 0xF) == nimbra::kMbAbortRetryIgnore) {
      return answers % 4 == 0 ? nimbra::kIdRetry : answers % 7 == 0 ? nimbra::kIdAbort
                                                                     : nimbra::kIdIgnore;
    }
    return nimbra::kIdNo;
  });
  nimbra::RunScript(program, "fuzz", size % 2 == 0);

  std::map<std::string, std::string> after;
  Collect(system, "Q:\\", &after);
  if (after != before) std::abort();
  if (Registry(system, "Qkeep") != keysBefore) std::abort();
  return 0;
}
