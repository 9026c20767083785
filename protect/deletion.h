// The three deletion modes every file removal goes through, the folder-tree deletion on top of
// them, and the single zero pass the washers use on files that cannot be deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/real_place.h"
#include "app/system.h"

namespace nimbra {

class Program;
class System;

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
  // Of the failed files, those held open by another program (counted as failed too).
  int FilesInUse = 0;
  // Files last written at or after this moment (FILETIME) are left alone, and so are the folders
  // holding them; 0 keeps none. A purge that sets it does so after BeginFolderDeletion.
  uint64_t KeepWrittenSince = 0;
  int FilesKeptRecent = 0;
  // Files removed without the overwrite their mode asks for: a name of a file that has other
  // names, and files whose data the file system may keep elsewhere (compressed, sparse, encrypted).
  std::vector<std::string> OtherNamesRemoved;
  std::vector<std::string> NotOverwritten;
};

// What the removal of one file came to.
enum class FileRemoval {
  kRemoved,      // gone, overwritten first when the mode asks for it
  kOtherNames,   // the file has other names: only this name was removed, nothing overwritten
  kNotInPlace,   // deleted, but compressed, sparse or encrypted: not overwritten in place
  kThroughLink,  // reached through a link: nothing was written or removed
  kAborted,      // the abort key stopped the overwrite; the file stays
  kInUse,        // held open by another program (a sharing or lock violation); the file stays
  kFailed,
};

// True when the name is gone.
bool NameRemoved(FileRemoval removal);

// One file opened once to be overwritten and deleted: the checks (where it leads, its other
// names, how it stores its data), the overwrite, a new name and the delete all go through the
// one handle. Attributes cleared for the work, and the name, are given back unless the file ends
// up deleted.
class WipeTarget {
 public:
  enum class Check { kReady, kThroughLink, kOtherNames, kNotInPlace, kFailed };

  explicit WipeTarget(System& system) : system_(system) {}
  ~WipeTarget();
  WipeTarget(const WipeTarget&) = delete;
  WipeTarget& operator=(const WipeTarget&) = delete;

  // Opens and checks the file; `expectedFinal` as LinkStateOf takes it. kReady leaves its
  // attributes cleared and its main stream open for overwriting. *error is set on kFailed.
  Check Open(const std::string& path, const std::string& expectedFinal, int* error);
  uint64_t Length() const { return length_; }
  // The main stream, from offset 0 (kReady only).
  FileHandle& Contents() { return *contents_; }
  // One pass of zeros over every named stream.
  int OverwriteStreams(const std::vector<char>& zeros);
  // Deletes the file under a new random name of the same length (after the passes), or, for
  // kOtherNames and kNotInPlace, deletes the name as it is.
  int Remove();
  // Leaves the file's attributes cleared after its overwrite, as the single zero pass does.
  void KeepAttributesCleared() { attributesCleared_ = false; }

 private:
  void GiveBack();

  System& system_;
  std::string name_;
  std::unique_ptr<RemovalHandle> handle_;
  std::unique_ptr<FileHandle> contents_;
  uint32_t attributes_ = 0;
  bool attributesCleared_ = false;
  bool overwrite_ = false;
  bool removed_ = false;
  uint64_t length_ = 0;
};

// Removes one file in the given mode and tells what that came to. `attributes` are the file's
// own (a listing gives them); `expectedFinal` as LinkStateOf takes it.
FileRemoval RemoveFileByMode(Program& program, const std::string& path, uint32_t attributes,
                             int mode, const std::string& expectedFinal = std::string());

// Removes one file in the given mode, its attributes looked up.
FileRemoval RemoveFile(Program& program, const std::string& path, int mode);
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
