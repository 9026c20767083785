// The console companion's "profiles" verb: searches the fixed drives for browser profiles.
#include "wash/profiles_cli.h"

namespace nimbra {
namespace {

int RunProfilesVerb(Program&, const std::vector<std::string>&, Console& console) {
  console.PrintError("nimbra-cli profiles: not available in this build");
  return kExitFailed;
}

}  // namespace

CliVerb ProfilesVerb() {
  return {"profiles", "find mozilla|opera [--yes]",
          "Searches the fixed drives for Netscape/Mozilla or Opera profile folders.",
          RunProfilesVerb};
}

}  // namespace nimbra
