// The console companion's "script" verb.
#pragma once

#include "app/cli.h"

namespace nimbra {

CliVerb ScriptVerb();

}  // namespace nimbra
