// The Opera washers, run once per selected profile folder.
#pragma once

#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

// The items of the group, in run order.
std::vector<WashItemEntry> OperaWashItems();

}  // namespace nimbra
