// The console companion's "autorun" verb: the autorun manager's operations from the command line.
#pragma once

#include <string>
#include <vector>

#include "app/console.h"
#include "app/program.h"

namespace nimbra {

// autorun list | disable NAME | enable NAME | remove NAME | add NAME COMMAND | edit NAME, with
// --location N to pick among entries of one name (and the place of a new one).
int RunAutorunVerb(Program& program, const std::vector<std::string>& args, Console& console);
// The locations --location takes, by index and name.
void PrintAutorunLocations(Program& program, Console& console);

}  // namespace nimbra
