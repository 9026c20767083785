// The in-memory substitute of the operating system: registry, drive tree, open files, injected
// failures and scripted user-interface answers, behaving as Windows NT does where it matters.
#include "app/memory_system.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "app/text.h"

namespace nimbra {

namespace {

// Answers system calls from data held in memory: a tree of Nodes for the drives and a tree of
// RegKeys for the registry. File calls resolve a path to a Place through Locate, then apply their
// checks for faults, path errors, locks and open handles before they change the tree; registry
// calls walk with FindKey. Faults and locks are matched by a lower-cased normal path, not by node.
// Handles share their Node with the tree and keep its reader and writer counts, which deleting,
// moving and recycling consult. Scripted answers and key presses are used up as they are read.
constexpr int kNotSameDevice = 17;   // ERROR_NOT_SAME_DEVICE
constexpr int kNotADirectory = 267;  // ERROR_DIRECTORY
// Bounds the following of links, so that a link leading back to itself ends in an error instead of
// endless recursion.
constexpr int kMaxLinkDepth = 8;
// Attribute bits that SetFileAttributes can change.
constexpr uint32_t kSettableAttributes =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive | kAttrTemporary | 0x1000 | 0x2000;

// Tells FailOn which normal form to store: registry keys have no drive, so they are normalised
// differently from file paths. A new registry fault must be added here, or its path is keyed as a
// file path.
bool IsFaultOnRegistry(FaultOp op) {
  switch (op) {
    case FaultOp::kRegCreateKey:
    case FaultOp::kRegSetValue:
    case FaultOp::kRegDeleteValue:
    case FaultOp::kRegDeleteKey:
    case FaultOp::kRegOpenKey:
      return true;
    default:
      return false;
  }
}

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  return joined;
}

// Splits an absolute path into its drive ("C:") and components, dropping empty and "."
// components and applying ".." as Windows does; false when the path does not start with a drive.
bool SplitPath(const std::string& path, std::vector<std::string>* parts) {
  // "c:\a\.\..\..\b" gives "C:" and "b": "." is dropped, the first ".." removes "a", and the
  // second finds only the drive, which is never popped.
  parts->clear();
  std::string piece;
  const auto take = [&] {
    if (piece == "..") {
      if (parts->size() > 1) parts->pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts->push_back(piece);
    }
    piece.clear();
  };
  for (const char c : path) {
    if (c == '\\' || c == '/') {
      take();
    } else {
      piece += c;
    }
  }
  // The last component has no separator after it, so it is taken here; after a trailing backslash
  // the piece is empty and nothing is added.
  take();
  if (parts->empty()) return false;
  std::string& drive = (*parts)[0];
  // Relative paths, network paths and forms such as "C:name" fail here, because their first
  // component is not exactly a letter and a colon.
  if (drive.size() != 2 || drive[1] != ':' || !std::isalpha(static_cast<unsigned char>(drive[0]))) {
    return false;
  }
  drive = UpperCase(drive);
  return true;
}

// The lower-cased normal form of a file path, under which faults and locks are kept.
std::string PathKey(const std::string& path) {
  std::vector<std::string> parts;
  // A path that cannot be split is keyed as written, in lower case.
  return LowerCase(SplitPath(path, &parts) ? Join(parts) : path);
}

// Empty parts are dropped, so doubled or trailing backslashes do not change which key is meant; an
// empty string gives no parts, which FindKey takes as the root itself.
std::vector<std::string> KeyParts(const std::string& key) {
  std::vector<std::string> parts;
  for (std::string& part : SplitText(key, '\\')) {
    if (!part.empty()) parts.push_back(std::move(part));
  }
  return parts;
}

std::string RegistryKey(const std::string& key) { return LowerCase(Join(KeyParts(key))); }

bool IsValidComponent(const std::string& name) {
  for (const char c : name) {
    // Without the cast, UTF-8 bytes from 0x80 up could be negative as plain char and be refused as
    // control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20) return false;
    if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// The order in which NTFS lists a folder and the registry enumerates subkeys.
bool NameBefore(const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); }

// Looks a name up without regard to case. The result points into the vector, so it holds only
// until an item is inserted or removed; null means not found.
template <typename Item>
Item* FindNamed(std::vector<Item>& items, const std::string& name) {
  for (Item& item : items) {
    if (EqualsNoCase(item->name, name)) return &item;
  }
  return nullptr;
}

// Places the item before the first one that sorts after it, which keeps the vector in name order.
// Duplicates are not refused: callers check for the name or take the old item out first.
template <typename Item>
void InsertNamed(std::vector<Item>* items, Item item) {
  const auto at = std::find_if(items->begin(), items->end(), [&](const Item& other) {
    return NameBefore(item->name, other->name);
  });
  items->insert(at, std::move(item));
}

// Removes the named item and hands over its ownership. When there is none it returns an empty
// pointer, so replacing code can call it without looking first.
template <typename Item>
Item TakeNamed(std::vector<Item>* items, const std::string& name) {
  for (auto it = items->begin(); it != items->end(); ++it) {
    if (EqualsNoCase((*it)->name, name)) {
      Item taken = std::move(*it);
      items->erase(it);
      return taken;
    }
  }
  return Item();
}

// Days from 1601-01-01 to the given date (proleptic Gregorian calendar).
int64_t DaysSince1601(int year, int month, int day) {
  // Years are counted from March, so that the leap day comes last and January and February belong
  // to the year before.
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  // The month term gives the days before the month in a year that starts in March: January counts
  // as month 10, and (153 * 10 + 2) / 5 = 306.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01, era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
  const int64_t daysSince1970 = era * 146097 + dayOfEra - 719468;
  // There are 134774 days from 1601-01-01 to 1970-01-01, so the first of these dates gives 0.
  return daysSince1970 + 134774;
}

// Classic Windows colours (0xBBGGRR) for COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
constexpr uint32_t kClassicColours[] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4};

struct ErrorText {
  int code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0, "The operation completed successfully."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough storage is available to process this command."},
    {17, "The system cannot move the file to a different disk drive."},
    {29, "The system cannot write to the specified device."},
    {30, "The system cannot read from the specified device."},
    {32, "The process cannot access the file because it is being used by another process."},
    {33,
     "The process cannot access the file because another process has locked a portion of the "
     "file."},
    {39, "The disk is full."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {145, "The directory is not empty."},
    {183, "Cannot create a file when that file already exists."},
    {259, "No more data is available."},
    {267, "The directory name is invalid."},
    {1223, "The operation was canceled by the user."},
};

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

}  // namespace

// --- Trees.

// What every name of a file shares: its main stream and its named streams.
struct FileData {
  std::string bytes;
  std::map<std::string, std::string> streams;  // named streams by lower-cased ":name"
};

struct MemorySystem::Node {
  std::string name;
  bool folder = false;
  uint32_t attributes = 0;
  int driveType = kDriveUnknown;                                  // drive roots only
  std::shared_ptr<FileData> data = std::make_shared<FileData>();  // shared by hard links
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t written = 0;
  std::string linkTarget;                       // a folder or file link when not empty
  std::vector<std::shared_ptr<Node>> children;  // in listing order
  int readers = 0;                              // open handles
  int writers = 0;

  bool IsLink() const { return !linkTarget.empty(); }
  uint32_t Links() const { return static_cast<uint32_t>(data.use_count()); }
  bool IsOpen() const { return readers > 0 || writers > 0; }
  // True when `wanted` lies below this folder (links are not entered).
  bool Contains(const Node* wanted) const {
    for (const auto& child : children) {
      if (child.get() == wanted || (!child->IsLink() && child->Contains(wanted))) return true;
    }
    return false;
  }
  uint32_t ReportedAttributes() const {
    return folder || attributes != 0 ? attributes : kAttrNormal;
  }
};

struct MemorySystem::RegKey {
  std::string name;
  std::vector<std::unique_ptr<RegKey>> subkeys;  // in name order, as the registry keeps them
  std::vector<std::pair<std::string, RegValue>> values;  // in creation order

  // The pointer allows the value to be changed in place; it is valid until a value is added to or
  // erased from this key.
  std::pair<std::string, RegValue>* FindValue(const std::string& valueName) {
    for (auto& value : values) {
      if (EqualsNoCase(value.first, valueName)) return &value;
    }
    return nullptr;
  }
};

struct MemorySystem::Place {
  // A missing last component is not an error: `error` stays kOk and `entry` null, while `folder`
  // and `name` are set, so that a caller can create the entry there.
  int error = kOk;              // kPathNotFound or kInvalidName when the path cannot lead anywhere
  Node* folder = nullptr;       // the folder holding the last component; null for a drive root
  std::shared_ptr<Node> entry;  // the entry itself when it exists (a link is not followed)
  std::string name;             // the last component as written
  std::string drive;            // "C:"
  std::string key;              // PathKey of the path
};

// Resolves the path from the drive down, following links in the folders on the way but not in the
// last component. `depth` is the number of links already followed by the calls that led here.
MemorySystem::Place MemorySystem::Locate(const std::string& path, int depth) const {
  Place place;
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts)) {
    // No key has been set at this point or at the name check below, so faults injected for a
    // particular path do not match such a Place; only those for any path do.
    place.error = kPathNotFound;
    return place;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!IsValidComponent(parts[i])) {
      place.error = kInvalidName;
      return place;
    }
  }
  // Set before the drive is looked up, so that a fault can be injected on a path whose drive does
  // not exist. The key keeps the path as spelt, with links unresolved.
  place.key = LowerCase(Join(parts));
  place.drive = parts[0];
  const std::shared_ptr<Node>* drive = FindNamed(drives_->children, parts[0]);
  if (drive == nullptr) {
    place.error = kPathNotFound;
    return place;
  }
  if (parts.size() == 1) {
    place.entry = *drive;
    return place;
  }
  Node* folder = drive->get();
  // Stops before the last component: for "C:\a\b\f" it enters "a" and "b" only.
  for (size_t i = 1; i + 1 < parts.size(); ++i) {
    const std::shared_ptr<Node>* next = FindNamed(folder->children, parts[i]);
    folder = next != nullptr ? Enter(next->get(), depth) : nullptr;
    if (folder == nullptr) {
      place.error = kPathNotFound;
      return place;
    }
  }
  place.folder = folder;
  place.name = parts.back();
  if (const std::shared_ptr<Node>* entry = FindNamed(folder->children, place.name)) {
    place.entry = *entry;
  }
  return place;
}

// Turns a folder entry into the folder whose children are to be used: itself, or the end of its
// chain of links. Files, broken links and chains that are too long give null.
MemorySystem::Node* MemorySystem::Enter(Node* entry, int depth) const {
  if (!entry->folder) return nullptr;
  if (!entry->IsLink()) return entry;
  // Starting from depth 0, eight links in a row are followed; a ninth is met at depth 8 and
  // refused.
  if (depth >= kMaxLinkDepth) return nullptr;
  const Place target = Locate(entry->linkTarget, depth + 1);
  if (target.error != kOk || !target.entry) return nullptr;
  return Enter(target.entry.get(), depth + 1);
}

int MemorySystem::FaultCode(FaultOp op, const std::string& key) const {
  // The first matching fault in order of injection wins, and an empty fault path matches every
  // path. A fault is not used up by firing; it stays until ClearFailures.
  for (const Fault& fault : faults_) {
    if (fault.op == op && (fault.path.empty() || fault.path == key)) return fault.code;
  }
  return kOk;
}

bool MemorySystem::IsLocked(const std::string& key) const { return lockedFiles_.count(key) > 0; }

bool MemorySystem::HoldsBusyFile(const Node& folder, const std::string& key) const {
  // The added backslash keeps a lock on "c:\abc\f" from counting against the folder "c:\ab".
  const std::string prefix = key + "\\";
  for (const std::string& locked : lockedFiles_) {
    if (locked.compare(0, prefix.size(), prefix) == 0) return true;
  }
  // Locks are found by path above, open handles by the counts on the nodes here. Links are not
  // entered, since what they lead to lies outside this folder.
  for (const auto& child : folder.children) {
    if (child->IsOpen()) return true;
    if (child->folder && !child->IsLink() &&
        HoldsBusyFile(*child, prefix + LowerCase(child->name))) {
      return true;
    }
  }
  return false;
}

std::shared_ptr<MemorySystem::Node> MemorySystem::NewEntry(const std::string& name, bool folder,
                                                           uint32_t attributes) const {
  auto entry = std::make_shared<Node>();
  entry->name = name;
  entry->folder = folder;
  entry->attributes = attributes;
  // One stamp serves all three times, so a new entry has equal times.
  entry->created = entry->accessed = entry->written = CurrentFileTime();
  return entry;
}

MemorySystem::RegKey* MemorySystem::FindKey(uint32_t root, const std::string& key) const {
  // The root keys are ordinary subkeys of `registry_`, named by their number in decimal. An
  // unknown root gives null, which is why callers probe with an empty key to tell a bad root from
  // a missing key.
  const std::unique_ptr<RegKey>* found = FindNamed(registry_->subkeys, std::to_string(root));
  if (found == nullptr) return nullptr;
  RegKey* current = found->get();
  for (const std::string& part : KeyParts(key)) {
    found = FindNamed(current->subkeys, part);
    if (found == nullptr) return nullptr;
    current = found->get();
  }
  return current;
}

bool MemorySystem::IsProtected(uint32_t root, const std::string& key) const {
  return protectedKeys_.count({root, RegistryKey(key)}) > 0;
}

uint64_t MemorySystem::FileTimeNow() {
  const int64_t days = DaysSince1601(now_.year, now_.month, now_.day);
  const int64_t seconds = days * 86400 + now_.hour * 3600 + now_.minute * 60 + now_.second;
  return static_cast<uint64_t>((seconds * 1000 + now_.millisecond) * 10000);
}

uint64_t MemorySystem::CurrentFileTime() const {
  const uint64_t clock = const_cast<MemorySystem*>(this)->FileTimeNow();
  // The clock stands still in tests, but a real file system still gives every change its own
  // moment: each stamp is at least one tick after the one before.
  lastFileTime_ = std::max(clock, lastFileTime_ + 1);
  return lastFileTime_;
}

// --- Open files.

class MemorySystem::MemoryFile : public FileHandle {
 public:
  // `stream` names a named stream of the file; empty for its main stream.
  MemoryFile(MemorySystem* system, std::shared_ptr<Node> node, FileMode mode, int sizeFault,
             std::string stream = std::string())
      : system_(system),
        node_(std::move(node)),
        stream_(std::move(stream)),
        sizeFault_(sizeFault),
        readable_(mode == FileMode::kRead || mode == FileMode::kOpenExisting),
        writable_(mode != FileMode::kRead) {
    ++(writable_ ? node_->writers : node_->readers);
    if (mode == FileMode::kAppend) position_ = Bytes().size();
  }
  ~MemoryFile() override {
    --(writable_ ? node_->writers : node_->readers);
    if (!vanishPath_.empty()) {
      // The drive has the file's bytes free again.
      const uint64_t freed = node_->data->bytes.size();
      if (system_->DeleteFile(vanishPath_) == kOk && system_->diskLimited_) {
        system_->diskBytesLeft_ += freed;
      }
    }
  }
  // The file is deleted when this handle closes.
  void VanishOnClose(const std::string& path) { vanishPath_ = path; }

  int Read(void* buffer, size_t count, size_t* got) override {
    *got = 0;
    if (!readable_) return kAccessDenied;
    const std::string& bytes = Bytes();
    if (position_ >= bytes.size()) return kOk;
    *got = static_cast<size_t>(std::min<uint64_t>(count, bytes.size() - position_));
    std::copy_n(bytes.data() + position_, *got, static_cast<char*>(buffer));
    position_ += *got;
    return kOk;
  }

  int Write(const void* buffer, size_t count) override {
    if (!writable_) return kAccessDenied;
    if (count == 0) return kOk;
    if (system_->diskLimited_) {
      if (count > system_->diskBytesLeft_) return kDiskFull;
      system_->diskBytesLeft_ -= count;
    }
    std::string& bytes = Bytes();
    if (bytes.size() < position_ + count) bytes.resize(static_cast<size_t>(position_ + count));
    std::copy_n(static_cast<const char*>(buffer), count, &bytes[static_cast<size_t>(position_)]);
    position_ += count;
    Touch();
    return kOk;
  }

  int Seek(uint64_t position) override {
    position_ = position;
    return kOk;
  }
  uint64_t Position() override { return position_; }
  int Size(uint64_t* size) override {
    *size = sizeFault_ == kOk ? Bytes().size() : 0;
    return sizeFault_;
  }

  int SetEnd() override {
    if (!writable_) return kAccessDenied;
    Bytes().resize(static_cast<size_t>(position_));
    Touch();
    return kOk;
  }

  int Flush() override { return kOk; }

 private:
  std::string& Bytes() {
    return stream_.empty() ? node_->data->bytes : node_->data->streams[stream_];
  }
  void Touch() {
    node_->written = system_->CurrentFileTime();
    node_->attributes |= kAttrArchive;
  }

  MemorySystem* system_;  // handles do not outlive the system that opened them
  std::shared_ptr<Node> node_;
  std::string stream_;
  int sizeFault_;
  bool readable_;
  bool writable_;
  uint64_t position_ = 0;
  std::string vanishPath_;
};

// A removal handle holds the entry it opened; every later step checks that the path it keeps
// still names that entry, as a handle would refer to it whatever happened to the path.
class MemorySystem::MemoryRemoval : public RemovalHandle {
 public:
  MemoryRemoval(MemorySystem* system, std::shared_ptr<Node> node, std::string path)
      : system_(system), node_(std::move(node)), path_(std::move(path)), key_(PathKey(path_)) {}

  int FinalPath(std::string* finalPath) override {
    return system_->FinalPathAt(path_, 0, finalPath);
  }

  int Facts(uint32_t* attributes, uint32_t* links) override {
    *attributes = node_->ReportedAttributes();
    *links = node_->folder ? 1 : node_->Links();
    return kOk;
  }

  int List(std::vector<DirEntry>* entries) override {
    entries->clear();
    const Place place = system_->Locate(path_);
    if (place.entry != node_) return kFileNotFound;
    return system_->ListPlace(place, entries);
  }

  int SetAttributes(uint32_t attributes) override {
    if (const int fault = system_->FaultCode(FaultOp::kSetAttributes, Key())) return fault;
    node_->attributes =
        (node_->attributes & ~kSettableAttributes) | (attributes & kSettableAttributes);
    return kOk;
  }

  int ListStreams(std::vector<std::string>* names) override {
    names->clear();
    for (const auto& stream : node_->data->streams) names->push_back(stream.first);
    return kOk;
  }

  int OpenStream(const std::string& name, std::unique_ptr<FileHandle>* stream) override {
    stream->reset();
    if (const int fault = system_->FaultCode(FaultOp::kOpenWrite, Key())) return fault;
    if (node_->folder || (node_->attributes & kAttrReadOnly)) return kAccessDenied;
    const std::string streamKey = LowerCase(name);
    // Each stream is shared on its own: a writer of the main one does not hold a named one.
    if (streamKey.empty() && node_->writers > 0) return kSharingViolation;
    if (!streamKey.empty() && node_->data->streams.count(streamKey) == 0) return kFileNotFound;
    const int sizeFault = streamKey.empty() ? system_->FaultCode(FaultOp::kFileSize, Key()) : kOk;
    *stream =
        std::make_unique<MemoryFile>(system_, node_, FileMode::kOpenExisting, sizeFault, streamKey);
    return kOk;
  }

  int Rename(const std::string& newName) override {
    const Place place = system_->Locate(path_);
    if (place.entry != node_ || place.folder == nullptr) return kFileNotFound;
    if (const int fault = system_->FaultCode(FaultOp::kMove, key_)) return fault;
    if (!IsValidComponent(newName) || newName.empty()) return kInvalidName;
    if (FindNamed(place.folder->children, newName) != nullptr) return kAlreadyExists;
    std::shared_ptr<Node> taken = TakeNamed(&place.folder->children, place.name);
    taken->name = newName;
    InsertNamed(&place.folder->children, std::move(taken));
    path_ = path_.substr(0, path_.rfind('\\') + 1) + newName;
    return kOk;
  }

  int Delete() override {
    const Place place = system_->Locate(path_);
    if (place.entry != node_) return kFileNotFound;
    if (place.folder == nullptr) return kAccessDenied;  // a drive root
    const FaultOp op = node_->folder ? FaultOp::kRemoveFolder : FaultOp::kDeleteFile;
    if (const int fault = system_->FaultCode(op, key_)) return fault;
    if (system_->IsLocked(place.key) || node_->IsOpen()) return kSharingViolation;
    if (node_->attributes & kAttrReadOnly) return kAccessDenied;
    if (node_->folder && !node_->IsLink() && !node_->children.empty()) return kDirNotEmpty;
    TakeNamed(&place.folder->children, place.name);
    system_->deletedNames_.push_back(path_);
    return kOk;
  }

 private:
  // Failures injected on a path stay with what was opened by it, under any new name.
  const std::string& Key() const { return key_; }

  MemorySystem* system_;
  std::shared_ptr<Node> node_;
  std::string path_;  // where the entry is now
  std::string key_;   // the path it was opened by
};

// --- Set-up.

MemorySystem::MemorySystem()
    : drives_(std::make_unique<Node>()), registry_(std::make_unique<RegKey>()) {
  // Creates every root key up front, since RegCreateKey adds keys below an existing root and never
  // makes a root itself.
  for (uint32_t root = kHkeyClassesRoot; root <= kHkeyDynData; ++root) {
    auto key = std::make_unique<RegKey>();
    key->name = std::to_string(root);
    registry_->subkeys.push_back(std::move(key));
  }
  // The drive has to come first: MakeFolders gives up silently when Locate cannot find it.
  AddDrive("C:\\", kDriveFixed);
  const std::string temp = "C:\\TEMP";
  MakeFolders(temp);
  MakeFolders(windowsFolder_ + "\\system32");
  SetEnvironment("TMP", temp);
  SetEnvironment("TEMP", temp);
  SetEnvironment("SystemDrive", "C:");
  SetEnvironment("SystemRoot", windowsFolder_);
  SetEnvironment("windir", windowsFolder_);
  SetEnvironment("USERNAME", userName_);
}

MemorySystem::~MemorySystem() = default;

void MemorySystem::SetNewFileLimit(uint64_t count) {
  fileCountLimited_ = true;
  newFilesLeft_ = count;
}

void MemorySystem::SetFileSystem(const std::string& root, const std::string& name) {
  fileSystems_[LowerCase(root.substr(0, 2))] = name;
}

void MemorySystem::AddDrive(const std::string& root, int driveType) {
  // Only the first two characters count, so "c:" and "C:\" name the same drive.
  const std::string name = UpperCase(root.substr(0, 2));
  // Adding a drive a second time changes its type and keeps its contents.
  if (const std::shared_ptr<Node>* drive = FindNamed(drives_->children, name)) {
    (*drive)->driveType = driveType;
    return;
  }
  std::shared_ptr<Node> drive = NewEntry(name, true, kAttrDirectory);
  drive->driveType = driveType;
  InsertNamed(&drives_->children, std::move(drive));
}

void MemorySystem::MakeFolders(const std::string& path) {
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts)) return;
  std::string prefix = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    prefix += "\\" + parts[i];
    // Each prefix is located anew, so folders behind a link are created in the link's target.
    // Existing entries are left alone; when one of them is a file, the next step fails and the
    // rest is not made.
    const Place place = Locate(prefix);
    if (place.error != kOk) return;
    if (!place.entry)
      InsertNamed(&place.folder->children, NewEntry(parts[i], true, kAttrDirectory));
  }
}

void MemorySystem::PutFile(const std::string& path, const std::string& bytes, uint32_t attributes) {
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts) || parts.size() < 2) return;
  MakeFolders(Join(std::vector<std::string>(parts.begin(), parts.end() - 1)));
  const Place place = Locate(path);
  if (place.error != kOk || place.folder == nullptr) return;
  std::shared_ptr<Node> file = NewEntry(place.name, false, attributes & ~kAttrDirectory);
  file->data->bytes = bytes;
  TakeNamed(&place.folder->children, place.name);
  InsertNamed(&place.folder->children, std::move(file));
}

std::string MemorySystem::FileBytes(const std::string& path) const {
  const Place place = Locate(path);
  return place.entry && !place.entry->folder ? place.entry->data->bytes : std::string();
}

void MemorySystem::MakeHardLink(const std::string& path, const std::string& existing) {
  const Place named = Locate(existing);
  if (!named.entry || named.entry->folder || named.entry->IsLink()) return;
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts) || parts.size() < 2) return;
  MakeFolders(Join(std::vector<std::string>(parts.begin(), parts.end() - 1)));
  const Place place = Locate(path);
  if (place.error != kOk || place.folder == nullptr || place.entry) return;
  std::shared_ptr<Node> name = NewEntry(place.name, false, named.entry->attributes);
  name->data = named.entry->data;
  InsertNamed(&place.folder->children, std::move(name));
}

void MemorySystem::PutStream(const std::string& path, const std::string& stream,
                             const std::string& bytes) {
  const Place place = Locate(path);
  if (place.entry && !place.entry->folder) place.entry->data->streams[LowerCase(stream)] = bytes;
}

std::string MemorySystem::StreamBytes(const std::string& path, const std::string& stream) const {
  const Place place = Locate(path);
  if (!place.entry || place.entry->folder) return std::string();
  const auto found = place.entry->data->streams.find(LowerCase(stream));
  return found != place.entry->data->streams.end() ? found->second : std::string();
}

// A link counts as existing even when its target does not, because Locate does not follow the last
// component.
bool MemorySystem::Exists(const std::string& path) const { return Locate(path).entry != nullptr; }

void MemorySystem::MakeFolderLink(const std::string& path, const std::string& target) {
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts) || parts.size() < 2) return;
  MakeFolders(Join(std::vector<std::string>(parts.begin(), parts.end() - 1)));
  const Place place = Locate(path);
  if (place.error != kOk || place.folder == nullptr) return;
  std::shared_ptr<Node> link = NewEntry(place.name, true, kAttrDirectory | kAttrReparsePoint);
  // The target is kept as text and resolved at each use, so it may be missing now, be created
  // later, or change.
  link->linkTarget = target;
  TakeNamed(&place.folder->children, place.name);
  InsertNamed(&place.folder->children, std::move(link));
}

void MemorySystem::MakeFileLink(const std::string& path, const std::string& target,
                                bool reparsePoint) {
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts) || parts.size() < 2) return;
  MakeFolders(Join(std::vector<std::string>(parts.begin(), parts.end() - 1)));
  const Place place = Locate(path);
  if (place.error != kOk || place.folder == nullptr) return;
  // The reparse bit decides how deletion and recycling treat the link: with it the link itself
  // goes, without it the target does. Opening reaches the target in both cases.
  const uint32_t attributes = reparsePoint ? kAttrArchive | kAttrReparsePoint : kAttrArchive;
  std::shared_ptr<Node> link = NewEntry(place.name, false, attributes);
  link->linkTarget = target;
  TakeNamed(&place.folder->children, place.name);
  InsertNamed(&place.folder->children, std::move(link));
}

std::string MemorySystem::FollowedFileLink(const Place& place) const {
  // Gives the target only for a file link without the reparse bit, and an empty string otherwise,
  // which callers take as "act on the entry itself".
  const Node* entry = place.entry.get();
  if (entry == nullptr || entry->folder || !entry->IsLink()) return std::string();
  return (entry->attributes & kAttrReparsePoint) ? std::string() : entry->linkTarget;
}

void MemorySystem::SetFileWriteTime(const std::string& path, uint64_t writeTime) {
  const Place place = Locate(path);
  if (place.entry) place.entry->written = writeTime;
}

void MemorySystem::SetEnvironment(const std::string& name, const std::string& value) {
  // Names are stored in upper case, so that lookups ignore case as Windows does.
  environment_[UpperCase(name)] = value;
}

void MemorySystem::UnsetEnvironment(const std::string& name) {
  environment_.erase(UpperCase(name));
}

// --- Injected failures.

void MemorySystem::FailOn(FaultOp op, const std::string& path, int code) {
  std::string key;
  // An empty path stays empty and matches everything; any other is brought to the form in which
  // FaultCode receives it.
  if (!path.empty()) key = IsFaultOnRegistry(op) ? RegistryKey(path) : PathKey(path);
  faults_.push_back(Fault{op, key, code});
}

void MemorySystem::ClearFailures() { faults_.clear(); }
// A lock belongs to the path, not to the file: it can be set before the file exists and stays
// after the file is gone.
void MemorySystem::LockFile(const std::string& path) { lockedFiles_.insert(PathKey(path)); }
void MemorySystem::UnlockFile(const std::string& path) { lockedFiles_.erase(PathKey(path)); }

void MemorySystem::SetDiskFullAfter(uint64_t bytes) {
  diskLimited_ = true;
  diskBytesLeft_ = bytes;
}

// The key is created when missing, so that it exists as the description promises.
void MemorySystem::ProtectKey(uint32_t root, const std::string& key) {
  // The result is not needed: protecting a key a second time is refused with access denied, and
  // the key exists then anyway.
  RegCreateKey(root, key);
  protectedKeys_.insert({root, RegistryKey(key)});
}

// --- Scripted user interface.

void MemorySystem::HoldKey(int virtualKey, bool held) { heldKeys_[virtualKey] = held; }
// Presses are kept as a set, so several presses of one key before the next read count as one.
void MemorySystem::PressKey(int virtualKey) { pressedKeys_.insert(virtualKey); }
void MemorySystem::QueueMessageBoxAnswer(int answer) { messageAnswers_.push_back(answer); }
void MemorySystem::QueueChooseFileAnswer(const std::string& path) { fileAnswers_.push_back(path); }
void MemorySystem::QueueChooseFolderAnswer(const std::string& path) {
  folderAnswers_.push_back(path);
}

// --- Registry.

int MemorySystem::RegCreateKey(uint32_t root, const std::string& key) {
  const std::string path = RegistryKey(key);
  if (const int fault = FaultCode(FaultOp::kRegCreateKey, path)) return fault;
  // The root has to exist already; an unknown one is reported as a bad handle rather than created.
  RegKey* current = FindKey(root, "");
  if (current == nullptr) return kInvalidHandle;
  std::string walked;
  bool existed = true;
  for (const std::string& part : KeyParts(key)) {
    const std::unique_ptr<RegKey>* next = FindNamed(current->subkeys, part);
    // After the first missing part the remaining ones are missing too, and their parents have just
    // been created here. So the parent's protection is tested once, before anything is added, and
    // a refusal leaves the registry unchanged.
    if (next == nullptr) {
      // Creating a subkey needs write access to its parent.
      if (existed && IsProtected(root, walked)) return kAccessDenied;
      auto created = std::make_unique<RegKey>();
      created->name = part;
      RegKey* const added = created.get();
      InsertNamed(&current->subkeys, std::move(created));
      current = added;
      existed = false;
    } else {
      current = next->get();
    }
    // Holds the path of `current` for the next protection test; it is empty while that is the
    // root.
    walked += (walked.empty() ? "" : "\\") + part;
  }
  // An existing key is opened with full access.
  if (existed) {
    // Reached only when no key was created, so kRegOpenKey faults do not affect the creation of a
    // new key.
    if (const int fault = FaultCode(FaultOp::kRegOpenKey, path)) return fault;
    if (IsProtected(root, key)) return kAccessDenied;
  }
  return kOk;
}

int MemorySystem::RegOpenKey(uint32_t root, const std::string& key, bool fullAccess) {
  if (fullAccess) {
    // Faults and protection concern full access only; a read-only open succeeds whenever the key
    // exists.
    if (const int fault = FaultCode(FaultOp::kRegOpenKey, RegistryKey(key))) return fault;
  }
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  if (FindKey(root, key) == nullptr) return kFileNotFound;
  return fullAccess && IsProtected(root, key) ? kAccessDenied : kOk;
}

int MemorySystem::RegListSubkeys(uint32_t root, const std::string& key,
                                 std::vector<std::string>* names) {
  names->clear();
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  const RegKey* found = FindKey(root, key);
  if (found == nullptr) return kFileNotFound;
  // Subkeys come out in name order, because InsertNamed keeps them sorted; values, in contrast,
  // are listed in order of creation.
  for (const auto& subkey : found->subkeys) names->push_back(subkey->name);
  return kOk;
}

int MemorySystem::RegListValues(uint32_t root, const std::string& key,
                                std::vector<std::string>* names) {
  names->clear();
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  const RegKey* found = FindKey(root, key);
  if (found == nullptr) return kFileNotFound;
  for (const auto& value : found->values) names->push_back(value.first);
  return kOk;
}

int MemorySystem::RegQueryValue(uint32_t root, const std::string& key, const std::string& name,
                                RegValue* value) {
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  RegKey* found = FindKey(root, key);
  if (found == nullptr) return kFileNotFound;
  const auto* stored = found->FindValue(name);
  // `*value` is written only on success, so a caller's default survives a missing value.
  if (stored == nullptr) return kFileNotFound;
  *value = stored->second;
  return kOk;
}

int MemorySystem::RegSetValue(uint32_t root, const std::string& key, const std::string& name,
                              const RegValue& value) {
  const std::string path = RegistryKey(key);
  // The write fault is tested before the open fault, so it wins when both are injected. Both come
  // ahead of the existence checks and can thus be tested on a missing key.
  if (const int fault = FaultCode(FaultOp::kRegSetValue, path)) return fault;
  if (const int fault = FaultCode(FaultOp::kRegOpenKey, path)) return fault;
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  RegKey* found = FindKey(root, key);
  // Setting a value does not create its key; RegCreateKey has to be called first.
  if (found == nullptr) return kFileNotFound;
  if (IsProtected(root, key)) return kAccessDenied;
  if (auto* stored = found->FindValue(name)) {
    stored->second = value;  // keeps its place in the enumeration
  } else {
    found->values.emplace_back(name, value);
  }
  return kOk;
}

int MemorySystem::RegDeleteValue(uint32_t root, const std::string& key, const std::string& name) {
  const std::string path = RegistryKey(key);
  if (const int fault = FaultCode(FaultOp::kRegDeleteValue, path)) return fault;
  if (const int fault = FaultCode(FaultOp::kRegOpenKey, path)) return fault;
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  RegKey* found = FindKey(root, key);
  if (found == nullptr) return kFileNotFound;
  if (IsProtected(root, key)) return kAccessDenied;
  auto& values = found->values;
  const auto it = std::find_if(values.begin(), values.end(),
                               [&](const auto& value) { return EqualsNoCase(value.first, name); });
  if (it == values.end()) return kFileNotFound;
  values.erase(it);
  return kOk;
}

int MemorySystem::RegDeleteKey(uint32_t root, const std::string& key) {
  if (const int fault = FaultCode(FaultOp::kRegDeleteKey, RegistryKey(key))) return fault;
  if (FindKey(root, "") == nullptr) return kInvalidHandle;
  std::vector<std::string> parts = KeyParts(key);
  if (parts.empty()) return kAccessDenied;  // a root key cannot be deleted
  const RegKey* found = FindKey(root, key);
  if (found == nullptr) return kFileNotFound;
  // As on Windows NT, a key with subkeys is refused, so a tree has to be deleted from its leaves
  // upwards. Values do not prevent deletion.
  if (IsProtected(root, key) || !found->subkeys.empty()) return kAccessDenied;
  const std::string name = parts.back();
  parts.pop_back();
  // The parent is certain to exist, since the key itself was found; for a key directly below the
  // root the joined path is empty and gives the root.
  TakeNamed(&FindKey(root, Join(parts))->subkeys, name);
  return kOk;
}

// --- Files and folders.

int MemorySystem::GetAttributes(const std::string& path, uint32_t* attributes) {
  const Place place = Locate(path);
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  *attributes = place.entry->ReportedAttributes();
  return kOk;
}

int MemorySystem::SetAttributes(const std::string& path, uint32_t attributes) {
  const Place place = Locate(path);
  // The fault comes before the path errors, so an injected code is reported even for a path that
  // does not exist. The other changing file calls keep this order.
  if (const int fault = FaultCode(FaultOp::kSetAttributes, place.key)) return fault;
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  Node& entry = *place.entry;
  // Bits outside the settable mask keep their value, so a folder or link stays one whatever is
  // passed. Setting kAttrNormal on a plain file leaves 0, which is reported as kAttrNormal again.
  entry.attributes = (entry.attributes & ~kSettableAttributes) | (attributes & kSettableAttributes);
  return kOk;
}

int MemorySystem::ListFolder(const std::string& folder, std::vector<DirEntry>* entries) {
  return ListPlace(Locate(folder), entries);
}

int MemorySystem::ListPlace(const Place& place, std::vector<DirEntry>* entries) const {
  entries->clear();
  if (place.error != kOk) return place.error;
  if (!place.entry) return kPathNotFound;
  const Node* listed = Enter(place.entry.get(), 0);
  if (listed == nullptr) return place.entry->folder ? kPathNotFound : kNotADirectory;
  if (place.folder != nullptr) {  // drive roots have no "." and ".."
    for (const char* dots : {".", ".."}) {
      entries->push_back(DirEntry{dots, kAttrDirectory, 0, listed->written});
    }
  }
  for (const auto& child : listed->children) {
    entries->push_back(DirEntry{child->name, child->ReportedAttributes(),
                                child->folder ? 0 : child->data->bytes.size(), child->written});
  }
  return kOk;
}

int MemorySystem::CreateFolder(const std::string& path) {
  const Place place = Locate(path);
  if (const int fault = FaultCode(FaultOp::kCreateFolder, place.key)) return fault;
  if (place.error != kOk) return place.error;
  // Also catches a drive root, which always has an entry, before the null `folder` could be used
  // below. Missing parent folders are an error from Locate, not created.
  if (place.entry) return kAlreadyExists;
  InsertNamed(&place.folder->children, NewEntry(place.name, true, kAttrDirectory));
  return kOk;
}

int MemorySystem::RemoveFolder(const std::string& path) {
  const Place place = Locate(path);
  if (const int fault = FaultCode(FaultOp::kRemoveFolder, place.key)) return fault;
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  const Node& entry = *place.entry;
  if (place.folder == nullptr) return kAccessDenied;  // a drive root
  if (!entry.folder) return kNotADirectory;
  if (IsLocked(place.key)) return kSharingViolation;
  // Removing a link takes away only the link, so neither the target's contents nor the link's
  // read-only bit matters.
  if (!entry.IsLink()) {
    if (entry.attributes & kAttrReadOnly) return kAccessDenied;
    if (!entry.children.empty()) return kDirNotEmpty;
  }
  TakeNamed(&place.folder->children, place.name);
  return kOk;
}

int MemorySystem::DeleteFile(const std::string& path) {
  const Place place = Locate(path);
  if (const int fault = FaultCode(FaultOp::kDeleteFile, place.key)) return fault;
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  // What Wine does with a Unix link to a file: the target goes, the link stays.
  const std::string followed = FollowedFileLink(place);
  // The call starts again with the target's path, so faults, locks and the read-only bit are then
  // tested for the target.
  if (!followed.empty()) return DeleteFile(followed);
  const Node& entry = *place.entry;
  if (entry.folder) return kAccessDenied;
  // Tested before the read-only bit, so a busy read-only file reports a sharing violation.
  // `place.entry` keeps the node alive while it is taken out of the tree.
  if (IsLocked(place.key) || entry.IsOpen()) return kSharingViolation;
  if (entry.attributes & kAttrReadOnly) return kAccessDenied;
  TakeNamed(&place.folder->children, place.name);
  return kOk;
}

int MemorySystem::MoveFile(const std::string& from, const std::string& to, bool replace) {
  // Both places are resolved before anything changes, and their folder pointers stay valid
  // throughout because only the moved and the replaced entry leave their folders.
  const Place source = Locate(from);
  const Place target = Locate(to);
  // A fault may be injected on either end of the move; when both match, the source's code is
  // reported.
  if (const int fault = FaultCode(FaultOp::kMove, source.key)) return fault;
  if (const int fault = FaultCode(FaultOp::kMove, target.key)) return fault;
  if (source.error != kOk) return source.error;
  if (!source.entry) return kFileNotFound;
  if (source.folder == nullptr) return kAccessDenied;
  const std::shared_ptr<Node> moving = source.entry;
  if (IsLocked(source.key) || moving->IsOpen()) return kSharingViolation;
  if (target.error != kOk) return target.error;
  if (target.folder == nullptr) return kAccessDenied;

  if (target.entry == moving) {  // the same entry: at most its letter case changes
    // Renaming "a.txt" to "A.TXT" finds its own entry as the target. It must be handled before the
    // checks for an existing target, which would refuse it or remove the file.
    moving->name = target.name;
    InsertNamed(&target.folder->children, TakeNamed(&source.folder->children, source.name));
    return kOk;
  }
  // Moving a folder into itself or below itself would cut it off from the drive and make the tree
  // own itself in a circle.
  if (moving->folder && (moving.get() == target.folder || moving->Contains(target.folder))) {
    return kInvalidParameter;
  }
  if (target.entry) {
    if (!replace) return kAlreadyExists;
    const Node& replaced = *target.entry;
    // Replacement works only from file to file, and not when the target is read-only, locked or
    // open.
    if (moving->folder || replaced.folder || (replaced.attributes & kAttrReadOnly) ||
        IsLocked(target.key) || replaced.IsOpen()) {
      return kAccessDenied;
    }
  }
  if (moving->folder && !moving->IsLink()) {
    // Only real folders are bound to their drive; files and folder links may move to another one.
    if (source.drive != target.drive) return kNotSameDevice;
    // A busy file anywhere below blocks the move of the folder; the source's key is the prefix
    // under which its locks are looked for.
    if (HoldsBusyFile(*moving, source.key)) return kAccessDenied;
  }
  // The old target goes out before the source goes in, since InsertNamed would otherwise leave two
  // entries with one name.
  if (target.entry) TakeNamed(&target.folder->children, target.name);
  std::shared_ptr<Node> taken = TakeNamed(&source.folder->children, source.name);
  // The name is changed while the entry is outside any folder, so that InsertNamed sorts it by the
  // new name.
  taken->name = target.name;
  InsertNamed(&target.folder->children, std::move(taken));
  return kOk;
}

int MemorySystem::OpenFile(const std::string& path, FileMode mode,
                           std::unique_ptr<FileHandle>* file) {
  file->reset();
  const Place place = Locate(path);
  const FaultOp op = mode == FileMode::kRead ? FaultOp::kOpenRead : FaultOp::kOpenWrite;
  if (const int fault = FaultCode(op, place.key)) return fault;
  if (place.error != kOk) return place.error;
  if (place.entry && place.entry->IsLink() && !place.entry->folder) {
    // Opening a link to a file opens its target, as on Windows and Wine alike.
    return OpenFile(place.entry->linkTarget, mode, file);
  }
  std::shared_ptr<Node> entry = place.entry;
  if (entry) {
    if (entry->folder) return kAccessDenied;
    // The name is taken before any sharing is asked about.
    if (mode == FileMode::kCreateNew) return kFileExists;
    if (IsLocked(place.key)) return kSharingViolation;
    if (mode != FileMode::kRead) {
      // Writers let others read only, so a second writer is refused.
      if (entry->writers > 0) return kSharingViolation;
      if (entry->attributes & kAttrReadOnly) return kAccessDenied;
    }
    if (mode == FileMode::kCreateAlways) {
      // CreateFile refuses to replace a hidden or system file with a normal one.
      if (entry->attributes & (kAttrHidden | kAttrSystem)) return kAccessDenied;
      entry->data->bytes.clear();
      entry->attributes = kAttrArchive;
      entry->written = CurrentFileTime();
    }
  } else {
    if (mode == FileMode::kRead || mode == FileMode::kOpenExisting) return kFileNotFound;
    if (fileCountLimited_) {
      if (newFilesLeft_ == 0) return kDiskFull;
      --newFilesLeft_;
    }
    entry = NewEntry(place.name, false, kAttrArchive);
    InsertNamed(&place.folder->children, entry);
  }
  *file = std::make_unique<MemoryFile>(this, std::move(entry), mode,
                                       FaultCode(FaultOp::kFileSize, place.key));
  return kOk;
}

int MemorySystem::OpenForRemoval(const std::string& path, bool toEmpty,
                                 std::unique_ptr<RemovalHandle>* entry) {
  entry->reset();
  const Place place = Locate(path);
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  // As with Wine's links to files, the handle reaches the target; only its final path tells.
  const std::string followed = FollowedFileLink(place);
  if (!followed.empty()) return OpenForRemoval(followed, toEmpty, entry);
  if (IsLocked(place.key)) return kSharingViolation;
  std::vector<std::string> parts;
  SplitPath(path, &parts);
  *entry = std::make_unique<MemoryRemoval>(this, place.entry, Join(parts));
  return kOk;
}

int MemorySystem::GetFileTimes(const std::string& path, uint64_t* created, uint64_t* accessed,
                               uint64_t* written) {
  const Place place = Locate(path);
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  *created = place.entry->created;
  *accessed = place.entry->accessed;
  *written = place.entry->written;
  return kOk;
}

int MemorySystem::SetFileTimes(const std::string& path, uint64_t created, uint64_t accessed,
                               uint64_t written) {
  const Place place = Locate(path);
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  Node& entry = *place.entry;
  // Zero means "leave this time as it is", so one time can be set without knowing the others.
  if (created != 0) entry.created = created;
  if (accessed != 0) entry.accessed = accessed;
  if (written != 0) entry.written = written;
  return kOk;
}

int MemorySystem::RecycleFile(const std::string& path) {
  const Place place = Locate(path);
  if (const int fault = FaultCode(FaultOp::kRecycle, place.key)) return fault;
  if (place.error != kOk) return place.error;
  if (!place.entry) return kFileNotFound;
  const std::string followed = FollowedFileLink(place);
  // The target is what gets recycled and recorded; the link stays in place.
  if (!followed.empty()) return RecycleFile(followed);
  if (place.folder == nullptr) return kAccessDenied;
  const Node& entry = *place.entry;
  if (IsLocked(place.key) || entry.IsOpen()) return kSharingViolation;
  // A real folder goes with all its contents, so one busy file below it stops the whole operation.
  // MoveFile answers the same situation with kAccessDenied.
  if (entry.folder && !entry.IsLink() && HoldsBusyFile(entry, place.key)) return kSharingViolation;
  TakeNamed(&place.folder->children, place.name);
  std::vector<std::string> parts;
  // Recorded in normal form: "c:/a/./b" becomes "C:\a\b", with the letter case of the names as
  // passed in.
  SplitPath(path, &parts);
  recycled_.push_back(Join(parts));
  return kOk;
}

std::vector<std::string> MemorySystem::LogicalDrives() {
  std::vector<std::string> roots;
  // The roots come out in letter order, because AddDrive inserts them sorted.
  for (const auto& drive : drives_->children) roots.push_back(drive->name + "\\");
  return roots;
}

int MemorySystem::DriveTypeOf(const std::string& root) {
  const std::shared_ptr<Node>* drive = FindNamed(drives_->children, root.substr(0, 2));
  return drive != nullptr ? (*drive)->driveType : kDriveNoRootDir;
}

int MemorySystem::DriveSpace(const std::string& root, uint64_t* freeBytes, uint64_t* totalBytes) {
  if (DriveTypeOf(root) == kDriveNoRootDir) return kPathNotFound;
  // A drive without a set limit has room for more than any test writes.
  *freeBytes = diskLimited_ ? diskBytesLeft_ : (uint64_t{1} << 40);
  *totalBytes = *freeBytes;
  return kOk;
}

int MemorySystem::DriveFileSystem(const std::string& root, std::string* name) {
  if (DriveTypeOf(root) == kDriveNoRootDir) return kPathNotFound;
  const auto found = fileSystems_.find(LowerCase(root.substr(0, 2)));
  *name = found != fileSystems_.end() ? found->second : "NTFS";
  return kOk;
}

int MemorySystem::CreateVanishingFile(const std::string& path, std::unique_ptr<FileHandle>* file) {
  const int result = OpenFile(path, FileMode::kCreateNew, file);
  if (result != kOk) return result;
  static_cast<MemoryFile*>(file->get())->VanishOnClose(path);
  ++vanishingMade_;
  return kOk;
}

// GetTempPath's order: TMP, TEMP, USERPROFILE, then the Windows folder.
std::string MemorySystem::TempFolder() {
  std::string folder;
  if (!GetEnvironment("TMP", &folder) && !GetEnvironment("TEMP", &folder) &&
      !GetEnvironment("USERPROFILE", &folder)) {
    folder = windowsFolder_;
  }
  // Emptiness is tested first, because back() must not be called on an empty string. "C:\TEMP"
  // becomes "C:\TEMP\".
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

int MemorySystem::FinalPath(const std::string& path, std::string* finalPath) {
  return FinalPathAt(path, 0, finalPath);
}

// Walks the path as the file system does: every link on the way is followed, the last component
// is opened itself when it is a reparse point (a Windows link), and followed otherwise.
int MemorySystem::FinalPathAt(const std::string& path, int depth, std::string* finalPath) const {
  std::vector<std::string> parts;
  if (!SplitPath(path, &parts)) return kPathNotFound;
  const std::shared_ptr<Node>* drive = FindNamed(drives_->children, parts[0]);
  if (drive == nullptr) return kPathNotFound;
  std::string reached = (*drive)->name;
  Node* folder = drive->get();
  for (size_t i = 1; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // Windows distinguishes a missing last component from a missing folder on the way, so the code
    // depends on the position.
    const int missing = last ? kFileNotFound : kPathNotFound;
    const std::shared_ptr<Node>* next = FindNamed(folder->children, parts[i]);
    if (next == nullptr) return missing;
    Node* entry = next->get();
    // Takes the stored spelling, so "c:\temp" comes out as "C:\TEMP".
    reached += "\\" + entry->name;
    const bool opensItself =
        !entry->IsLink() || (last && (entry->attributes & kAttrReparsePoint) != 0);
    if (!opensItself) {
      if (depth >= kMaxLinkDepth) return missing;
      // Replaces the path so far by the target's own. If "C:\link" leads to "C:\TEMP", then for
      // "C:\link\f" `reached` goes from "C:\link" to "C:\TEMP", and the next round adds "\f".
      if (FinalPathAt(entry->linkTarget, depth + 1, &reached) != kOk) return missing;
      if (last) break;
      // The recursive call yields only text, so the folder in which the walk continues has to be
      // located separately.
      const Place target = Locate(entry->linkTarget, depth + 1);
      entry = target.entry ? Enter(target.entry.get(), depth + 1) : nullptr;
      if (entry == nullptr) return kPathNotFound;
    }
    if (last) break;
    if (!entry->folder) return kPathNotFound;
    folder = entry;
  }
  // A bare drive is reported with its backslash, "C:\", since the loop added nothing to it.
  if (parts.size() == 1) reached += "\\";
  *finalPath = reached;
  return kOk;
}

// --- Process and environment.

bool MemorySystem::GetEnvironment(const std::string& name, std::string* value) {
  const auto found = environment_.find(UpperCase(name));
  if (found == environment_.end()) return false;
  *value = found->second;
  return true;
}

ProcessResult MemorySystem::RunAndWait(const std::string& commandLine, const std::string&, uint32_t,
                                       int, uint32_t) {
  // Nothing is run: the command line is recorded and success reported at once.
  startedCommands_.push_back(commandLine);
  // Steps of 8 leave room for the second number: the first call gives 4104 and 4108, the next 4112
  // and 4116, so no number repeats.
  const uint32_t processId = 0x1000 + 8 * static_cast<uint32_t>(startedCommands_.size());
  return ProcessResult{true, processId, processId + 4};
}

System::InstanceClaim MemorySystem::ClaimSingleInstance(const std::string& name) {
  // As the kernel: a backslash separates a namespace, and only these two exist.
  const std::vector<std::string> parts = SplitText(LowerCase(name), '\\');
  // "Global\Name" and "Local\Name" pass in any letter case, as does a name without a backslash;
  // another prefix or a second backslash fails.
  if (parts.size() > 2 || (parts.size() == 2 && parts[0] != "global" && parts[0] != "local")) {
    return InstanceClaim::kFailed;
  }
  // The first claim of a name stores it. Names are compared exactly, with case, although the
  // prefix check ignores case.
  return instances_.insert(name).second ? InstanceClaim::kClaimed : InstanceClaim::kAnotherRuns;
}

std::string MemorySystem::ErrorDescription(int code) {
  for (const ErrorText& known : kErrorTexts) {
    if (known.code == code) return known.text;
  }
  return "Unknown error " + std::to_string(code);
}

std::string MemorySystem::MonthName(int month) {
  // Months count from 1; numbers outside 1 to 12 give an empty string instead of reading past the
  // table.
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string();
}

std::string MemorySystem::ToAnsi(const std::string& utf8) { return Utf8ToWindows1252(utf8); }
std::string MemorySystem::FromAnsi(const std::string& bytes) { return Windows1252ToUtf8(bytes); }
bool MemorySystem::FromCodePage(const std::string& bytes, int codePage, std::string* utf8) {
  if (codePage == 1252) {
    *utf8 = Windows1252ToUtf8(bytes);
  } else if (codePage == 1251) {
    *utf8 = Windows1251ToUtf8(bytes);
  } else {
    return false;
  }
  return true;
}

// --- User interface services.

uint32_t MemorySystem::SystemColour(int index) {
  // A colour set for a test takes precedence over the classic table; an index found in neither
  // gives black, 0.
  const auto set = colours_.find(index);
  if (set != colours_.end()) return set->second;
  constexpr int kCount = static_cast<int>(sizeof(kClassicColours) / sizeof(kClassicColours[0]));
  return index >= 0 && index < kCount ? kClassicColours[index] : 0;
}

int16_t MemorySystem::AsyncKeyState(int virtualKey) {
  uint16_t state = 0;
  const auto held = heldKeys_.find(virtualKey);
  // The high bit means held now, which makes the returned value negative. It stays on through
  // repeated reads until HoldKey releases the key.
  if (held != heldKeys_.end() && held->second) state |= 0x8000;
  // The low bit means pressed since the last read, and erase uses the press up: after one PressKey
  // the first read gives 1 and the second 0.
  if (pressedKeys_.erase(virtualKey) > 0) state |= 0x0001;
  return static_cast<int16_t>(state);
}

bool MemorySystem::GetAccessibilityFlags(AccessibilityFeature feature, uint32_t* flags) {
  const auto found = accessibility_.find(feature);
  if (found == accessibility_.end()) return false;
  *flags = found->second;
  return true;
}

bool MemorySystem::SetAccessibilityFlags(AccessibilityFeature feature, uint32_t flags) {
  const auto found = accessibility_.find(feature);
  if (found == accessibility_.end()) return false;
  found->second = flags;
  return true;
}

int MemorySystem::MessageBox(const std::string& text, uint32_t flags, const std::string& title,
                             intptr_t owner) {
  shownMessages_.push_back(ShownMessage{text, flags, title, owner});
  if (!messageAnswers_.empty()) {
    const int answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
  }
  switch (flags & 0xF) {
    case kMbOkCancel:
    case kMbYesNoCancel:
    case 0x5:  // retry, cancel
    case 0x6:  // cancel, try again, continue
      return kIdCancel;
    case kMbAbortRetryIgnore:
      return kIdAbort;
    case kMbYesNo:
      return kIdYes;
    default:
      return kIdOk;
  }
}

namespace {

bool Answer(std::deque<std::string>* answers, std::string* path) {
  if (answers->empty()) return false;
  const std::string answer = answers->front();
  answers->pop_front();
  // A queued empty string stands for a cancelled dialog: it is used up, but `*path` keeps its
  // value. An empty queue also counts as cancelled.
  if (answer.empty()) return false;
  *path = answer;
  return true;
}

}  // namespace

bool MemorySystem::ChooseFile(intptr_t, uint32_t flags, const std::string&, const std::string&,
                              std::string* path) {
  fileStarts_.push_back(*path);
  fileFlags_.push_back(flags);
  return Answer(&fileAnswers_, path);
}

bool MemorySystem::ChooseFolder(intptr_t, const std::string&, uint32_t, std::string* path) {
  return Answer(&folderAnswers_, path);
}

bool MemorySystem::EmptyClipboard() {
  ++clipboardEmptied_;
  return true;
}

int MemorySystem::ShellOpen(const std::string& target) {
  openedTargets_.push_back(target);
  return kOk;
}

}  // namespace nimbra

namespace nimbra {

int MemorySystem::RegisterScheduledTask(const std::string& name, const std::string& xml) {
  if (name.empty() || xml.empty()) return kInvalidParameter;
  tasks_[LowerCase(name)] = xml;
  return kOk;
}

int MemorySystem::ScheduledTaskXml(const std::string& name, std::string* xml) {
  const auto found = tasks_.find(LowerCase(name));
  if (found == tasks_.end()) return kFileNotFound;
  *xml = found->second;
  return kOk;
}

int MemorySystem::DeleteScheduledTask(const std::string& name) {
  return tasks_.erase(LowerCase(name)) > 0 ? kOk : kFileNotFound;
}

}  // namespace nimbra
