// The console companion's "profiles" verb.
#pragma once

#include "app/cli.h"

namespace nimbra {

CliVerb ProfilesVerb();

}  // namespace nimbra
