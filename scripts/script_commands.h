// The commands of the wash scripts that delete (file, folder, regval, regkey), the variables
// replaced in their arguments, and the details each command collects for its error report.
#pragma once

#include <string>

namespace nimbra {

class Program;

// The variable values of one run, computed before its first line.
struct ScriptVariables {
  std::string name;
  std::string user;
  std::string windir;
  std::string sysdir;
  std::string tempdir;
  std::string systemdrive;
  std::string programfiles;
  std::string appdata;
};

ScriptVariables ComputeScriptVariables(Program& program, const std::string& scriptName);
// "ProgramFilesPath" of the registry, else the "ProgramFiles" environment variable, whichever
// names an existing folder first; else the system drive + "\Program Files". No trailing "\".
std::string ProgramFilesFolder(Program& program, const std::string& systemDrive);

// The folder of temporary files for "%tempdir", without trailing "\"; empty unless TMP or TEMP
// names it and it is an existing folder that a purge may empty. GetTempPath itself falls back to
// the profile or the Windows folder when both are empty, which "%tempdir\*" must never reach.
std::string ScriptTempFolder(Program& program);

// What a replacement met that leaves the argument naming something else than the script meant.
struct VariableProblems {
  bool usedEmpty = false;  // a variable without a value: "%appdata\x" became "\x"
  bool unknown = false;    // "%" and a letter that start no variable ("%nosuchvar", "%WINDIR")
};

// Replaces "%%", "%name", "%user", "%windir", "%sysdir", "%tempdir", "%systemdrive",
// "%programfiles" and "%appdata" in this order, case-sensitively; "%%" becomes "%" at the end.
// `problems` (optional) tells what the replacement met.
std::string ReplaceScriptVariables(const std::string& argument, const ScriptVariables& variables,
                                   VariableProblems* problems = nullptr);

// Error codes of the commands.
enum ScriptErrorCode : int {
  kScriptOk = 0,
  kScriptCannotRun = 1,  // the command could not be carried out at all
  kScriptFileError = 2,
  kScriptFolderError = 3,
  kScriptRegValError = 4,
  kScriptRegKeyError = 5,
};

// The details of a command's error report are collected until they reach this length.
constexpr size_t kScriptDetailsLimit = 512;

// Appends a path (and a line break) while the details are shorter than the limit.
void AppendScriptDetail(std::string* details, const std::string& path);
// The details as shown: without their final line break.
std::string FinishScriptDetails(std::string details);

// The state of a folder command.
struct FolderCommandState {
  std::string scriptName;  // for the abort question
  bool ScriptAborted = false;
  std::string ScriptFailures;  // one path a line, no length limit
};

// Each returns 0 or the command's error code, and appends the paths it failed on to `details`.
// Error 1, with the argument in the details, refuses a file or folder pattern whose place depends
// on the current folder and a registry pattern at the top of a hive or of its Software key.
int RunFileCommand(Program& program, const std::string& argument, std::string* details);
int RunFolderCommand(Program& program, FolderCommandState& state, const std::string& argument,
                     std::string* details);
int RunRegValCommand(Program& program, const std::string& argument, std::string* details);
int RunRegKeyCommand(Program& program, const std::string& argument, std::string* details);

}  // namespace nimbra
