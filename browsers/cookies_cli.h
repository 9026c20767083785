// The console companion's "cookies" verb: the sites with cookies and the keep list of sites.
#pragma once

#include "app/cli.h"

namespace nimbra {

CliVerb CookiesVerb();

}  // namespace nimbra
