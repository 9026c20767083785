// Wiping the free space of a drive: files of zeros (later passes random bytes) in a folder of
// the program's own fill every free byte, are flushed to the disk and vanish again; on NTFS small
// files then take every free record of the master file table too.
#pragma once

#include <cstdint>
#include <string>

#include "protect/wiping.h"

namespace nimbra {

class Program;
class System;

enum class FreeSpaceResult {
  kWiped,
  kNotWiped,  // refused (not a local fixed drive, a wash or another wipe runs) or the user said No
  kAborted,   // stopped by the user; every filling file is gone again
  kFailed,    // a file error; reported to the user
};

// The folder the filling files live in, at the drive's root.
inline constexpr const char* kFreeSpaceFolder = "Nimbra free space.tmp";

// The drive root ("D:\") a text such as "d", "D:" or "D:\" names; empty when it names none.
std::string DriveRootOf(const std::string& text);

// Asks first (other programs may find the drive full meanwhile), then wipes the drive's free
// space `passes` times, showing progress through `view` (bars in units of 10 bytes, the amount
// written as text). The filling files go whatever happens.
FreeSpaceResult WipeFreeSpace(Program& program, const std::string& drive, int passes,
                              WipeView* view);

// Removes the filling folders a wipe that ended without its clean-up left on the fixed drives.
// A folder that a running wipe holds stays.
void RemoveLeftoverFillFolders(Program& program);

// What the amount written reads as: "512 bytes", "1.5 KB", "23.4 MB", "2.0 GB".
std::string ByteCountText(uint64_t bytes);

}  // namespace nimbra
