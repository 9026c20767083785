// The verbs of the command-line companion, in the order --help lists them.
#include "app/cli.h"
#include "wash/wash_cli.h"

namespace nimbra {

const std::vector<CliVerb>& CliVerbs() {
  static const std::vector<CliVerb> verbs = {
      WashVerb(),
      WipeVerb(),
  };
  return verbs;
}

}  // namespace nimbra
