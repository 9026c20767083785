// Wiping the free space of a drive.
#include "protect/free_space_wipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/file_search.h"
#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/real_place.h"
#include "app/text.h"
#include "protect/crypto_primitives.h"

namespace nimbra {
namespace {

// Large blocks keep the write rate near the disk's own; a file system that cannot take the
// last large block still takes smaller ones, down to a sector.
constexpr size_t kFillBlock = 8 << 20;
constexpr size_t kSmallestFill = 512;
// FAT32 keeps files below 4 GiB; one file per GiB stays clear of every limit.
constexpr uint64_t kFillFileLimit = uint64_t{1} << 30;
// A record-sized file keeps its data inside its master-file-table record, overwriting what an
// earlier small file left there.
constexpr size_t kRecordFill = 700;
// More records than any volume of today has free; the loop ends when the volume refuses first.
constexpr uint64_t kMaxRecordFiles = 50000000;
// The abort combination is polled once in this many record files.
constexpr uint64_t kRecordsPerPoll = 256;
constexpr const char* kLockName = "wipe.lock";

// Fast bytes for the random passes (xoshiro256**), seeded from the system's generator: what
// overwrites free space needs no cryptographic strength, only no pattern a disk could compress.
class PatternSource {
 public:
  PatternSource() {
    if (!CryptoRandomBytes(state_, sizeof state_)) state_[0] = 0x9E3779B97F4A7C15ull;
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
  }
  void Fill(std::vector<char>* block) {
    for (size_t at = 0; at + 8 <= block->size(); at += 8) {
      const uint64_t value = Next();
      for (int byte = 0; byte < 8; ++byte) (*block)[at + byte] = static_cast<char>(value >> (8 * byte));
    }
  }

 private:
  static uint64_t Rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
  }
  uint64_t state_[4] = {0, 0, 0, 0};
};

enum class FillEnd { kFull, kAborted, kFileError };

// One run over the free space: every filling file stays open until the run ends, so that the
// volume stays full until the last one is flushed; closing them deletes them.
class FreeSpaceRun {
 public:
  FreeSpaceRun(Program& program, std::string root, std::string folder, int passes, WipeView* view)
      : program_(program),
        system_(program.system),
        root_(std::move(root)),
        folder_(std::move(folder)),
        passes_(passes),
        view_(view) {}

  // The free space at the start sets the bars' scale.
  void SetScale(uint64_t freeBytes) {
    scale_ = freeBytes == 0 ? 1 : freeBytes;
    Bar(0, Maximum, static_cast<int64_t>(scale_ / 10));
    Bar(1, Maximum, static_cast<int64_t>(passes_ * (scale_ / 10)));
  }

  FillEnd Pass(int pass, bool records, int* error) {
    pass_ = pass;
    written_ = 0;
    std::vector<char> block(kFillBlock, 0);
    if (pass > 1) pattern_.Fill(&block);
    FillEnd end = FillData(&block, error);
    for (auto& file : files_) {
      if (end != FillEnd::kFull) break;
      // The bytes must reach the disk before the close deletes the file.
      if (const int flushed = file->Flush()) {
        *error = flushed;
        end = FillEnd::kFileError;
      }
    }
    if (end == FillEnd::kFull && records) end = FillRecords(block, error);
    Close();
    return end;
  }

  uint64_t Written() const { return written_; }
  void Close() { files_.clear(); }
  void ShowFull() {
    Bar(0, Value, static_cast<int64_t>(scale_ / 10));
    Bar(1, Value, static_cast<int64_t>(passes_ * (scale_ / 10)));
    Label(0, "100%");
    Label(1, "100%");
  }
  void ShowEmpty() {
    for (int bar = 0; bar < 2; ++bar) {
      Bar(bar, Value, 0);
      Label(bar, "0%");
    }
  }

 private:
  static constexpr int Maximum = 0;
  static constexpr int Value = 1;

  void Bar(int bar, int what, int64_t value) {
    if (!view_) return;
    if (what == Maximum) {
      view_->SetBarMaximum(bar, value);
    } else {
      view_->SetBarValue(bar, value);
    }
  }
  void Label(int bar, const std::string& text) {
    if (view_) view_->SetPercentLabel(bar, text);
  }

  std::string NextName(const char* stem) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%08llu.tmp", stem, static_cast<unsigned long long>(++made_));
    return folder_ + name;
  }

  // A new filling file; kDiskFull when the volume takes no more.
  int NewFile(const char* stem, std::unique_ptr<FileHandle>* file) {
    for (;;) {
      const int made = system_.CreateVanishingFile(NextName(stem), file);
      // A name left by an earlier run is skipped.
      if (made != kFileExists && made != kAlreadyExists) return made;
    }
  }

  FillEnd FillData(std::vector<char>* block, int* error) {
    std::unique_ptr<FileHandle> file;
    uint64_t inFile = 0;
    size_t size = block->size();
    for (;;) {
      if (!file || inFile >= kFillFileLimit) {
        if (file) files_.push_back(std::move(file));
        inFile = 0;
        const int made = NewFile("fill", &file);
        if (made == kDiskFull || made == kHandleDiskFull) return FillEnd::kFull;
        if (made != kOk) {
          *error = made;
          return FillEnd::kFileError;
        }
      }
      const int wrote = file->Write(block->data(), size);
      if (wrote == kDiskFull || wrote == kHandleDiskFull) {
        if (size == kSmallestFill) break;
        size = std::max(kSmallestFill, size / 2);
        // A write that failed may have moved on part of the way: go on from where it stopped.
        continue;
      }
      if (wrote != kOk) {
        *error = wrote;
        files_.push_back(std::move(file));
        return FillEnd::kFileError;
      }
      inFile += size;
      written_ += size;
      ShowProgress();
      if (AbortWanted()) {
        files_.push_back(std::move(file));
        return FillEnd::kAborted;
      }
    }
    files_.push_back(std::move(file));
    return FillEnd::kFull;
  }

  FillEnd FillRecords(const std::vector<char>& block, int* error) {
    for (uint64_t count = 1; count <= kMaxRecordFiles; ++count) {
      std::unique_ptr<FileHandle> file;
      const int made = NewFile("rec", &file);
      if (made == kDiskFull || made == kHandleDiskFull) break;
      if (made != kOk) {
        *error = made;
        return FillEnd::kFileError;
      }
      // A record whose data no longer fits is still taken: its name overwrites the old one.
      if (file->Write(block.data(), kRecordFill) == kOk) file->Flush();
      files_.push_back(std::move(file));
      if (count % kRecordsPerPoll == 0 && AbortWanted()) return FillEnd::kAborted;
    }
    return FillEnd::kFull;
  }

  void ShowProgress() {
    const uint64_t inPass = std::min(written_, scale_);
    Bar(0, Value, static_cast<int64_t>(inPass / 10));
    Bar(1, Value, static_cast<int64_t>((pass_ - 1) * (scale_ / 10) + inPass / 10));
    Label(0, PercentText(100.0 * static_cast<double>(inPass) / static_cast<double>(scale_)));
    Label(1, PercentText(100.0 * (static_cast<double>(pass_ - 1) * static_cast<double>(scale_) +
                              static_cast<double>(inPass)) /
                     (static_cast<double>(passes_) * static_cast<double>(scale_))));
    if (view_) {
      view_->SetWrittenText(FillInserts(program_.strings.Text("WipeFree_Written"),
                                        {ByteCountText(written_), ByteCountText(scale_)}));
    }
  }

  bool AbortWanted() {
    if (!IsAbortKeyDown(system_, program_.hotKeys)) return false;
    Reporter& reporter = program_.reporter;
    const int answer =
        reporter.ShowMessage(FillInserts(program_.strings.Text("WipeFree_Abort"), {root_}),
                             kMbYesNo | kMbIconQuestion, {}, reporter.MainWindow());
    if (answer == kIdYes) return true;
    ClearKeyPresses(system_, program_.hotKeys.AbortHotKey.key, true);
    return false;
  }

  Program& program_;
  System& system_;
  std::string root_;
  std::string folder_;
  int passes_;
  WipeView* view_;
  PatternSource pattern_;
  std::vector<std::unique_ptr<FileHandle>> files_;
  uint64_t scale_ = 1;
  uint64_t written_ = 0;
  uint64_t made_ = 0;
  int pass_ = 1;
};

void Refuse(Program& program, const char* key, const std::string& root) {
  const std::string text = FillInserts(program.strings.Text(key), {root});
  program.reporter.AddLogLine(text);
  program.reporter.ShowMessage(text, kMbOk | kMbIconWarning, {}, program.reporter.MainWindow());
}

// The folder is the program's own only where it really is at the drive's root.
bool IsOwnFolder(System& system, const std::string& folder) {
  std::string real;
  if (system.FinalPath(folder, &real) != kOk) return false;
  return LowerCase(WithTrailingSlash(real)) == LowerCase(folder);
}

}  // namespace

std::string DriveRootOf(const std::string& text) {
  const std::string drive = Trim(text);
  if (drive.empty() || drive.size() > 3) return {};
  const char letter = drive[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return {};
  if (drive.size() >= 2 && drive[1] != ':') return {};
  if (drive.size() == 3 && drive[2] != '\\' && drive[2] != '/') return {};
  return std::string(1, static_cast<char>(letter & ~0x20)) + ":\\";
}

std::string ByteCountText(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  const char* const units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

FreeSpaceResult WipeFreeSpace(Program& program, const std::string& drive, int requestedPasses,
                              WipeView* view) {
  System& system = program.system;
  Reporter& reporter = program.reporter;
  const StringTable& strings = program.strings;
  const int passes = WipePasses(requestedPasses);
  const std::string root = DriveRootOf(drive);
  const std::string shown = root.empty() ? drive : root.substr(0, 2);
  // A network, removable or optical drive may be shared or slow to fill, and a RAM disk keeps
  // nothing once it is off.
  if (root.empty() || system.DriveTypeOf(root) != kDriveFixed) {
    Refuse(program, "WipeFree_NotLocal", shown);
    return FreeSpaceResult::kNotWiped;
  }
  if (program.wash.WashBusy || program.FreeSpaceWipeRunning) {
    Refuse(program, "WipeFree_Busy", shown);
    return FreeSpaceResult::kNotWiped;
  }
  if (reporter.ShowMessage(FillInserts(strings.Text("WipeFree_Ask"), {shown}),
                           kMbYesNo | kMbIconQuestion | kMbDefButton2, {},
                           kForegroundWindow) != kIdYes) {
    return FreeSpaceResult::kNotWiped;
  }

  const std::string folder = root + kFreeSpaceFolder + "\\";
  const int created = system.CreateFolder(WithoutTrailingSlash(folder));
  if (created != kOk && created != kAlreadyExists) {
    reporter.ReportError(created);
    return FreeSpaceResult::kFailed;
  }
  if (!IsOwnFolder(system, folder)) {
    reporter.ReportError(kErrReachedThroughLink, folder);
    return FreeSpaceResult::kFailed;
  }
  // Held for the whole run: a wipe of another process finds the name taken.
  std::unique_ptr<FileHandle> lock;
  if (system.CreateVanishingFile(folder + kLockName, &lock) != kOk) {
    Refuse(program, "WipeFree_Busy", shown);
    return FreeSpaceResult::kNotWiped;
  }

  program.FreeSpaceWipeRunning = true;
  reporter.GetStatus().SetStatus(StatusWorking);
  ClearKeyPresses(system, program.hotKeys.AbortHotKey.key, true);
  const uint32_t start = system.TickCount();
  reporter.AddLogLine(FillInserts(strings.Text("WipeFree_Start"), {shown}) + "...");

  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
  system.DriveSpace(root, &freeBytes, &totalBytes);
  std::string fileSystem;
  system.DriveFileSystem(root, &fileSystem);
  // Only NTFS keeps the names and the data of small files in records of its own table.
  const bool records = LowerCase(fileSystem) == "ntfs";

  FreeSpaceRun run(program, root, folder, passes, view);
  run.SetScale(freeBytes);
  FillEnd end = FillEnd::kFull;
  int error = kOk;
  for (int pass = 1; pass <= passes && end == FillEnd::kFull; ++pass) {
    const uint32_t passStart = system.TickCount();
    end = run.Pass(pass, records, &error);
    if (end == FillEnd::kFull) {
      reporter.AddLogLine(FillInserts(strings.Text("WipeFree_Pass"),
                                      {std::to_string(pass), ByteCountText(run.Written()),
                                       SecondsText(system.TickCount() - passStart)}));
    }
  }
  lock.reset();
  system.RemoveFolder(WithoutTrailingSlash(folder));

  FreeSpaceResult result = FreeSpaceResult::kWiped;
  if (end == FillEnd::kFull) {
    run.ShowFull();
    reporter.AddLogLine(FillInserts(strings.Text("WipeFree_Successful"),
                                    {shown, SecondsText(system.TickCount() - start)}));
  } else {
    run.ShowEmpty();
    if (end == FillEnd::kAborted) {
      reporter.AddLogLine(FillInserts(strings.Text("WipeFree_Aborted"), {shown}));
      result = FreeSpaceResult::kAborted;
    } else {
      reporter.ReportError(error);
      result = FreeSpaceResult::kFailed;
    }
  }
  program.FreeSpaceWipeRunning = false;
  reporter.GetStatus().SetStatus(StatusReady);
  return result;
}

void RemoveLeftoverFillFolders(Program& program) {
  System& system = program.system;
  for (const std::string& root : system.LogicalDrives()) {
    if (system.DriveTypeOf(root) != kDriveFixed) continue;
    const std::string folder = root + kFreeSpaceFolder + "\\";
    if (!FolderExists(system, folder) || !IsOwnFolder(system, folder)) continue;
    std::vector<DirEntry> entries;
    if (system.ListFolder(folder, &entries) != kOk) continue;
    // Only the wipe's own files are there; a running wipe's lock refuses its deletion.
    for (const DirEntry& entry : entries) {
      if ((entry.attributes & kAttrDirectory) == 0) system.DeleteFile(folder + entry.name);
    }
    system.RemoveFolder(WithoutTrailingSlash(folder));
  }
}

}  // namespace nimbra
