// The verbs of the command-line companion, in the order --help lists them.
#include "app/cli.h"
#include "autorun/autorun_cli.h"
#include "browsers/cookies_cli.h"
#include "protect/free_space_cli.h"
#include "protect/crypt_cli.h"
#include "scripts/script_cli.h"
#include "wash/profiles_cli.h"
#include "wash/wash_cli.h"

namespace nimbra {

const std::vector<CliVerb>& CliVerbs() {
  static const std::vector<CliVerb> verbs = {
      WashVerb(),
      WipeVerb(),
      WipeFreeVerb(),
      ScriptVerb(),
      ProfilesVerb(),
      CookiesVerb(),
      {"autorun",
       "list|disable|enable|remove|add|edit [NAME] [COMMAND] [--location N] [--name NEW] "
       "[--command CMD] [--disabled] [--yes]",
       "Lists, disables, enables, removes, adds or edits the programs Windows starts.",
       RunAutorunVerb, PrintAutorunLocations},
      EncryptVerb(),
      DecryptVerb(),
  };
  return verbs;
}

}  // namespace nimbra
