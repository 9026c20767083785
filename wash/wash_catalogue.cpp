// The catalogue of wash items, in run order.
#include "wash/wash_catalogue.h"

#include "browsers/browser_wash_items.h"
#include "wash/ie_tracks.h"
#include "wash/netscape_tracks.h"
#include "wash/office_tracks.h"
#include "wash/opera_tracks.h"
#include "wash/windows_tracks.h"

namespace nimbra {

const std::vector<WashGroupEntry>& WashCatalogue() {
  static const std::vector<WashGroupEntry> groups = {
      {"Wash_Windows",
       OptionArray::kWindows,
       GroupKind::kPlain,
       {
           {0, "Wash_Windows_RecDocs", WashRecentDocuments},
           {1, "Wash_Windows_RunHist", WashRunHistory},
           {9, "Wash_Windows_FreqProg", WashFrequentPrograms, false, true},
           {2, "Wash_Windows_FindHist", WashSearchHistory},
           {3, "Wash_Windows_TmpFiles", WashTempFolder},
           {4, "Wash_Windows_RecBin", WashRecycleBin},
           {5, "Wash_Windows_Clipbrd", nullptr, false, false, true},
           {6, "Wash_Windows_AccMRU", WashAppRecentLists},
           {7, "Wash_Windows_ShellDlg", WashDialogHistory},
           {8, "Wash_Windows_Wallp", WashWallpaperHistory},
           {10, "Wash_Windows_BootLog", WashBootLogs},
           {11, "Wash_Windows_Scandisk", WashScandiskFiles},
           {12, "Wash_Windows_JumpLists", WashJumpLists},
           {13, "Wash_Windows_TypedPaths", WashExplorerTypedPaths},
           {14, "Wash_Windows_ErrReports", WashErrorReports},
           {15, "Wash_Windows_ThumbCache", WashThumbnailCache},
       }},
      {"Wash_IE", OptionArray::kIE, GroupKind::kPlain, IEWashItems()},
      {"Wash_NS", OptionArray::kOther, GroupKind::kNSProfiles, NSWashItems()},
      {"Wash_Opera", OptionArray::kOther, GroupKind::kOperaProfiles, OperaWashItems()},
      {"Wash_Browsers", OptionArray::kBrowsers, GroupKind::kBrowsers, BrowserWashItems()},
      {"Wash_Office", OptionArray::kOther, GroupKind::kOffice, OfficeWashItems()},
  };
  return groups;
}

}  // namespace nimbra
