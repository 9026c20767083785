// The system headers and the library's own generated interface header (ravlin.idl).
#pragma once

#include "ravlin/ravlin_idl.h"
#include "ravlin/system_headers.h"
