// Registration of the classes, ProgIDs, interfaces and type library, machine-wide when allowed and
// for the current user otherwise.
#pragma once

#include "ravlin/windows_api.h"

namespace ravlin {

HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace ravlin
