// The deletion modes, the folder-tree deletion and the single zero pass.
#include "protect/deletion.h"

#include <memory>

#include "app/file_search.h"
#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"

namespace nimbra {
namespace {

constexpr uint32_t kPlainAttributes = kAttrNormal;

bool AbortKeyDown(Program& program) {
  return IsAbortKeyDown(program.system, program.hotKeys);
}

void ClearAbortPresses(Program& program) {
  ClearKeyPresses(program.system, program.hotKeys.AbortHotKey.key, true);
}

// When to look at the abort key while overwriting: before each full block (deletion) or after
// it (the single zero pass).
enum class AbortTest { kBeforeBlock, kAfterBlock };

enum class OverwriteResult { kDone, kFailed, kAborted };

// One pass of zero bytes from offset 0 over the whole file, keeping its length.
OverwriteResult OverwriteOnce(Program& program, const std::string& path, AbortTest when) {
  std::unique_ptr<FileHandle> file;
  if (program.system.OpenFile(path, FileMode::kOpenExisting, &file) != kOk) {
    return OverwriteResult::kFailed;
  }
  const uint64_t length = file->Size();
  ClearAbortPresses(program);
  if (file->Seek(0) != kOk) return OverwriteResult::kFailed;
  const std::vector<char> zeros(kOverwriteBlock, 0);
  for (uint64_t block = 0; block < length / kOverwriteBlock; ++block) {
    if (when == AbortTest::kBeforeBlock && AbortKeyDown(program)) return OverwriteResult::kAborted;
    if (file->Write(zeros.data(), zeros.size()) != kOk) return OverwriteResult::kFailed;
    if (when == AbortTest::kAfterBlock && AbortKeyDown(program)) return OverwriteResult::kAborted;
  }
  const size_t remainder = static_cast<size_t>(length % kOverwriteBlock);
  if (remainder != 0 && file->Write(zeros.data(), remainder) != kOk) {
    return OverwriteResult::kFailed;
  }
  return file->Flush() == kOk ? OverwriteResult::kDone : OverwriteResult::kFailed;
}

constexpr uint32_t kBlockingAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem;

}  // namespace

bool DeleteKnownFile(Program& program, const std::string& path, uint32_t attributes, int mode,
                     LinkState linkState) {
  System& system = program.system;
  switch (linkState) {
    case LinkState::kThroughLink:
      return false;
    case LinkState::kOwnLink:
      if (attributes & kBlockingAttributes) system.SetAttributes(path, kPlainAttributes);
      return system.DeleteFile(path) == kOk;
    case LinkState::kPlain:
      break;
  }
  if (attributes & kBlockingAttributes) system.SetAttributes(path, kPlainAttributes);
  switch (mode) {
    case Simple:
      return system.DeleteFile(path) == kOk;
    case Irrecoverable:
      if (OverwriteOnce(program, path, AbortTest::kBeforeBlock) != OverwriteResult::kDone) {
        return false;
      }
      return system.DeleteFile(path) == kOk;
    default:
      return system.RecycleFile(path) == kOk;
  }
}

namespace {

bool DeleteWithoutStatus(Program& program, const std::string& path, int mode) {
  uint32_t attributes = 0;
  if (program.system.GetAttributes(path, &attributes) != kOk) {
    // Unknown: clear whatever might block the delete and let the delete report.
    attributes = kBlockingAttributes;
  }
  return DeleteKnownFile(program, path, attributes, mode,
                         LinkStateOf(program.system, path, attributes));
}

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

// `folderFinal` is where `folder` really leads: every entry must lead there too, under its own
// name, or a link stands in the way.
void DeleteBelow(Program& program, const std::string& folder, const std::string& folderFinal,
                 int mode, bool collectFailed) {
  System& system = program.system;
  FolderDeletionState& state = program.folderDeletion;
  FileSearch search;
  for (std::string name = search.First(system, folder + "*"); !name.empty(); name = search.Next()) {
    if (name == "." || name == "..") continue;
    KeepAnswering(program.hotKeys);
    const std::string path = folder + name;
    const std::string expected = folderFinal + name;
    const uint32_t attributes = search.Current().attributes;
    if (attributes & kAttrDirectory) {
      switch (LinkStateOf(system, path, attributes, expected)) {
        case LinkState::kOwnLink:
          // A junction or symbolic link: remove the link itself, never what it points to.
          if (system.RemoveFolder(path) != kOk) RecordFailedFolder(state);
          continue;
        case LinkState::kThroughLink:
          // A link that cannot be removed by itself is left, and never entered.
          RecordLinkLeft(state);
          RecordFailedFolder(state);
          continue;
        case LinkState::kPlain:
          break;
      }
      if (AbortConfirmed(program)) {
        state.Outcome = 2;
        return;
      }
      DeleteBelow(program, path + "\\", expected + "\\", mode, collectFailed);
      if (state.Outcome == 2) return;
      if (system.RemoveFolder(path) != kOk) RecordFailedFolder(state);
      continue;
    }
    const LinkState linkState = LinkStateOf(system, path, attributes, expected);
    if (linkState == LinkState::kThroughLink) {
      // Never handed on as a failed path either: nobody may zero it afterwards.
      RecordLinkLeft(state);
      state.FailedFiles += 1;
      state.Outcome = 1;
      continue;
    }
    if (!DeleteKnownFile(program, path, attributes, mode, linkState)) {
      RecordFailedFile(state, path, collectFailed);
    }
  }
}

}  // namespace

bool DeleteFileByMode(Program& program, const std::string& path, int mode, bool showBusy) {
  Status& status = program.reporter.GetStatus();
  if (showBusy) status.SetStatus(StatusWorking);
  const bool deleted = DeleteWithoutStatus(program, path, mode);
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
  uint32_t attributes = 0;
  if (system.GetAttributes(top, &attributes) != kOk) attributes = 0;
  if (LinkStateOf(system, top, attributes) != LinkState::kPlain) {
    // A folder handed over as a link, or reached through one, is somebody else's: neither
    // entered nor removed.
    RecordFailedFolder(state);
    return;
  }
  DeleteBelow(program, normalised, WithTrailingSlash(RealPathOf(system, top)), mode, collectFailed);
  if (state.Outcome == 2 || topFolder == TopFolder::kKeep) return;
  uint32_t left = 0;
  if (system.GetAttributes(top, &left) == kOk && (left & kAttrDirectory) &&
      system.RemoveFolder(top) != kOk) {
    RecordFailedFolder(state);
  }
}

int OverwriteWithZeros(Program& program, const std::string& path) {
  System& system = program.system;
  uint32_t attributes = 0;
  if (system.GetAttributes(path, &attributes) != kOk || (attributes & kAttrDirectory) ||
      LinkStateOf(system, path, attributes) != LinkState::kPlain) {
    return 1;
  }
  system.SetAttributes(path, kPlainAttributes);
  switch (OverwriteOnce(program, path, AbortTest::kAfterBlock)) {
    case OverwriteResult::kDone:
      return 0;
    case OverwriteResult::kAborted:
      return 2;
    case OverwriteResult::kFailed:
      break;
  }
  return 1;
}

}  // namespace nimbra
