// The dry-run system: an overlay of removed, added and rewritten entries over the system
// underneath, and the record of every change that was asked for.
#include "app/preview_system.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/paths.h"
#include "app/text.h"

namespace nimbra {
namespace {

// Answers file and registry calls as if the requested changes had been made, while passing none of
// those changes on to real_. A changing call tests the merged view for errors, then records the
// change and updates the overlay's maps and sets; a reading call consults these first and falls
// back to real_. They share lower-cased keys, so an entry's attributes, contents and removal mark
// are found under one key. Removal marks stay when an entry is made again, so lookups must ask for
// additions before removals. Contents written through a handle reach the overlay when the handle
// is destroyed.
constexpr int kNotADirectory = 267;  // ERROR_DIRECTORY
// Bits outside this mask, such as the directory and reparse point bits, keep their old state in
// SetAttributes whatever the caller passes.
constexpr uint32_t kSettableAttributes =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive | kAttrTemporary | 0x1000 | 0x2000;
// Listings kept for what is removed from them: a folder deletion keeps about one per level of
// the tree it walks, since a removed folder's listing goes with it.
constexpr size_t kKeptListings = 64;

// "C:/Temp/" and "c:\temp" share the key "c:\temp". A drive root becomes "c:", without a
// separator, which is how RemoveFolder and RecycleFile recognise it.
std::string PathKey(const std::string& path) { return LowerCase(WithoutTrailingSlash(path)); }

// The closing separator keeps "c:\ab" from counting as something below "c:\a".
std::string Below(const std::string& key) { return key + "\\"; }

// The two overloads let HasBelow read a key from a set, whose elements are keys, and from a map,
// whose elements are pairs.
const std::string& KeyText(const std::string& key) { return key; }
template <typename Value>
const std::string& KeyText(const std::pair<const std::string, Value>& entry) {
  return entry.first;
}

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

uint32_t Reported(uint32_t attributes) { return attributes != 0 ? attributes : kAttrNormal; }

// True when a key of the set or map lies below the folder's key.
template <typename Keys>
bool HasBelow(const Keys& keys, const std::string& key) {
  const std::string prefix = Below(key);
  // Keys with the same prefix stand together in sorted order, so the first key not below the
  // prefix settles the question.
  const auto it = keys.lower_bound(prefix);
  return it != keys.end() && KeyText(*it).compare(0, prefix.size(), prefix) == 0;
}

template <typename Keys>
void EraseTree(Keys* keys, const std::string& key) {
  if (keys->empty()) return;
  keys->erase(key);
  // The folder's own key is erased apart from the rest because others can sort in between:
  // "c:\a-b" comes after "c:\a" but before "c:\a\x". Starting at the prefix skips them.
  const std::string prefix = Below(key);
  auto it = keys->lower_bound(prefix);
  while (it != keys->end() && it->first.compare(0, prefix.size(), prefix) == 0) {
    it = keys->erase(it);
  }
}

bool AllZero(const void* buffer, size_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  // A count of zero gives true, so an empty write does not force the contents to be loaded.
  return std::all_of(bytes, bytes + count, [](char c) { return c == 0; });
}

}  // namespace

// A file opened through the overlay: reads see the overlay's contents, writes land in them and
// are recorded when the file is closed.
class PreviewSystem::OverlayFile : public FileHandle {
 public:
  // The state found at opening travels with the handle, since the record made at closing describes
  // the file as it was before the writes.
  OverlayFile(PreviewSystem& owner, std::string path, Contents contents, FileMode mode,
              bool created, Found before)
      : owner_(owner),
        path_(std::move(path)),
        contents_(std::move(contents)),
        mode_(mode),
        created_(created),
        before_(before) {}
  ~OverlayFile() override {
    if (mode_ == FileMode::kRead) return;
    // The file was wiped when its contents never had to be loaded and the zeroes written from the
    // start reach its end: 4096, 4096 and 1808 zero bytes over a 10000-byte file give zeroes =
    // size = 10000.
    const bool zeroPass = !contents_.materialised && contents_.zeroes >= contents_.size;
    owner_.CommitWrite(path_, std::move(contents_), zeroPass, wrote_ || created_, before_);
  }

  int Read(void* buffer, size_t count, size_t* got) override {
    if (mode_ != FileMode::kRead && mode_ != FileMode::kOpenExisting) return kAccessDenied;
    Materialise();
    const uint64_t left =
        position_ < contents_.bytes.size() ? contents_.bytes.size() - position_ : 0;
    *got = static_cast<size_t>(std::min<uint64_t>(left, count));
    if (*got > 0) std::memcpy(buffer, contents_.bytes.data() + position_, *got);
    position_ += *got;
    return kOk;
  }
  int Write(const void* buffer, size_t count) override {
    if (mode_ == FileMode::kRead) return kAccessDenied;
    if (mode_ == FileMode::kAppend) position_ = contents_.size;
    wrote_ = true;
    const uint64_t end = position_ + count;
    if (!contents_.materialised && position_ <= contents_.zeroes && AllZero(buffer, count)) {
      // A zero pass: its length is all there is to remember.
      contents_.zeroes = std::max(contents_.zeroes, end);
      contents_.size = std::max(contents_.size, end);
    } else {
      Materialise();
      if (contents_.bytes.size() < end) contents_.bytes.resize(static_cast<size_t>(end));
      std::memcpy(contents_.bytes.data() + position_, buffer, count);
      contents_.size = contents_.bytes.size();
    }
    position_ = end;
    return kOk;
  }
  int Seek(uint64_t position) override {
    position_ = position;
    return kOk;
  }
  uint64_t Position() override { return position_; }
  int Size(uint64_t* size) override {
    *size = contents_.size;
    return kOk;
  }
  int SetEnd() override {
    if (mode_ == FileMode::kRead) return kAccessDenied;
    Materialise();
    contents_.bytes.resize(static_cast<size_t>(position_));
    contents_.size = position_;
    wrote_ = true;
    return kOk;
  }
  int Flush() override { return kOk; }

 private:
  // Turns the short form, a size and a run of leading zeroes, into real bytes. If 4 zeroes were
  // written over a 10-byte file and "ab" follows, the old 10 bytes are loaded, bytes 0 to 3
  // cleared here, and Write then replaces bytes 4 and 5; bytes 6 to 9 stay as they were
  // underneath.
  void Materialise() {
    if (contents_.materialised) return;
    std::string bytes = created_ ? std::string() : owner_.ReadUnderneath(path_);
    // Brings the bytes to the noted size, whether the zeroes ran past the old end or less could be
    // read.
    bytes.resize(static_cast<size_t>(contents_.size));
    std::fill_n(bytes.begin(), static_cast<size_t>(std::min(contents_.zeroes, contents_.size)),
                '\0');
    contents_.bytes = std::move(bytes);
    contents_.materialised = true;
  }

  // The destructor calls the owner, so a handle must be destroyed before the PreviewSystem that
  // made it.
  PreviewSystem& owner_;
  std::string path_;
  Contents contents_;
  FileMode mode_;
  bool created_;
  Found before_;
  uint64_t position_ = 0;
  bool wrote_ = false;
};

PreviewSystem::PreviewSystem(System& real) : real_(real) {}
PreviewSystem::~PreviewSystem() = default;

RecordedChange& PreviewSystem::Record(ChangeKind kind, const std::string& path) {
  RecordedChange change;
  change.kind = kind;
  change.path = path;
  if (ownerSource_) change.owner = ownerSource_();
  changes_.push_back(std::move(change));
  // The reference points into changes_, so callers fill in the details at once, before another
  // change is recorded.
  return changes_.back();
}

void PreviewSystem::RecordRowDeletions(const std::string& database, const std::string& table,
                                       uint64_t rows, std::vector<std::string> statements) {
  RecordedChange& change = Record(ChangeKind::kDeleteRows, database);
  change.valueName = table;
  change.rowCount = rows;
  change.rowStatements = std::move(statements);
}

// --- Files and folders.

int PreviewSystem::GoneCode(const std::string& key) const {
  if (gone_.empty()) return kOk;
  if (gone_.count(key)) return kFileNotFound;
  // Removing a folder marks its own key alone, so its contents are recognised by their ancestors:
  // "c:\a\b" tests "c:" and "c:\a". The codes differ as on Windows: the entry itself missing is
  // kFileNotFound, a folder above it kPathNotFound.
  for (size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1)) {
    if (gone_.count(std::string_view(key).substr(0, at))) return kPathNotFound;
  }
  return kOk;
}

int PreviewSystem::GetAttributes(const std::string& path, uint32_t* attributes) {
  const std::string key = PathKey(path);
  // Additions come before removal marks, since an entry made again is in both.
  const auto added = added_.find(key);
  if (added == added_.end()) {
    if (const int gone = GoneCode(key)) return gone;
    const int result = real_.GetAttributes(path, attributes);
    if (result != kOk) return result;
  } else {
    *attributes = added->second.attributes;
  }
  // Changed attributes win over those of an added entry as well as those underneath.
  const auto changed = attributes_.find(key);
  if (changed != attributes_.end()) *attributes = changed->second;
  return kOk;
}

bool PreviewSystem::Exists(const std::string& path, uint32_t* attributes) {
  return GetAttributes(path, attributes) == kOk;
}

const DirEntry* PreviewSystem::ListedEntry(const std::string& key) const {
  // Works on keys, so both the folder and the name are lower-case, as RememberListing stored them.
  const auto listing = listings_.find(ParentFolder(key));
  if (listing == listings_.end()) return nullptr;
  const auto entry = listing->second.find(FileNameOf(key));
  return entry == listing->second.end() ? nullptr : &entry->second;
}

PreviewSystem::Found PreviewSystem::Find(const std::string& path) {
  Found found;
  const std::string key = PathKey(path);
  const auto written = contents_.find(key);
  const DirEntry* listed = nullptr;
  if (!added_.count(key)) {
    found.error = GoneCode(key);
    if (found.error != kOk) return found;
    listed = ListedEntry(key);
  }
  if (listed != nullptr) {
    // An entry of a listing just taken: it says all, without asking the system again.
    const auto changed = attributes_.find(key);
    found.attributes = changed != attributes_.end() ? changed->second : listed->attributes;
    if (found.attributes & kAttrDirectory) return found;
    found.size = written != contents_.end() ? written->second.size : listed->size;
    found.writeTime = listed->writeTime;
    return found;
  }
  found.error = GetAttributes(path, &found.attributes);
  if (found.error != kOk) return found;
  found.added = added_.count(key) > 0;
  if (written != contents_.end()) {
    found.size = written->second.size;
    return found;
  }
  if (found.added || (found.attributes & kAttrDirectory)) return found;
  uint64_t created = 0;
  uint64_t accessed = 0;
  real_.GetFileTimes(path, &created, &accessed, &found.writeTime);
  std::unique_ptr<FileHandle> file;
  if (real_.OpenFile(path, FileMode::kRead, &file) != kOk || file->Size(&found.size) != kOk) {
    found.size = 0;
  }
  return found;
}

int PreviewSystem::LockCode(const std::string& path) {
  // Opens for reading just to see whether another process holds the file. Other failures count as
  // not locked, and the handle closes on return. Callers skip this for added files, which have
  // nothing to open at that path.
  std::unique_ptr<FileHandle> file;
  return real_.OpenFile(path, FileMode::kRead, &file) == kSharingViolation ? kSharingViolation
                                                                           : kOk;
}

void PreviewSystem::Remove(const std::string& key) {
  EraseTree(&added_, key);
  EraseTree(&attributes_, key);
  EraseTree(&contents_, key);
  EraseTree(&listings_, key);
  // One mark hides the whole tree, through the ancestor test in GoneCode. The overlay's entries
  // for that tree must go as well, because added entries are found before any mark is read.
  gone_.insert(key);
}

void PreviewSystem::RememberListing(const std::string& folderKey,
                                    const std::vector<DirEntry>& entries) {
  // Dropping all listings at the limit costs speed, not correctness: Find and HoldsNothing ask
  // again when a listing is missing.
  if (listings_.size() >= kKeptListings) listings_.clear();
  std::map<std::string, DirEntry>& kept = listings_[folderKey];
  kept.clear();
  for (const DirEntry& entry : entries) {
    if (!IsDots(entry.name)) kept.emplace(LowerCase(entry.name), entry);
  }
}

bool PreviewSystem::HoldsNothing(const std::string& path) {
  const std::string key = PathKey(path);
  const auto kept = listings_.find(key);
  // A kept listing lacks what the overlay added, so a folder with additions is listed afresh
  // below.
  if (kept != listings_.end() && !added_.count(key) && !HasBelow(added_, key)) {
    // A folder walked by a deletion: everything its latest listing showed is removed.
    const std::string prefix = Below(key);
    // If the listing showed "a.txt" and "sub", the folder "c:\t" is empty once both "c:\t\a.txt"
    // and "c:\t\sub" are marked as gone.
    return std::all_of(kept->second.begin(), kept->second.end(),
                       [&](const auto& entry) { return gone_.count(prefix + entry.first) > 0; });
  }
  std::vector<DirEntry> entries;
  ListFolder(path, &entries);
  return std::all_of(entries.begin(), entries.end(),
                     [](const DirEntry& entry) { return IsDots(entry.name); });
}

int PreviewSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  uint32_t old = 0;
  if (const int result = GetAttributes(path, &old)) return result;
  // kAttrNormal stands for "no bits set", so it is turned back into 0 before bits are combined;
  // Reported does the reverse.
  const uint32_t stored = old == kAttrNormal ? 0 : old;
  // A hidden folder given kAttrReadOnly ends up as directory plus read-only: the directory bit
  // comes from the old value, the rest from the request.
  const uint32_t now = (stored & ~kSettableAttributes) | (attributes & kSettableAttributes);
  if (Reported(now) == old) return kOk;  // nothing changes
  attributes_[PathKey(path)] = Reported(now);
  Record(ChangeKind::kSetAttributes, path).attributes = attributes;
  return kOk;
}

int PreviewSystem::ListFolder(const std::string& folder, std::vector<DirEntry>* entries) {
  entries->clear();
  const std::string key = PathKey(folder);
  const auto added = added_.find(key);
  if (added != added_.end()) {
    if (!added->second.folder) return kNotADirectory;
    // An added folder has nothing underneath to list, so it starts with the two dot entries; its
    // children come from added_ at the end.
    for (const char* dots : {".", ".."}) entries->push_back(DirEntry{dots, kAttrDirectory, 0, 0});
  } else {
    if (GoneCode(key) != kOk) return kPathNotFound;
    if (const int result = real_.ListFolder(folder, entries)) return result;
    // The listing is kept before the overlay is applied, because its users check removals,
    // attributes and contents themselves.
    RememberListing(key, *entries);
    // With no change below the folder, the system's listing is already right and the merging can
    // be skipped.
    if (!HasBelow(gone_, key) && !HasBelow(attributes_, key) && !HasBelow(contents_, key) &&
        !HasBelow(added_, key)) {
      return kOk;
    }
    std::vector<DirEntry> shown;
    shown.reserve(entries->size());
    for (DirEntry& entry : *entries) {
      if (!IsDots(entry.name)) {
        const std::string child = Below(key) + LowerCase(entry.name);
        // This also drops the old entry of a name that was removed and made again; the new one is
        // appended from added_, so the name shows once.
        if (gone_.count(child)) continue;
        const auto changed = attributes_.find(child);
        if (changed != attributes_.end()) entry.attributes = changed->second;
        const auto written = contents_.find(child);
        if (written != contents_.end()) entry.size = written->second.size;
      }
      shown.push_back(std::move(entry));
    }
    *entries = std::move(shown);
  }
  const std::string prefix = Below(key);
  for (auto it = added_.lower_bound(prefix);
       it != added_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    // The prefix matches the whole tree; a further separator means a deeper level. Below "c:\a\",
    // "c:\a\b" is listed and "c:\a\b\c" is not.
    if (it->first.find('\\', prefix.size()) != std::string::npos) continue;
    uint64_t size = 0;
    const auto written = contents_.find(it->first);
    if (written != contents_.end()) size = written->second.size;
    const auto changed = attributes_.find(it->first);
    entries->push_back(
        DirEntry{it->second.name,
                 changed != attributes_.end() ? changed->second : it->second.attributes, size, 0});
  }
  return kOk;
}

int PreviewSystem::CreateFolder(const std::string& path) {
  uint32_t attributes = 0;
  if (Exists(path, &attributes)) return kAlreadyExists;
  if (!Exists(ParentFolder(WithoutTrailingSlash(path)), &attributes)) return kPathNotFound;
  const std::string name = FileNameOf(WithoutTrailingSlash(path));
  // A removal mark on the same key stays, so what an earlier folder of this name held underneath
  // does not come back with the new one.
  added_[PathKey(path)] = Added{name, true, kAttrDirectory, {}};
  Record(ChangeKind::kCreateFolder, WithoutTrailingSlash(path));
  return kOk;
}

int PreviewSystem::RemoveFolder(const std::string& path) {
  const Found found = Find(path);
  if (found.error != kOk) return found.error;
  if (!(found.attributes & kAttrDirectory)) return kNotADirectory;
  const std::string key = PathKey(path);
  if (key.find('\\') == std::string::npos) return kAccessDenied;  // a drive root
  const bool link = (found.attributes & kAttrReparsePoint) != 0;
  // A link is removed as an entry of its own, so what its target holds does not matter and neither
  // does the read-only bit.
  if (!link) {
    if (found.attributes & kAttrReadOnly) return kAccessDenied;
    if (!HoldsNothing(path)) return kDirNotEmpty;
  }
  RecordedChange& change = Record(ChangeKind::kRemoveFolder, WithoutTrailingSlash(path));
  change.attributes = found.attributes;
  change.link = link;
  Remove(key);
  return kOk;
}

int PreviewSystem::DeleteFile(const std::string& path) {
  const Found found = Find(path);
  if (found.error != kOk) return found.error;
  if (found.attributes & kAttrDirectory) return kAccessDenied;
  if (!found.added) {
    // The lock is tested before the read-only bit, so a file with both reports the sharing
    // violation.
    if (const int locked = LockCode(path)) return locked;
  }
  if (found.attributes & kAttrReadOnly) return kAccessDenied;
  RecordedChange& change = Record(ChangeKind::kDeleteFile, path);
  change.attributes = found.attributes;
  change.size = found.size;
  change.writeTime = found.writeTime;
  change.link = (found.attributes & kAttrReparsePoint) != 0;
  Remove(PathKey(path));
  return kOk;
}

int PreviewSystem::RecycleFile(const std::string& path) {
  const Found found = Find(path);
  if (found.error != kOk) return found.error;
  const std::string key = PathKey(path);
  if (key.find('\\') == std::string::npos) return kAccessDenied;
  if (!found.added && !(found.attributes & kAttrDirectory)) {
    if (const int locked = LockCode(path)) return locked;
  }
  RecordedChange& change = Record(ChangeKind::kRecycle, WithoutTrailingSlash(path));
  change.attributes = found.attributes;
  change.size = found.size;
  change.writeTime = found.writeTime;
  change.link = (found.attributes & kAttrReparsePoint) != 0;
  // Unlike DeleteFile and RemoveFolder, this takes files and folders alike, without asking for an
  // empty folder or a clear read-only bit; the one mark hides all that the folder held.
  Remove(key);
  return kOk;
}

int PreviewSystem::MoveFile(const std::string& from, const std::string& to, bool replace) {
  const Found found = Find(from);
  if (found.error != kOk) return found.error;
  if (!found.added && !(found.attributes & kAttrDirectory)) {
    if (const int locked = LockCode(from)) return locked;
  }
  uint32_t attributes = 0;
  const bool targetExists = Exists(to, &attributes);
  if (targetExists && !replace) return kAlreadyExists;
  if (!Exists(ParentFolder(WithoutTrailingSlash(to)), &attributes)) return kPathNotFound;
  const std::string fromKey = PathKey(from);
  const std::string toKey = PathKey(to);
  Added moved{FileNameOf(WithoutTrailingSlash(to)), (found.attributes & kAttrDirectory) != 0,
              found.attributes, from};
  const auto wasAdded = added_.find(fromKey);
  // After moves from a to b and from b to c, the entry at c must name a, since that is where the
  // bytes lie underneath. For a file made in the overlay this stays empty.
  if (wasAdded != added_.end()) moved.movedFrom = wasAdded->second.movedFrom;
  const auto written = contents_.find(fromKey);
  std::optional<Contents> contents;
  // Copied now because Remove erases the contents under the old key.
  if (written != contents_.end()) contents = written->second;
  RecordedChange& change = Record(ChangeKind::kMove, from);
  change.target = to;
  change.size = found.size;
  change.writeTime = found.writeTime;
  // Both removals come before the additions. When the names differ in case alone, the two keys are
  // equal, and removing afterwards would erase the moved entry.
  Remove(fromKey);
  if (targetExists) Remove(toKey);
  added_[toKey] = moved;
  if (contents) contents_[toKey] = *contents;
  return kOk;
}

int PreviewSystem::OpenFile(const std::string& path, FileMode mode,
                            std::unique_ptr<FileHandle>* file) {
  file->reset();
  const std::string key = PathKey(path);
  if (mode == FileMode::kRead && !added_.count(key) && !contents_.count(key)) {
    if (const int gone = GoneCode(key)) return gone;
    return real_.OpenFile(path, mode, file);
  }
  const Found found = Find(path);
  const auto written = contents_.find(key);
  if (found.error == kOk && (found.attributes & kAttrDirectory)) return kAccessDenied;
  if (mode == FileMode::kRead) {
    if (found.error != kOk) return found.error;
    if (written == contents_.end() && !found.added) return real_.OpenFile(path, mode, file);
  }
  if (found.error != kOk && mode == FileMode::kOpenExisting) return found.error;
  if (found.error == kOk && mode == FileMode::kCreateNew) return kFileExists;
  bool created = false;
  Contents contents;
  if (found.error == kOk) {
    if (mode != FileMode::kRead) {
      if (!found.added) {
        if (const int locked = LockCode(path)) return locked;
      }
      if (found.attributes & kAttrReadOnly) return kAccessDenied;
      if (mode == FileMode::kCreateAlways && (found.attributes & (kAttrHidden | kAttrSystem))) {
        return kAccessDenied;
      }
    }
    if (written != contents_.end()) {
      contents = written->second;
    } else {
      contents.size = found.size;
      // A file made in the overlay has nothing underneath.
      contents.materialised = found.added && added_[key].movedFrom.empty();
    }
    if (mode == FileMode::kCreateAlways) contents = Contents{0, 0, true, {}};
  } else {
    uint32_t attributes = 0;
    if (!Exists(ParentFolder(WithoutTrailingSlash(path)), &attributes)) return kPathNotFound;
    added_[key] = Added{FileNameOf(path), false, kAttrArchive, {}};
    contents.materialised = true;
    created = true;
  }
  *file = std::make_unique<OverlayFile>(*this, path, std::move(contents), mode, created, found);
  return kOk;
}

std::string PreviewSystem::ReadUnderneath(const std::string& path) {
  const auto added = added_.find(PathKey(path));
  // A moved file still lies at its first place underneath, so its bytes are read from there.
  const std::string source =
      added != added_.end() && !added->second.movedFrom.empty() ? added->second.movedFrom : path;
  std::unique_ptr<FileHandle> file;
  std::string bytes;
  // A file that cannot be opened gives no bytes; Materialise then fills up to the size with
  // zeroes.
  if (real_.OpenFile(source, FileMode::kRead, &file) != kOk) return bytes;
  char buffer[65536];
  size_t got = 0;
  while (file->Read(buffer, sizeof buffer, &got) == kOk && got > 0) bytes.append(buffer, got);
  return bytes;
}

void PreviewSystem::CommitWrite(const std::string& path, Contents contents, bool zeroPassOnly,
                                bool wrote, const Found& before) {
  const std::string key = PathKey(path);
  if (!wrote) return;
  const uint64_t size = contents.size;
  contents_[key] = std::move(contents);
  RecordedChange& change = Record(ChangeKind::kWriteFile, path);
  // A wipe must cover exactly the old length of a file from underneath: 10000 zeroes over 10000
  // bytes qualify, 12000 do not.
  change.zeroPass = zeroPassOnly && size == before.size && !before.added;
  change.attributes = before.attributes;
  change.size = before.size;
  change.writeTime = before.writeTime;
}

int PreviewSystem::GetFileTimes(const std::string& path, uint64_t* created, uint64_t* accessed,
                                uint64_t* written) {
  const std::string key = PathKey(path);
  const auto added = added_.find(key);
  if (added == added_.end()) {
    if (const int gone = GoneCode(key)) return gone;
    return real_.GetFileTimes(path, created, accessed, written);
  }
  // A move keeps the times, so they are read at the file's first place.
  if (!added->second.movedFrom.empty()) {
    return real_.GetFileTimes(added->second.movedFrom, created, accessed, written);
  }
  *created = *accessed = *written = 0;
  return kOk;
}

int PreviewSystem::SetFileTimes(const std::string& path, uint64_t, uint64_t, uint64_t) {
  uint32_t attributes = 0;
  if (const int result = GetAttributes(path, &attributes)) return result;
  Record(ChangeKind::kSetFileTimes, path);
  return kOk;
}

// Removal through one handle, recorded as the changes the path-based primitives record: the zero
// pass over the main stream and the delete. A new name before the delete and the overwriting of
// named streams are steps of that same removal and leave nothing else to list.
class PreviewSystem::PreviewRemoval : public RemovalHandle {
 public:
  PreviewRemoval(PreviewSystem& preview, std::string path, uint32_t attributes)
      : preview_(preview), path_(std::move(path)), attributes_(attributes) {}

  int FinalPath(std::string* finalPath) override { return preview_.FinalPath(path_, finalPath); }

  int Facts(uint32_t* attributes, uint32_t* links) override {
    *links = 1;
    *attributes = attributes_;
    if (preview_.added_.count(PathKey(path_))) return kOk;
    // Other names live underneath, where nothing is changed by asking.
    std::unique_ptr<RemovalHandle> real;
    uint32_t realAttributes = 0;
    const int opened = preview_.real_.OpenForRemoval(path_, false, &real);
    if (opened == kSharingViolation) return opened;  // held open elsewhere, as the removal finds
    if (opened == kOk) real->Facts(&realAttributes, links);
    return kOk;
  }

  int List(std::vector<DirEntry>* entries) override { return preview_.ListFolder(path_, entries); }

  int SetAttributes(uint32_t attributes) override {
    return preview_.SetAttributes(path_, attributes);
  }

  int ListStreams(std::vector<std::string>* names) override {
    names->clear();
    return kOk;
  }

  int OpenStream(const std::string& name, std::unique_ptr<FileHandle>* stream) override {
    if (!name.empty()) return kFileNotFound;
    return preview_.OpenFile(path_, FileMode::kOpenExisting, stream);
  }

  int Rename(const std::string&) override { return kOk; }

  int Delete() override {
    return (attributes_ & kAttrDirectory) ? preview_.RemoveFolder(path_)
                                          : preview_.DeleteFile(path_);
  }

 private:
  PreviewSystem& preview_;
  std::string path_;
  uint32_t attributes_;  // as found at the open
};

int PreviewSystem::OpenForRemoval(const std::string& path, bool,
                                  std::unique_ptr<RemovalHandle>* entry) {
  entry->reset();
  // Whether the file is held open is asked by the change that needs it, as the path-based
  // primitives do.
  const Found found = Find(path);
  if (found.error != kOk) return found.error;
  *entry = std::make_unique<PreviewRemoval>(*this, path, found.attributes);
  return kOk;
}

int PreviewSystem::FinalPath(const std::string& path, std::string* finalPath) {
  const std::string key = PathKey(path);
  if (added_.count(key)) {
    *finalPath = WithoutTrailingSlash(path);
    return kOk;
  }
  if (const int gone = GoneCode(key)) return gone;
  return real_.FinalPath(path, finalPath);
}

bool PreviewSystem::EmptyClipboard() {
  Record(ChangeKind::kEmptyClipboard, {});
  return true;
}

// --- Registry.

std::string PreviewSystem::RegKeyText(uint32_t root, const std::string& key) {
  const std::string folded = LowerCase(key);
  // The root's number comes first, so one set serves all roots: root 1 with "Soft\X" gives
  // "1\soft\x", and the root itself gives "1".
  return std::to_string(root) + (folded.empty() ? "" : "\\" + folded);
}

bool PreviewSystem::RegKeyGone(uint32_t root, const std::string& key) const {
  if (goneKeys_.empty()) return false;
  const std::string text = RegKeyText(root, key);
  if (goneKeys_.count(text)) return true;
  // For "1\a\b" this tests "1" and "1\a", since deleting a key marks that key alone.
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
    if (goneKeys_.count(text.substr(0, at))) return true;
  }
  return false;
}

bool PreviewSystem::RegKeyAdded(uint32_t root, const std::string& key) const {
  return !addedKeys_.empty() && addedKeys_.count(RegKeyText(root, key)) > 0;
}

bool PreviewSystem::RegKeyExists(uint32_t root, const std::string& key) {
  if (RegKeyAdded(root, key)) return true;
  return !RegKeyGone(root, key) && real_.RegOpenKey(root, key, false) == kOk;
}

int PreviewSystem::RegWriteCode(uint32_t root, const std::string& key) {
  if (RegKeyGone(root, key)) return kOk;  // made again in the overlay: nothing underneath
  // Opening with full access tells whether a write would be refused. Other failures pass, because
  // a key that exists in the overlay alone cannot be opened underneath.
  return real_.RegOpenKey(root, key, true) == kAccessDenied ? kAccessDenied : kOk;
}

int PreviewSystem::RegCreateKey(uint32_t root, const std::string& key) {
  // An existing key is a success and no change, so nothing is recorded.
  if (RegKeyExists(root, key)) return RegKeyAdded(root, key) ? kOk : RegWriteCode(root, key);
  // Without this test, an unusable root would get keys in the overlay.
  if (real_.RegOpenKey(root, "", false) != kOk) return kInvalidHandle;
  std::string walked;
  for (const std::string& part : SplitText(key, '\\')) {
    if (part.empty()) continue;
    walked += (walked.empty() ? "" : "\\") + part;
    if (RegKeyExists(root, walked)) continue;
    // Missing parents are made on the way: for "A\B\C" with "A" present, "A\B" and "A\B\C" are
    // added, yet one change is recorded.
    addedKeys_.insert(RegKeyText(root, walked));
    // The key text is lower-case, so the spelling to show in listings is kept separately.
    addedKeyNames_[RegKeyText(root, walked)] = part;
  }
  RecordedChange& change = Record(ChangeKind::kRegCreateKey, key);
  change.root = root;
  return kOk;
}

int PreviewSystem::RegOpenKey(uint32_t root, const std::string& key, bool fullAccess) {
  if (RegKeyAdded(root, key)) return kOk;
  if (RegKeyGone(root, key)) return kFileNotFound;
  return real_.RegOpenKey(root, key, fullAccess);
}

int PreviewSystem::RegListSubkeys(uint32_t root, const std::string& key,
                                  std::vector<std::string>* names) {
  names->clear();
  if (!RegKeyExists(root, key)) return kFileNotFound;
  const std::string text = RegKeyText(root, key);
  // A key made again after its deletion is both added and gone; its old subkeys underneath must
  // stay hidden, so the additions are the whole list.
  if (!RegKeyGone(root, key)) {
    std::vector<std::string> found;
    if (real_.RegListSubkeys(root, key, &found) == kOk) {
      for (std::string& name : found) {
        if (!goneKeys_.count(text + "\\" + LowerCase(name))) names->push_back(std::move(name));
      }
    }
  }
  const std::string prefix = text + "\\";
  for (auto it = addedKeys_.lower_bound(prefix);
       it != addedKeys_.end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
    if (it->find('\\', prefix.size()) != std::string::npos) continue;
    const std::string& name = addedKeyNames_[*it];
    const bool listed = std::any_of(names->begin(), names->end(),
                                    [&](const std::string& n) { return EqualsNoCase(n, name); });
    if (!listed) names->push_back(name);
  }
  return kOk;
}

int PreviewSystem::RegListValues(uint32_t root, const std::string& key,
                                 std::vector<std::string>* names) {
  names->clear();
  if (!RegKeyExists(root, key)) return kFileNotFound;
  // The line break separates key from value name, because value names may contain "\". It also
  // keeps the values of "1\a\b" out of the range for "1\a".
  const std::string text = RegKeyText(root, key) + "\n";
  if (!RegKeyGone(root, key)) {
    std::vector<std::string> found;
    if (real_.RegListValues(root, key, &found) == kOk) {
      for (std::string& name : found) {
        if (!goneValues_.count(text + LowerCase(name))) names->push_back(std::move(name));
      }
    }
  }
  for (auto it = setValues_.lower_bound(text);
       it != setValues_.end() && it->first.compare(0, text.size(), text) == 0; ++it) {
    const std::string& name = it->second.first;
    // A value that was overwritten is found underneath and in setValues_, and is listed once.
    const bool listed = std::any_of(names->begin(), names->end(),
                                    [&](const std::string& n) { return EqualsNoCase(n, name); });
    if (!listed) names->push_back(name);
  }
  return kOk;
}

int PreviewSystem::RegQueryValue(uint32_t root, const std::string& key, const std::string& name,
                                 RegValue* value) {
  if (!RegKeyExists(root, key)) return kFileNotFound;
  const std::string text = RegKeyText(root, key) + "\n" + LowerCase(name);
  const auto set = setValues_.find(text);
  // Set values come before the marks, since a key that was deleted and made again keeps its mark
  // while new values are stored in it.
  if (set != setValues_.end()) {
    *value = set->second.second;
    return kOk;
  }
  if (goneValues_.count(text) || RegKeyGone(root, key)) return kFileNotFound;
  return real_.RegQueryValue(root, key, name, value);
}

int PreviewSystem::RegSetValue(uint32_t root, const std::string& key, const std::string& name,
                               const RegValue& value) {
  if (!RegKeyExists(root, key)) return kFileNotFound;
  if (const int refused = RegWriteCode(root, key)) return refused;
  const std::string text = RegKeyText(root, key) + "\n" + LowerCase(name);
  setValues_[text] = {name, value};
  // A value is in setValues_ or in goneValues_, not in both; RegDeleteValue keeps the same rule
  // from the other side.
  goneValues_.erase(text);
  RecordedChange& change = Record(ChangeKind::kRegSetValue, key);
  change.root = root;
  change.valueName = name;
  change.value = value;
  return kOk;
}

int PreviewSystem::RegDeleteValue(uint32_t root, const std::string& key, const std::string& name) {
  RegValue old;
  if (!RegKeyExists(root, key)) return kFileNotFound;
  if (const int refused = RegWriteCode(root, key)) return refused;
  // Looking the value up first makes a second deletion fail instead of being recorded twice.
  if (const int missing = RegQueryValue(root, key, name, &old)) return missing;
  const std::string text = RegKeyText(root, key) + "\n" + LowerCase(name);
  setValues_.erase(text);
  goneValues_.insert(text);
  RecordedChange& change = Record(ChangeKind::kRegDeleteValue, key);
  change.root = root;
  change.valueName = name;
  return kOk;
}

int PreviewSystem::RegDeleteKey(uint32_t root, const std::string& key) {
  if (real_.RegOpenKey(root, "", false) != kOk) return kInvalidHandle;
  if (WithoutTrailingSlash(key).empty()) return kAccessDenied;  // a root key stays
  if (!RegKeyExists(root, key)) return kFileNotFound;
  std::vector<std::string> subkeys;
  RegListSubkeys(root, key, &subkeys);
  // As with the Windows call, a key that still has subkeys cannot be deleted, so callers work from
  // the deepest key upwards.
  if (!subkeys.empty()) return kAccessDenied;
  if (const int refused = RegWriteCode(root, key)) return refused;
  const std::string text = RegKeyText(root, key);
  addedKeys_.erase(text);
  // The mark hides the values underneath, and the loop below drops those set in the overlay, so a
  // key made again starts empty.
  goneKeys_.insert(text);
  const std::string values = text + "\n";
  for (auto it = setValues_.lower_bound(values);
       it != setValues_.end() && it->first.compare(0, values.size(), values) == 0;) {
    it = setValues_.erase(it);
  }
  RecordedChange& change = Record(ChangeKind::kRegDeleteKey, key);
  change.root = root;
  return kOk;
}

}  // namespace nimbra
