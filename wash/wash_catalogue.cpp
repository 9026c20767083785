// The catalogue of wash items, in run order.
#include "wash/wash_catalogue.h"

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
       }},
      // The browser and Office washers plug in here as they are built.
      {"Wash_IE",
       OptionArray::kIE,
       GroupKind::kPlain,
       {
           {0, "Wash_IE_Cache", nullptr, true},
           {4, "Wash_IE_FormData", nullptr},
           {1, "Wash_IE_BrowseHist", nullptr, true},
           {2, "Wash_IE_TypedURLs", nullptr},
           {5, "Wash_IE_Fav", nullptr},
           {3, "Wash_IE_Cookies", nullptr, true},
       }},
      {"Wash_NS",
       OptionArray::kOther,
       GroupKind::kNSProfiles,
       {
           {0, "Wash_NS_Cache", nullptr},
           {1, "Wash_NS_Cookies", nullptr},
           {2, "Wash_NS_BrowseHist", nullptr},
           {3, "Wash_NS_FormData", nullptr},
           {4, "Wash_NS_MailTrash", nullptr},
       }},
      {"Wash_Opera",
       OptionArray::kOther,
       GroupKind::kOperaProfiles,
       {
           {5, "Wash_Opera_Cache", nullptr},
           {6, "Wash_Opera_Cookies", nullptr},
           {7, "Wash_Opera_BrowseHist", nullptr},
           {8, "Wash_Opera_LastSes", nullptr},
           {9, "Wash_Opera_MailTrash", nullptr},
       }},
      {"Wash_Office",
       OptionArray::kOther,
       GroupKind::kOffice,
       {
           {10, "Wash_Office_History", nullptr},
           {11, "Wash_Office_Word", nullptr},
           {12, "Wash_Office_Excel", nullptr},
           {13, "Wash_Office_Access", nullptr},
           {14, "Wash_Office_PPoint", nullptr},
           {15, "Wash_Office_Outlook", nullptr},
           {16, "Wash_Office_FrontPage", nullptr},
           {17, "Wash_Office_Binder", nullptr},
           {18, "Wash_Office_PhotoEd", nullptr},
       }},
  };
  return groups;
}

}  // namespace nimbra
