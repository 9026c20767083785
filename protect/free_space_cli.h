// The console companion's "wipe-free" verb.
#pragma once

#include "app/cli.h"

namespace nimbra {

CliVerb WipeFreeVerb();

}  // namespace nimbra
