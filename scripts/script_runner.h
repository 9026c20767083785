// The runner of the wash scripts: one script file, line by line, with the user's abort and the
// Abort/Retry/Ignore report of failed commands.
#pragma once

#include <string>

namespace nimbra {

class Program;

// What became of one run.
struct ScriptOutcome {
  bool read = false;     // the file could be read
  bool aborted = false;  // the user ended the script (abort question or Abort)
  int errors = 0;        // command errors reported, retries included
};

// Runs `ScriptsFolder` + name + ".txt". quiet (a wash runs the script) only logs command and
// runtime errors instead of asking about them; alerts are shown either way.
ScriptOutcome RunScript(Program& program, const std::string& name, bool quiet);

// Lets every wash run its selected scripts, quietly, at its end.
void InstallWashScripts(Program& program);

}  // namespace nimbra
