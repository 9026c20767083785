// The Internet Explorer washers.
#include "wash/ie_tracks.h"

namespace nimbra {

std::vector<WashItemEntry> IEWashItems() {
  return {
      {0, "Wash_IE_Cache", nullptr, true},
      {4, "Wash_IE_FormData", nullptr},
      {1, "Wash_IE_BrowseHist", nullptr, true},
      {2, "Wash_IE_TypedURLs", nullptr},
      {5, "Wash_IE_Fav", nullptr},
      {3, "Wash_IE_Cookies", nullptr, true},
  };
}

}  // namespace nimbra
