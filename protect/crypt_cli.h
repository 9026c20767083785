// The console companion's "encrypt" and "decrypt" verbs.
#pragma once

#include "app/cli.h"

namespace nimbra {

CliVerb EncryptVerb();
CliVerb DecryptVerb();

}  // namespace nimbra
