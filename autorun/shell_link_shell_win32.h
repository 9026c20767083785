// The shell's own link object, used to check that links written by the program and by the shell
// read the same on either side.
#pragma once

#include <string>

#include "autorun/shell_link.h"

namespace nimbra::win32 {

// Loads a link file with the shell's link object; 0 or the failing HRESULT.
long ReadLinkWithShell(const std::string& linkPath, ShellLinkFields* fields);
// Sets every field on a fresh shell link object and saves it; 0 or the failing HRESULT.
long WriteLinkWithShell(const std::string& linkPath, const ShellLinkFields& fields);

}  // namespace nimbra::win32
