// The deletion modes, the folder-tree deletion and the single zero pass.
#include "protect/deletion.h"

#include <algorithm>
#include <memory>

#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"
#include "protect/crypto_primitives.h"

namespace nimbra {
namespace {

constexpr uint32_t kPlainAttributes = kAttrNormal;
constexpr uint32_t kBlockingAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem;
// Zeros written to such a file may land in fresh clusters and leave the old ones as they were.
constexpr uint32_t kAttrSparse = 0x200;
constexpr uint32_t kAttrCompressed = 0x800;
constexpr uint32_t kAttrEncrypted = 0x4000;
constexpr uint32_t kNotInPlaceAttributes = kAttrSparse | kAttrCompressed | kAttrEncrypted;
// What a file's attributes are given back as: the bits that can be set.
constexpr uint32_t kRestorableAttributes =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive | kAttrTemporary | 0x1000 | 0x2000;

bool AbortKeyDown(Program& program) { return IsAbortKeyDown(program.system, program.hotKeys); }

void ClearAbortPresses(Program& program) {
  ClearKeyPresses(program.system, program.hotKeys.AbortHotKey.key, true);
}

// When to look at the abort key while overwriting: before each full block (deletion) or after
// it (the single zero pass).
enum class AbortTest { kBeforeBlock, kAfterBlock };

enum class OverwriteResult { kDone, kFailed, kInUse, kAborted };

// Another program holds the file open without sharing what we asked for, or has locked a part
// of it: the file is in use, which is not a failure of ours to fix.
bool IsInUse(int code) { return code == kSharingViolation || code == kLockViolation; }

FileRemoval FailureOf(int code) { return IsInUse(code) ? FileRemoval::kInUse : FileRemoval::kFailed; }

OverwriteResult WriteFailureOf(int code) {
  return IsInUse(code) ? OverwriteResult::kInUse : OverwriteResult::kFailed;
}

// One pass of zero bytes from offset 0 over the whole main stream, keeping its length.
OverwriteResult OverwriteOnce(Program& program, WipeTarget& target, AbortTest when) {
  FileHandle& file = target.Contents();
  const uint64_t length = target.Length();
  ClearAbortPresses(program);
  if (file.Seek(0) != kOk) return OverwriteResult::kFailed;
  const std::vector<char> zeros(kOverwriteBlock, 0);
  for (uint64_t block = 0; block < length / kOverwriteBlock; ++block) {
    if (when == AbortTest::kBeforeBlock && AbortKeyDown(program)) return OverwriteResult::kAborted;
    if (const int written = file.Write(zeros.data(), zeros.size())) return WriteFailureOf(written);
    if (when == AbortTest::kAfterBlock && AbortKeyDown(program)) return OverwriteResult::kAborted;
  }
  const size_t remainder = static_cast<size_t>(length % kOverwriteBlock);
  if (remainder != 0) {
    if (const int written = file.Write(zeros.data(), remainder)) return WriteFailureOf(written);
  }
  if (const int flushed = file.Flush()) return WriteFailureOf(flushed);
  if (const int streams = target.OverwriteStreams(zeros)) return WriteFailureOf(streams);
  return OverwriteResult::kDone;
}

// A name as long as `name` from letters and digits; empty when no random bytes came.
std::string RandomNameLike(const std::string& name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string random(name.size(), 'x');
  if (!CryptoRandomBytes(&random[0], random.size())) return std::string();
  for (char& c : random) c = kLetters[static_cast<unsigned char>(c) % (sizeof kLetters - 1)];
  return random;
}

// Removes a name through its own handle: the attributes that would stop the delete are cleared
// first and given back when the delete fails.
int DeleteOpened(RemovalHandle& opened, uint32_t attributes) {
  const bool clear = (attributes & kBlockingAttributes) != 0;
  if (clear) opened.SetAttributes(kPlainAttributes);
  const int deleted = opened.Delete();
  if (deleted != kOk && clear) opened.SetAttributes(attributes & kRestorableAttributes);
  return deleted;
}

}  // namespace

bool NameRemoved(FileRemoval removal) {
  return removal == FileRemoval::kRemoved || removal == FileRemoval::kOtherNames ||
         removal == FileRemoval::kNotInPlace;
}

// --- One file, opened once.

WipeTarget::~WipeTarget() { GiveBack(); }

WipeTarget::Check WipeTarget::Open(const std::string& path, const std::string& expectedFinal,
                                   int* error) {
  *error = system_.OpenForRemoval(path, false, &handle_);
  if (*error != kOk) return Check::kFailed;
  uint32_t links = 1;
  *error = handle_->Facts(&attributes_, &links);
  if (*error != kOk) return Check::kFailed;
  if (attributes_ & kAttrDirectory) {
    *error = kAccessDenied;
    return Check::kFailed;
  }
  // A link to a file is never written through; Wine's links to files are opened as their targets,
  // which only the final path tells.
  if (LinkStateOfOpened(system_, *handle_, path, attributes_, expectedFinal) != LinkState::kPlain ||
      (attributes_ & kAttrReparsePoint)) {
    return Check::kThroughLink;
  }
  name_ = FileNameOf(path);
  // Zeros through this name would land in data that the other names still use.
  if (links > 1) return Check::kOtherNames;
  if (attributes_ & kNotInPlaceAttributes) return Check::kNotInPlace;
  *error = handle_->SetAttributes(kPlainAttributes);
  if (*error != kOk) return Check::kFailed;
  attributesCleared_ = true;
  *error = handle_->OpenStream(std::string(), &contents_);
  if (*error == kOk) *error = contents_->Size(&length_);
  if (*error != kOk) return Check::kFailed;
  overwrite_ = true;
  return Check::kReady;
}

int WipeTarget::OverwriteStreams(const std::vector<char>& zeros) {
  std::vector<std::string> streams;
  if (const int listed = handle_->ListStreams(&streams)) return listed;
  for (const std::string& name : streams) {
    std::unique_ptr<FileHandle> stream;
    uint64_t length = 0;
    if (const int opened = handle_->OpenStream(name, &stream)) return opened;
    if (const int sized = stream->Size(&length)) return sized;
    for (uint64_t done = 0; done < length;) {
      const size_t count = static_cast<size_t>(std::min<uint64_t>(zeros.size(), length - done));
      if (const int written = stream->Write(zeros.data(), count)) return written;
      done += count;
    }
    if (const int flushed = stream->Flush()) return flushed;
  }
  return kOk;
}

int WipeTarget::Remove() {
  contents_.reset();  // the delete waits for no handle of ours but the one it goes through
  bool renamed = false;
  if (overwrite_) {
    // The old name would stay readable in the folder's records.
    for (int attempt = 0; attempt < 3 && !renamed; ++attempt) {
      const std::string random = RandomNameLike(name_);
      renamed = !random.empty() && handle_->Rename(random) == kOk;
    }
  }
  const int deleted = attributesCleared_ ? handle_->Delete() : DeleteOpened(*handle_, attributes_);
  if (deleted == kOk) {
    removed_ = true;
  } else if (renamed) {
    handle_->Rename(name_);
  }
  return deleted;
}

void WipeTarget::GiveBack() {
  contents_.reset();
  if (removed_ || !attributesCleared_ || !handle_) return;
  handle_->SetAttributes(attributes_ & kRestorableAttributes);
  attributesCleared_ = false;
}

// --- The deletion modes.

namespace {

FileRemoval RemoveByOverwrite(Program& program, const std::string& path,
                              const std::string& expectedFinal) {
  WipeTarget target(program.system);
  int error = kOk;
  switch (target.Open(path, expectedFinal, &error)) {
    case WipeTarget::Check::kThroughLink:
      return FileRemoval::kThroughLink;
    case WipeTarget::Check::kFailed:
      return FailureOf(error);
    case WipeTarget::Check::kOtherNames:
      error = target.Remove();
      return error == kOk ? FileRemoval::kOtherNames : FailureOf(error);
    case WipeTarget::Check::kNotInPlace:
      error = target.Remove();
      return error == kOk ? FileRemoval::kNotInPlace : FailureOf(error);
    case WipeTarget::Check::kReady:
      break;
  }
  switch (OverwriteOnce(program, target, AbortTest::kBeforeBlock)) {
    case OverwriteResult::kDone:
      error = target.Remove();
      return error == kOk ? FileRemoval::kRemoved : FailureOf(error);
    case OverwriteResult::kAborted:
      return FileRemoval::kAborted;
    case OverwriteResult::kInUse:
      return FileRemoval::kInUse;
    case OverwriteResult::kFailed:
      break;
  }
  return FileRemoval::kFailed;
}

// A plain delete of the name, through the handle its check was made on.
FileRemoval RemoveName(System& system, const std::string& path, uint32_t attributes,
                       const std::string& expectedFinal) {
  std::unique_ptr<RemovalHandle> opened;
  if (const int error = system.OpenForRemoval(path, false, &opened)) return FailureOf(error);
  if (LinkStateOfOpened(system, *opened, path, attributes, expectedFinal) ==
      LinkState::kThroughLink) {
    return FileRemoval::kThroughLink;
  }
  const int deleted = DeleteOpened(*opened, attributes);
  return deleted == kOk ? FileRemoval::kRemoved : FailureOf(deleted);
}

}  // namespace

FileRemoval RemoveFileByMode(Program& program, const std::string& path, uint32_t attributes,
                             int mode, const std::string& expectedFinal) {
  System& system = program.system;
  switch (mode) {
    case Simple:
      return RemoveName(system, path, attributes, expectedFinal);
    case Irrecoverable:
      // A link itself has no data of its own to overwrite: it goes by itself.
      if (attributes & kAttrReparsePoint) {
        return RemoveName(system, path, attributes, expectedFinal);
      }
      return RemoveByOverwrite(program, path, expectedFinal);
    default:
      break;
  }
  switch (LinkStateOf(system, path, attributes, expectedFinal)) {
    case LinkState::kThroughLink:
      return FileRemoval::kThroughLink;
    case LinkState::kOwnLink:
      return RemoveName(system, path, attributes, expectedFinal);
    case LinkState::kPlain:
      break;
  }
  if (attributes & kBlockingAttributes) system.SetAttributes(path, kPlainAttributes);
  const int recycled = system.RecycleFile(path);
  return recycled == kOk ? FileRemoval::kRemoved : FailureOf(recycled);
}

bool DeleteKnownFile(Program& program, const std::string& path, uint32_t attributes, int mode,
                     LinkState linkState) {
  if (linkState == LinkState::kThroughLink) return false;
  return NameRemoved(RemoveFileByMode(program, path, attributes, mode));
}

namespace {

void RecordFailedFile(FolderDeletionState& state, const std::string& path, bool collectFailed) {
  state.FailedFiles += 1;
  state.Outcome = 1;
  if (collectFailed) state.FailedPaths.push_back(path);
}

void RecordLinkLeft(FolderDeletionState& state) { state.LinksLeft += 1; }

void RecordFailedFolder(FolderDeletionState& state) {
  state.FailedFolders += 1;
  state.Outcome = 1;
}

void RecordFile(FolderDeletionState& state, const std::string& path, FileRemoval removal,
                bool collectFailed) {
  switch (removal) {
    case FileRemoval::kRemoved:
      return;
    case FileRemoval::kOtherNames:
      state.OtherNamesRemoved.push_back(path);
      return;
    case FileRemoval::kNotInPlace:
      state.NotOverwritten.push_back(path);
      return;
    case FileRemoval::kThroughLink:
      // Never handed on as a failed path either: nobody may zero it afterwards.
      RecordLinkLeft(state);
      state.FailedFiles += 1;
      state.Outcome = 1;
      return;
    case FileRemoval::kInUse:
      state.FilesInUse += 1;
      RecordFailedFile(state, path, collectFailed);
      return;
    case FileRemoval::kAborted:
    case FileRemoval::kFailed:
      RecordFailedFile(state, path, collectFailed);
      return;
  }
}

// True when the user confirmed the abort question.
bool AbortConfirmed(Program& program) {
  FolderDeletionState& state = program.folderDeletion;
  if (!AbortKeyDown(program)) return false;
  const int answer = program.reporter.ShowMessage(state.AbortQuestion, kMbYesNo | kMbIconQuestion,
                                                  {}, state.OwnerWindow);
  if (answer == kIdYes) return true;
  ClearAbortPresses(program);
  return false;
}

void DeleteBelow(Program& program, RemovalHandle& opened, const std::string& folder,
                 const std::string& folderFinal, int mode, bool collectFailed);

// A subfolder is opened once: checked, emptied while the handle holds it, and removed through it.
void DeleteSubfolder(Program& program, const std::string& path, const std::string& expected,
                     uint32_t attributes, int mode, bool collectFailed) {
  System& system = program.system;
  FolderDeletionState& state = program.folderDeletion;
  std::unique_ptr<RemovalHandle> opened;
  if (system.OpenForRemoval(path, true, &opened) != kOk) {
    RecordFailedFolder(state);
    return;
  }
  switch (LinkStateOfOpened(system, *opened, path, attributes, expected)) {
    case LinkState::kOwnLink:
      // A junction or symbolic link: remove the link itself, never what it points to.
      if (opened->Delete() != kOk) RecordFailedFolder(state);
      return;
    case LinkState::kThroughLink:
      // A link that cannot be removed by itself is left, and never entered.
      RecordLinkLeft(state);
      RecordFailedFolder(state);
      return;
    case LinkState::kPlain:
      break;
  }
  if (AbortConfirmed(program)) {
    state.Outcome = 2;
    return;
  }
  const int keptBefore = state.FilesKeptRecent;
  DeleteBelow(program, *opened, path + "\\", expected + "\\", mode, collectFailed);
  if (state.Outcome == 2) return;
  // A folder still holding what was meant to stay is no failure.
  if (state.FilesKeptRecent != keptBefore) return;
  if (opened->Delete() != kOk) RecordFailedFolder(state);
}

// `folderFinal` is where `folder`, open as `opened`, really leads: every entry must lead there
// too, under its own name, or a link stands in the way.
void DeleteBelow(Program& program, RemovalHandle& opened, const std::string& folder,
                 const std::string& folderFinal, int mode, bool collectFailed) {
  FolderDeletionState& state = program.folderDeletion;
  std::vector<DirEntry> entries;
  opened.List(&entries);  // an unlisted folder stays, and its delete says so
  for (const DirEntry& entry : entries) {
    const std::string& name = entry.name;
    if (name == "." || name == "..") continue;
    KeepAnswering(program.hotKeys);
    const std::string path = folder + name;
    const std::string expected = folderFinal + name;
    const uint32_t attributes = entry.attributes;
    if (attributes & kAttrDirectory) {
      DeleteSubfolder(program, path, expected, attributes, mode, collectFailed);
      if (state.Outcome == 2) return;
      continue;
    }
    if (state.KeepWrittenSince != 0 && entry.writeTime >= state.KeepWrittenSince) {
      state.FilesKeptRecent += 1;
      continue;
    }
    RecordFile(state, path, RemoveFileByMode(program, path, attributes, mode, expected),
               collectFailed);
  }
}

}  // namespace

FileRemoval RemoveFile(Program& program, const std::string& path, int mode) {
  uint32_t attributes = 0;
  if (program.system.GetAttributes(path, &attributes) != kOk) {
    // Unknown: clear whatever might block the delete and let the delete report.
    attributes = kBlockingAttributes;
  }
  return RemoveFileByMode(program, path, attributes, mode);
}

bool DeleteFileByMode(Program& program, const std::string& path, int mode, bool showBusy) {
  Status& status = program.reporter.GetStatus();
  if (showBusy) status.SetStatus(StatusWorking);
  const bool deleted = NameRemoved(RemoveFile(program, path, mode));
  if (showBusy) status.RestoreStatus();
  return deleted;
}

void BeginFolderDeletion(Program& program, const std::string& abortQuestion, intptr_t ownerWindow) {
  FolderDeletionState& state = program.folderDeletion;
  state = FolderDeletionState{};
  state.AbortQuestion = abortQuestion;
  state.OwnerWindow = ownerWindow;
}

void DeleteFolderTree(Program& program, const std::string& folder, int mode, bool collectFailed,
                      TopFolder topFolder) {
  System& system = program.system;
  FolderDeletionState& state = program.folderDeletion;
  const std::string normalised = WithTrailingSlash(folder);
  const std::string top = WithoutTrailingSlash(normalised);
  std::unique_ptr<RemovalHandle> opened;
  const int found = system.OpenForRemoval(top, true, &opened);
  if (found == kFileNotFound || found == kPathNotFound) return;  // nothing to delete
  uint32_t attributes = 0;
  uint32_t links = 1;
  std::string reached;
  if (found != kOk || opened->Facts(&attributes, &links) != kOk ||
      LinkStateOfOpened(system, *opened, top, attributes) != LinkState::kPlain ||
      opened->FinalPath(&reached) != kOk) {
    // A folder handed over as a link, or reached through one, is somebody else's: neither
    // entered nor removed.
    RecordFailedFolder(state);
    return;
  }
  if (!(attributes & kAttrDirectory)) return;
  const int keptBefore = state.FilesKeptRecent;
  DeleteBelow(program, *opened, normalised, WithTrailingSlash(reached), mode, collectFailed);
  if (state.Outcome == 2 || topFolder == TopFolder::kKeep) return;
  if (state.FilesKeptRecent != keptBefore) return;
  if (opened->Delete() != kOk) RecordFailedFolder(state);
}

int OverwriteWithZeros(Program& program, const std::string& path) {
  WipeTarget target(program.system);
  int error = kOk;
  // A link, a file with other names or one whose zeros could miss its data is not zeroed.
  if (target.Open(path, std::string(), &error) != WipeTarget::Check::kReady) return 1;
  switch (OverwriteOnce(program, target, AbortTest::kAfterBlock)) {
    case OverwriteResult::kDone:
      target.KeepAttributesCleared();
      return 0;
    case OverwriteResult::kAborted:
      return 2;
    case OverwriteResult::kInUse:
    case OverwriteResult::kFailed:
      break;
  }
  return 1;
}

}  // namespace nimbra
