// The Netscape/Mozilla washers, run once per selected profile folder.
#include "wash/netscape_tracks.h"

namespace nimbra {

std::vector<WashItemEntry> NSWashItems() {
  return {
      {0, "Wash_NS_Cache", nullptr},
      {1, "Wash_NS_Cookies", nullptr},
      {2, "Wash_NS_BrowseHist", nullptr},
      {3, "Wash_NS_FormData", nullptr},
      {4, "Wash_NS_MailTrash", nullptr},
  };
}

}  // namespace nimbra
