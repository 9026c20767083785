// The Office washers, run with the Office version found in the registry: each works on that one
// version and first checks that its application is installed.
#pragma once

#include <string>
#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

class Program;

// The items of the group, in run order.
std::vector<WashItemEntry> OfficeWashItems();

// "11.0" for the newest Office (16 down to 0) whose registration key exists; empty when none does.
std::string FindOfficeVersion(Program& program);

// The shared Open/Save and Find history and the recent-documents folder.
void WashOfficeHistory(Program& program, const WasherCall& call);
void WashWordTracks(Program& program, const WasherCall& call);
void WashExcelTracks(Program& program, const WasherCall& call);
void WashAccessTracks(Program& program, const WasherCall& call);
void WashPowerPointTracks(Program& program, const WasherCall& call);
void WashOutlookTracks(Program& program, const WasherCall& call);
void WashFrontPageTracks(Program& program, const WasherCall& call);
void WashBinderTracks(Program& program, const WasherCall& call);
// The File MRU and Place MRU lists of Word, Excel, PowerPoint, Access, Publisher and Visio of every
// Office from 2010 on (14.0, 15.0, 16.0) whose keys exist, with those of each signed-in account;
// no registration or automation class is asked for, and every other setting stays.
void WashOfficeRecentLists(Program& program, const WasherCall& call);
// Photo Editor's last files and types; the version plays no part and the item never fails.
void WashPhotoEditorTracks(Program& program, const WasherCall& call);

}  // namespace nimbra
