// The console companion's "wash" and "wipe" verbs.
#pragma once

#include "app/cli.h"

namespace nimbra {

CliVerb WashVerb();
CliVerb WipeVerb();

}  // namespace nimbra
