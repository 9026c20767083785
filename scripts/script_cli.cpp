// The console companion's "script" verb: lists the wash scripts and runs one of them.
#include "scripts/script_cli.h"

namespace nimbra {
namespace {

int RunScriptVerb(Program&, const std::vector<std::string>&, Console& console) {
  console.PrintError("nimbra-cli script: not available in this build");
  return kExitFailed;
}

}  // namespace

CliVerb ScriptVerb() {
  return {"script", "list|run [NAME] [--yes]",
          "Lists the wash scripts, or runs one of them.", RunScriptVerb};
}

}  // namespace nimbra
