// The real operating system behind the seam: wide-character Windows functions.
#pragma once

#include <cstdint>
#include <memory>

#include "app/system.h"

namespace nimbra {

std::unique_ptr<System> MakeWin32System();
uint32_t CurrentProcessId();

}  // namespace nimbra
