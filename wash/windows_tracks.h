// The washers of the Windows group: most-recently-used lists, the Recent and temporary folders,
// the Recycle Bin, boot logs and the disk checker's leftovers.
#pragma once

#include "wash/wash_run.h"

namespace nimbra {

class Program;

// The Recent folder's files and the RecentDocs list.
void WashRecentDocuments(Program& program, const WasherCall& call);
// The Start menu's Run list.
void WashRunHistory(Program& program, const WasherCall& call);
// The Start menu's most frequently used programs (Windows XP and later; the run decides): XP's
// lists go whole, the counts of Windows Vista and later are emptied in keys that stay.
void WashFrequentPrograms(Program& program, const WasherCall& call);
// The search history, at the place the Windows family keeps it, and Explorer's search box.
void WashSearchHistory(Program& program, const WasherCall& call);
// Purges the TMP (or TEMP) folder, which stays; files in use and files written within the last
// hour stay too, and the item's line counts them.
void WashTempFolder(Program& program, const WasherCall& call);
// Empties RECYCLED on every fixed drive, irrecoverably whatever the wash mode; desktop.ini stays.
void WashRecycleBin(Program& program, const WasherCall& call);
// Explorer's thumbnail and icon caches (thumbcache_*.db, iconcache_*.db); the files Explorer holds
// stay and the item's line counts them.
void WashThumbnailCache(Program& program, const WasherCall& call);
// WordPad, Paint and Media Player recent lists and folders.
void WashAppRecentLists(Program& program, const WasherCall& call);
// The file dialogs' last-visited and open/save lists, in the forms of every Windows.
void WashDialogHistory(Program& program, const WasherCall& call);
// The wallpaper MRU list and its last scan.
void WashWallpaperHistory(Program& program, const WasherCall& call);
// ntbtlog.txt in the Windows folder and bootlog.txt at the root of its drive.
void WashBootLogs(Program& program, const WasherCall& call);
// scandisk.log and the *.CHK files at the root of every fixed drive.
void WashScandiskFiles(Program& program, const WasherCall& call);
// The taskbar's jump lists: the two folders of them in the Recent folder, emptied and kept.
void WashJumpLists(Program& program, const WasherCall& call);
// The addresses typed into Explorer's address bar.
void WashExplorerTypedPaths(Program& program, const WasherCall& call);
// The user's Windows Error Reporting archive and queue, emptied and kept.
void WashErrorReports(Program& program, const WasherCall& call);

}  // namespace nimbra
