// The Office washers, run with the Office version found in the registry.
#include "wash/office_tracks.h"

namespace nimbra {

std::vector<WashItemEntry> OfficeWashItems() {
  return {
      {10, "Wash_Office_History", nullptr},
      {11, "Wash_Office_Word", nullptr},
      {12, "Wash_Office_Excel", nullptr},
      {13, "Wash_Office_Access", nullptr},
      {14, "Wash_Office_PPoint", nullptr},
      {15, "Wash_Office_Outlook", nullptr},
      {16, "Wash_Office_FrontPage", nullptr},
      {17, "Wash_Office_Binder", nullptr},
      {18, "Wash_Office_PhotoEd", nullptr},
  };
}

}  // namespace nimbra
