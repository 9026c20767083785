// The Internet Explorer washers: cache, form suggestions, history, typed addresses, favorites and
// cookies (respecting the cookie keep list).
#pragma once

#include <vector>

#include "wash/wash_catalogue.h"

namespace nimbra {

class Program;

// The items of the group, in run order.
std::vector<WashItemEntry> IEWashItems();

// One zero pass over every file the last purge could not delete, in the order met; the list is
// cleared afterwards. An abort ends it at once.
void ZeroLockedFiles(Program& program);

// Purges the cache folder; undeletable files are no failure (zeroed with fillLocked).
void WashIECache(Program& program, const WasherCall& call);
// Switches the suggestions for form fields off.
void WashIEForms(Program& program, const WasherCall& call);
// Purges the history folder, like the cache.
void WashIEHistory(Program& program, const WasherCall& call);
// Deletes the typed-addresses list; a list already gone fails the item.
void WashIETypedUrls(Program& program, const WasherCall& call);
// Purges the favorites folder; files that stay fail the item.
void WashIEFavorites(Program& program, const WasherCall& call);
// Deletes the cookie files not on the keep list; with fillLocked, zeroes index.dat. An unreadable
// keep list deletes nothing and fails the item.
void WashIECookies(Program& program, const WasherCall& call);

}  // namespace nimbra
