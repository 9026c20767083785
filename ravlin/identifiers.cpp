// Definitions of the published identifiers (library, classes, interfaces).
#include "ravlin/system_headers.h"
// After every system header, so that only the library's own identifiers are defined here.
#include <initguid.h>

#include "ravlin/ravlin_idl.h"
