// The Internet Explorer washers.
#pragma once

#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

// The items of the group, in run order.
std::vector<WashItemEntry> IEWashItems();

}  // namespace nimbra
