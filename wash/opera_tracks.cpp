// The Opera washers, run once per selected profile folder.
#include "wash/opera_tracks.h"

namespace nimbra {

std::vector<WashItemEntry> OperaWashItems() {
  return {
      {5, "Wash_Opera_Cache", nullptr},
      {6, "Wash_Opera_Cookies", nullptr},
      {7, "Wash_Opera_BrowseHist", nullptr},
      {8, "Wash_Opera_LastSes", nullptr},
      {9, "Wash_Opera_MailTrash", nullptr},
  };
}

}  // namespace nimbra
