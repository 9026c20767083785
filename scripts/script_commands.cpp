// The deleting commands of the wash scripts and the variables of their arguments.
#include "scripts/script_commands.h"

#include <vector>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "protect/deletion.h"
#include "scripts/registry_pattern.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

constexpr const char* kLineBreak = "\r\n";

// Characters, not bytes, so that the limit means the same for every language.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The registry argument: root + "\" + key path + "\" + name pattern.
struct RegistryArgument {
  std::string rootText;
  uint32_t root = kNoRoot;
  std::string key;
  std::string pattern;
};

// False when the argument lacks the root, the key path or the "\" before the pattern.
bool SplitRegistryArgument(const std::string& argument, RegistryArgument* parsed) {
  const size_t first = argument.find('\\');
  if (first == std::string::npos) return false;
  const std::string rest = argument.substr(first + 1);
  const size_t last = rest.rfind('\\');
  if (last == std::string::npos || last == 0) return false;
  parsed->rootText = argument.substr(0, first);
  parsed->root = ParseRootKey(parsed->rootText).root;
  parsed->key = rest.substr(0, last);
  parsed->pattern = rest.substr(last + 1);
  return true;
}

// Opens the argument's key as the current key. A key that is not there (or an unknown root)
// holds nothing to delete; a key that is there but cannot be opened for deleting is a failure,
// not an empty key.
bool OpenNamedKey(Program& program, const RegistryArgument& parsed, std::string* details,
                  bool* failed) {
  if (parsed.root == kNoRoot) return false;
  const int result = program.registry.OpenCurrentKey(parsed.root, parsed.key, false);
  if (result == kOk) return true;
  if (result != kFileNotFound && result != kPathNotFound) {
    AppendScriptDetail(details, parsed.rootText + "\\" + parsed.key + "\\");
    *failed = true;
  }
  return false;
}

// regval (values of the key) and regkey (subkeys with their trees).
int RunRegistryCommand(Program& program, const std::string& argument, std::string* details,
                       bool subkeys) {
  RegistryArgument parsed;
  if (!SplitRegistryArgument(argument, &parsed)) return kScriptCannotRun;
  const RegistryPattern pattern(parsed.pattern);
  if (!pattern.Valid()) return kScriptCannotRun;
  Registry& registry = program.registry;
  bool failed = false;
  std::vector<std::string> names;
  // Every name is listed before anything is deleted.
  if (OpenNamedKey(program, parsed, details, &failed)) {
    names = subkeys ? registry.ListCurrentSubkeys() : registry.ListAllCurrentValueNames();
  }
  for (const std::string& name : names) {
    if (!pattern.Matches(name)) continue;
    const int result = subkeys ? registry.DeleteRegTree(parsed.root, parsed.key + "\\" + name)
                               : registry.DeleteCurrentValue(name);
    if (result != kOk) {
      AppendScriptDetail(details,
                         parsed.rootText + "\\" + parsed.key + "\\" + name + (subkeys ? "\\" : ""));
      failed = true;
    }
  }
  registry.CloseCurrentKey();
  if (!failed) return kScriptOk;
  return subkeys ? kScriptRegKeyError : kScriptRegValError;
}

bool FolderIsThere(System& system, const std::string& path) {
  uint32_t attributes = 0;
  return system.GetAttributes(path, &attributes) == kOk && (attributes & kAttrDirectory);
}

// Removes one matching folder with everything in it. A link is removed itself, never entered;
// a folder the wash may not purge either (a drive root, the Windows or program folder, the
// user's profile or a folder holding one of them) is left as it is and counts as a failure.
void DeleteScriptFolder(Program& program, FolderCommandState& state, const std::string& path) {
  System& system = program.system;
  const std::string folder = path + "\\";
  if (IsFolderLink(program, path)) {
    if (system.RemoveFolder(path) != kOk) state.ScriptFailures += folder + kLineBreak;
    return;
  }
  if (IsProtectedFolder(program, folder)) {
    state.ScriptFailures += folder + kLineBreak;
    return;
  }
  const std::string question =
      ReplaceAll(program.strings.Text("Script_Abort"), "%1", state.scriptName);
  BeginFolderDeletion(program, question, 0);
  DeleteFolderTree(program, folder, program.settings.ScriptDeleteMode, true);
  if (program.folderDeletion.Outcome == 2) {
    state.ScriptAborted = true;
    return;
  }
  for (const std::string& failed : program.folderDeletion.FailedPaths) {
    state.ScriptFailures += failed + kLineBreak;
  }
  if (FolderIsThere(system, path)) state.ScriptFailures += folder + kLineBreak;
}

}  // namespace

std::string ProgramFilesFolder(Program& program, const std::string& systemDrive) {
  System& system = program.system;
  const std::string fromRegistry = program.registry.ReadRegString(
      kHkeyLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesPath");
  if (!fromRegistry.empty() && FolderExists(system, fromRegistry)) {
    return WithoutTrailingSlash(fromRegistry);
  }
  std::string fromEnvironment;
  if (system.GetEnvironment("ProgramFiles", &fromEnvironment) && !fromEnvironment.empty() &&
      FolderExists(system, fromEnvironment)) {
    return WithoutTrailingSlash(fromEnvironment);
  }
  return systemDrive + "\\Program Files";
}

ScriptVariables ComputeScriptVariables(Program& program, const std::string& scriptName) {
  System& system = program.system;
  ScriptVariables v;
  v.name = scriptName;
  v.user = system.UserName();
  v.windir = WithoutTrailingSlash(system.WindowsFolder());
  v.sysdir = WithoutTrailingSlash(system.SystemFolder());
  v.tempdir = WithoutTrailingSlash(system.TempFolder());
  const std::string systemFolder = system.SystemFolder();
  v.systemdrive = systemFolder.substr(0, systemFolder.find('\\'));
  v.programfiles = ProgramFilesFolder(program, v.systemdrive);
  v.appdata = ShellFolder(program, "AppData");
  return v;
}

std::string ReplaceScriptVariables(const std::string& argument, const ScriptVariables& variables,
                                   bool* usedEmpty) {
  const std::pair<const char*, const std::string*> order[] = {
      {"%name", &variables.name},
      {"%user", &variables.user},
      {"%windir", &variables.windir},
      {"%sysdir", &variables.sysdir},
      {"%tempdir", &variables.tempdir},
      {"%systemdrive", &variables.systemdrive},
      {"%programfiles", &variables.programfiles},
      {"%appdata", &variables.appdata},
  };
  // "%%" stands for a "%" that nothing else may take: the variables are replaced in the pieces
  // between the "%%" pairs, which are then joined with single "%".
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = argument.find("%%"); at != std::string::npos; at = argument.find("%%", start)) {
    pieces.push_back(argument.substr(start, at - start));
    start = at + 2;
  }
  pieces.push_back(argument.substr(start));
  for (const auto& [variable, value] : order) {
    for (std::string& piece : pieces) {
      if (piece.find(variable) == std::string::npos) continue;
      if (usedEmpty && value->empty()) *usedEmpty = true;
      piece = ReplaceAll(std::move(piece), variable, *value);
    }
  }
  std::string result;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) result += "%";
    result += pieces[i];
  }
  return result;
}

void AppendScriptDetail(std::string* details, const std::string& path) {
  if (CharacterCount(*details) < kScriptDetailsLimit) *details += path + kLineBreak;
}

std::string FinishScriptDetails(std::string details) {
  if (details.size() >= 2 && details.compare(details.size() - 2, 2, kLineBreak) == 0) {
    details.resize(details.size() - 2);
  }
  return details;
}

int RunFileCommand(Program& program, const std::string& argument, std::string* details) {
  System& system = program.system;
  if (argument.find('\\') == std::string::npos) return kScriptCannotRun;
  // The search and the paths it deletes come from one text: with "/" left in, the folder
  // taken from the last "\" would not be the folder searched.
  const std::string pattern = ReplaceAll(argument, "/", "\\");
  const std::string folder = WithTrailingSlash(ParentFolder(pattern));
  bool failed = false;
  FileSearch search;
  for (std::string name = search.First(system, pattern); !name.empty(); name = search.Next()) {
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    uint32_t attributes = 0;
    if (system.GetAttributes(path, &attributes) != kOk) {
      AppendScriptDetail(details, path);
      failed = true;
      continue;
    }
    if (attributes & kAttrDirectory) continue;
    system.SetAttributes(path, kAttrNormal);
    if (!DeleteFileByMode(program, path, program.settings.ScriptDeleteMode, true)) {
      AppendScriptDetail(details, path);
      failed = true;
    }
  }
  return failed ? kScriptFileError : kScriptOk;
}

int RunFolderCommand(Program& program, FolderCommandState& state, const std::string& argument,
                     std::string* details) {
  System& system = program.system;
  state.ScriptFailures.clear();
  state.ScriptAborted = false;
  const std::string pattern = WithoutTrailingSlash(argument);
  if (pattern.find('\\') == std::string::npos) return kScriptCannotRun;
  const std::string folder = WithTrailingSlash(ParentFolder(pattern));
  bool failed = false;
  FileSearch search;
  for (std::string name = search.First(system, pattern); !name.empty(); name = search.Next()) {
    const std::string path = folder + name;
    uint32_t attributes = 0;
    if (system.GetAttributes(path, &attributes) != kOk) {
      AppendScriptDetail(details, path);
      failed = true;
      continue;
    }
    // A file that matches the pattern is not the folder command's business.
    if (!(attributes & kAttrDirectory) || name == "." || name == "..") continue;
    DeleteScriptFolder(program, state, path);
    if (state.ScriptAborted) {
      details->clear();
      state.ScriptFailures.clear();
      return kScriptOk;
    }
  }
  if (CharacterCount(*details) < kScriptDetailsLimit) *details += state.ScriptFailures;
  return failed || !state.ScriptFailures.empty() ? kScriptFolderError : kScriptOk;
}

int RunRegValCommand(Program& program, const std::string& argument, std::string* details) {
  return RunRegistryCommand(program, argument, details, false);
}

int RunRegKeyCommand(Program& program, const std::string& argument, std::string* details) {
  return RunRegistryCommand(program, argument, details, true);
}

}  // namespace nimbra
