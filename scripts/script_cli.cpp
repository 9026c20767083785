// The console companion's "script" verb: lists the wash scripts and runs one of them.
#include "scripts/script_cli.h"

#include "app/file_search.h"
#include "app/paths.h"
#include "scripts/script_page.h"
#include "scripts/script_runner.h"

namespace nimbra {
namespace {

constexpr const char* kUsage =
    "nimbra-cli script: use \"script list\" or \"script run NAME [--yes]\"";

int ListScripts(Program& program, Console& console) {
  ScriptPage page(program, nullptr);
  page.LoadScriptList();
  for (const ScriptListItem& item : page.Items()) {
    const ScriptHeader header = ReadScriptHeader(program, ScriptFilePath(program, item.name));
    console.Print(std::string(item.checked ? "[x] " : "[ ] ") + item.name);
    console.Print("    Author: " + header.author);
    console.Print("    Version: " + header.version);
    console.Print("    Description: " + header.description);
  }
  return kExitOk;
}

// A script of the Scripts folder is named by its file name alone: with a separator, a drive or
// ".." the name would reach a text file anywhere and run it as a script.
bool NamesAScriptOfTheFolder(const std::string& name) {
  return IsValidFileName(name) && name.find("..") == std::string::npos;
}

int RunOneScript(Program& program, const std::string& name, bool yes, Console& console) {
  if (!NamesAScriptOfTheFolder(name)) {
    console.PrintError("nimbra-cli script: \"" + name +
                       "\" is no script of the Scripts folder; name it without a path");
    return kExitUsage;
  }
  // A name of no script is the caller's mistake: said once, with nothing run or logged after it.
  if (!FileExists(program.system, ScriptFilePath(program, name))) {
    console.PrintError("nimbra-cli script: no script \"" + name +
                       "\" in the Scripts folder (see script list)");
    return kExitUsage;
  }
  ConsoleSession session(program, console, yes);
  const ScriptOutcome outcome = RunScript(program, name, false);
  if (outcome.aborted) return kExitAborted;
  return outcome.read && outcome.errors == 0 ? kExitOk : kExitFailed;
}

int RunScriptVerb(Program& program, const std::vector<std::string>& rawArgs, Console& console) {
  const CliArgs args(rawArgs);
  const std::vector<std::string> unknown = args.Unknown({"yes"});
  if (!unknown.empty()) {
    console.PrintError("nimbra-cli script: unknown option " + unknown.front());
    return kExitUsage;
  }
  const std::vector<std::string>& words = args.Positional();
  if (words.size() == 1 && words[0] == "list") return ListScripts(program, console);
  if (words.size() == 2 && words[0] == "run" && !words[1].empty()) {
    return RunOneScript(program, words[1], args.Flag("yes"), console);
  }
  console.PrintError(kUsage);
  return kExitUsage;
}

}  // namespace

CliVerb ScriptVerb() {
  return {"script", "list|run [NAME] [--yes]",
          "Lists the wash scripts (selection mark, author, version, description), or runs one of "
          "them; without --yes a failed command ends the script. Exit 0 done, 2 aborted, 3 failed.",
          RunScriptVerb};
}

}  // namespace nimbra
