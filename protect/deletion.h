// The three deletion modes every file removal goes through, the folder-tree deletion on top of
// them, and the single zero pass the washers use on files that cannot be deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/real_place.h"

namespace nimbra {

class Program;

enum DeleteMode : int {
  Simple = 0,         // plain delete
  Irrecoverable = 1,  // one pass of zero bytes over the whole file, then a plain delete
  RecycleBin = 2,     // moved to the Recycle Bin by the shell; any other value acts the same
};

// Files are overwritten in blocks of this size; the last block is as long as what remains.
constexpr size_t kOverwriteBlock = 131072;

// The state of the folder deletion in progress (one at a time).
struct FolderDeletionState {
  std::string AbortQuestion;
  intptr_t OwnerWindow = 0;
  int Outcome = 0;  // 0 everything deleted, 1 something failed, 2 aborted by the user
  int FailedFiles = 0;
  std::vector<std::string> FailedPaths;  // filled only when the caller asks for it
  int FailedFolders = 0;
  int LinksLeft = 0;  // links that could not be removed by themselves (counted as failed too)
};

// Deletes one file in the given mode; true when it is gone (or in the Recycle Bin). With
// showBusy the status shows the working state meanwhile. Never reports by itself.
bool DeleteFileByMode(Program& program, const std::string& path, int mode, bool showBusy);
// Deletes one file whose attributes and link state are known (a listing gives them for free). A
// link is never written, cleared or deleted through: its target belongs to somebody else. A link
// that can be removed by itself is; one that cannot (Wine's links to files) stays, and that is a
// failure.
bool DeleteKnownFile(Program& program, const std::string& path, uint32_t attributes, int mode,
                     LinkState linkState);
// Resets the folder-deletion state and keeps the question asked when the abort key is pressed.
void BeginFolderDeletion(Program& program, const std::string& abortQuestion, intptr_t ownerWindow);
// What becomes of the folder handed to DeleteFolderTree once everything below it is gone. A folder
// that other programs know by name (the temporary folder, a cache, Favorites) is kept: they write
// into it without making it first.
enum class TopFolder { kRemove, kKeep };
// Deletes everything below the folder, then the folder itself when it ends up empty (unless
// `topFolder` keeps it). Links (junctions, symbolic links, any reparse point) are removed without
// entering them.
void DeleteFolderTree(Program& program, const std::string& folder, int mode, bool collectFailed,
                      TopFolder topFolder = TopFolder::kRemove);
// One zero pass over the file, which stays in place: 0 done, 1 missing or a file error, 2 aborted.
int OverwriteWithZeros(Program& program, const std::string& path);

}  // namespace nimbra
