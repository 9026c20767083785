// The Office washers, run with the Office version found in the registry.
#pragma once

#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

// The items of the group, in run order.
std::vector<WashItemEntry> OfficeWashItems();

}  // namespace nimbra
