// The deleting commands of the wash scripts and the variables of their arguments.
#include "scripts/script_commands.h"

#include <cstring>
#include <utility>
#include <vector>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "protect/deletion.h"
#include "scripts/registry_pattern.h"
#include "wash/wash_run.h"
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

// The keys that every program's settings hang below. The top of a hive: the root itself, or a key
// directly under HKEY_LOCAL_MACHINE or HKEY_USERS (each a hive of its own). Its Software key, with
// the 32-bit view of it.
enum class KeyStanding { kOrdinary, kHiveTop, kSoftware };

KeyStanding StandingOf(uint32_t root, const std::string& key) {
  std::vector<std::string> parts;
  for (const std::string& part : SplitText(key, '\\')) {
    if (!part.empty()) parts.push_back(LowerCase(part));
  }
  // HKEY_LOCAL_MACHINE\SOFTWARE is a hive of its own and the machine's Software key at once.
  const size_t software = root == kHkeyUsers ? 1 : 0;
  const bool underSoftware = parts.size() > software && parts[software] == "software";
  const size_t below = underSoftware ? parts.size() - software - 1 : 0;
  if (underSoftware && (below == 0 || (below == 1 && parts.back() == "wow6432node"))) {
    return KeyStanding::kSoftware;
  }
  const size_t hiveDepth = root == kHkeyLocalMachine || root == kHkeyUsers ? 1 : 0;
  return parts.size() <= hiveDepth ? KeyStanding::kHiveTop : KeyStanding::kOrdinary;
}

// A pattern there is refused like a protected folder: at a hive top any name is the system's, and
// a wildcard under Software takes every program's settings along ("HKCU\Software\*" took Explorer's
// shell folders). One vendor's key named in full stays possible, unless it is the system's own.
bool RefusedRegistryPattern(const RegistryArgument& parsed, const RegistryPattern& pattern) {
  if (parsed.root == kNoRoot) return false;  // names no key at all
  switch (StandingOf(parsed.root, parsed.key)) {
    case KeyStanding::kHiveTop:
      return true;
    case KeyStanding::kSoftware: {
      if (!pattern.Literal()) return true;
      const std::string name = LowerCase(parsed.pattern);
      for (const char* kept : {"microsoft", "classes", "policies", "wow6432node"}) {
        if (name == kept) return true;
      }
      return false;
    }
    case KeyStanding::kOrdinary:
      break;
  }
  return false;
}

// True for "X:\..." and "\\server\share\..." (also written "\\?\X:\..." or "\\?\UNC\..."): a place
// that depends neither on the current folder nor on the current drive, as "..\x", ".\x", "\x",
// "C:x" and "x\y" all do. Under Wine the current folder may lie outside every drive.
bool NamesAnAbsolutePlace(std::string path) {
  if (path.rfind("\\\\?\\", 0) == 0) {
    path = path.substr(4);
    if (StartsWithNoCase(path, "UNC\\")) path = "\\\\" + path.substr(4);
  }
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  if (path.rfind("\\\\", 0) != 0) return false;
  const std::vector<std::string> parts = SplitText(std::string_view(path).substr(2), '\\');
  const auto isName = [](const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part != "?";
  };
  return parts.size() >= 2 && isName(parts[0]) && isName(parts[1]);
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
  if (!pattern.Valid() || RefusedRegistryPattern(parsed, pattern)) return kScriptCannotRun;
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

// The variables in the order they are replaced, each with the field that holds its value.
constexpr std::pair<const char*, std::string ScriptVariables::*> kVariables[] = {
    {"%name", &ScriptVariables::name},
    {"%user", &ScriptVariables::user},
    {"%windir", &ScriptVariables::windir},
    {"%sysdir", &ScriptVariables::sysdir},
    {"%tempdir", &ScriptVariables::tempdir},
    {"%systemdrive", &ScriptVariables::systemdrive},
    {"%programfiles", &ScriptVariables::programfiles},
    {"%appdata", &ScriptVariables::appdata},
};

// True when a "%" of the script's own text is followed by a letter but starts none of the
// variables: left as it is, the text would name a place relative to the current folder
// ("%nosuchvar\..\*.*"). A "%" before anything else ("100%", "%20" in a cached file's name) is
// plain text.
bool NamesUnknownVariable(const std::string& piece) {
  for (size_t at = piece.find('%'); at != std::string::npos; at = piece.find('%', at + 1)) {
    const char next = at + 1 < piece.size() ? piece[at + 1] : '\0';
    if (!((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'))) continue;
    bool known = false;
    for (const auto& variable : kVariables) {
      known = known || piece.compare(at, std::strlen(variable.first), variable.first) == 0;
    }
    if (!known) return true;
  }
  return false;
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
  BeginFolderDeletion(program, question, WashQuestionOwner(program));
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
  v.tempdir = ScriptTempFolder(program);
  const std::string systemFolder = system.SystemFolder();
  v.systemdrive = systemFolder.substr(0, systemFolder.find('\\'));
  v.programfiles = ProgramFilesFolder(program, v.systemdrive);
  v.appdata = ShellFolder(program, "AppData");
  return v;
}

std::string ScriptTempFolder(Program& program) {
  System& system = program.system;
  std::string named;
  const bool set = (system.GetEnvironment("TMP", &named) && !CutAtNul(named).empty()) ||
                   (system.GetEnvironment("TEMP", &named) && !CutAtNul(named).empty());
  // GetTempPath would make a relative name absolute from the current folder.
  if (!set || !NamesAnAbsolutePlace(CutAtNul(named))) return std::string();
  const std::string folder = WithoutTrailingSlash(system.TempFolder());
  if (!NamesAnAbsolutePlace(folder) || !FolderExists(system, folder) ||
      IsProtectedFolder(program, folder + "\\")) {
    return std::string();
  }
  return folder;
}

std::string ReplaceScriptVariables(const std::string& argument, const ScriptVariables& variables,
                                   VariableProblems* problems) {
  // "%%" stands for a "%" that nothing else may take: the variables are replaced in the pieces
  // between the "%%" pairs, which are then joined with single "%".
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = argument.find("%%"); at != std::string::npos; at = argument.find("%%", start)) {
    pieces.push_back(argument.substr(start, at - start));
    start = at + 2;
  }
  pieces.push_back(argument.substr(start));
  if (problems) {
    for (const std::string& piece : pieces) {
      if (NamesUnknownVariable(piece)) problems->unknown = true;
    }
  }
  for (const auto& [variable, field] : kVariables) {
    const std::string& value = variables.*field;
    for (std::string& piece : pieces) {
      if (piece.find(variable) == std::string::npos) continue;
      if (problems && value.empty()) problems->usedEmpty = true;
      piece = ReplaceAll(std::move(piece), variable, value);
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
  // The search and the paths it deletes come from one text: with "/" left in, the folder
  // taken from the last "\" would not be the folder searched.
  const std::string pattern = ReplaceAll(argument, "/", "\\");
  if (!NamesAnAbsolutePlace(pattern)) return kScriptCannotRun;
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
  if (!NamesAnAbsolutePlace(pattern)) return kScriptCannotRun;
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
