// The language file in use: its string table.
#pragma once

#include "app/program.h"

namespace nimbra {

// The section of a language file that holds the string table.
inline constexpr const char* kStringsSection = "Strings";

// Reads the whole string table from the language file in use (defaults where it names nothing).
void LoadStrings(Program& program);
// Reads only the wash texts, as every wash does when it starts.
void LoadWashStrings(Program& program);

}  // namespace nimbra
