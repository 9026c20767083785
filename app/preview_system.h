// A dry run over any system: reads go to the system underneath, every change is recorded instead
// of made, and later reads answer as if the recorded changes had been made.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/system.h"

namespace nimbra {

enum class ChangeKind {
  kDeleteFile,
  kRecycle,    // a file or folder (with its tree) into the Recycle Bin
  kWriteFile,  // data written into a file (a zero pass when `zeroPass`)
  kSetAttributes,
  kSetFileTimes,
  kMove,
  kCreateFolder,
  kRemoveFolder,
  kRegCreateKey,
  kRegSetValue,
  kRegDeleteValue,
  kRegDeleteKey,
  kEmptyClipboard,
  kDeleteRows,  // rows of a database table: `valueName` names the table
};

// A database row as a preview saw it: its key (the row id, which an integer primary key such as
// urls.id or moz_places.id is) and a digest of its content, so that a row that changed since
// is told from the one that was listed.
struct RowMark {
  int64_t key = 0;
  uint64_t digest = 0;
};

// Whom a change is done for: the wash run's group and item at the time.
struct ChangeOwner {
  std::string group;
  std::string item;
};

// One change that was asked for and would have succeeded.
struct RecordedChange {
  ChangeKind kind = ChangeKind::kDeleteFile;
  ChangeOwner owner;
  std::string path;         // file or folder; for the registry, the key below `root`
  std::string target;       // the destination of a move
  uint32_t root = 0;        // registry root
  std::string valueName;    // registry value
  RegValue value;           // the value written
  uint32_t attributes = 0;  // what SetAttributes sets; else the attributes found
  uint64_t size = 0;        // a file's size as found before the change
  uint64_t writeTime = 0;   // a file's write time as found before the change
  bool zeroPass = false;    // kWriteFile: zeros from the start over the whole length
  bool link = false;        // the path was a link itself: the change leaves its target alone
  uint64_t rowCount = 0;    // kDeleteRows: the rows that would go
  std::vector<std::string> rowStatements;  // kDeleteRows: the statements that select them
};

class PreviewSystem : public System {
 public:
  explicit PreviewSystem(System& real);
  ~PreviewSystem() override;

  // Tells whom each change belongs to (asked at every recorded change).
  void SetOwnerSource(std::function<ChangeOwner()> source) { ownerSource_ = std::move(source); }
  const std::vector<RecordedChange>& Changes() const { return changes_; }
  // How many rows of a table a database's statements would delete (SQLite writes past the
  // seam, so the database work records its own deletions here), with those statements, which
  // give the rows themselves when a list needs them; recorded even when none would go, so a
  // later preview still knows the table as one the item deletes from.
  void RecordRowDeletions(const std::string& database, const std::string& table, uint64_t rows,
                          std::vector<std::string> statements);

  // --- Registry.
  int RegCreateKey(uint32_t root, const std::string& key) override;
  int RegOpenKey(uint32_t root, const std::string& key, bool fullAccess) override;
  int RegListSubkeys(uint32_t root, const std::string& key,
                     std::vector<std::string>* names) override;
  int RegListValues(uint32_t root, const std::string& key,
                    std::vector<std::string>* names) override;
  int RegQueryValue(uint32_t root, const std::string& key, const std::string& name,
                    RegValue* value) override;
  int RegSetValue(uint32_t root, const std::string& key, const std::string& name,
                  const RegValue& value) override;
  int RegDeleteValue(uint32_t root, const std::string& key, const std::string& name) override;
  int RegDeleteKey(uint32_t root, const std::string& key) override;

  // --- Files and folders.
  int GetAttributes(const std::string& path, uint32_t* attributes) override;
  int SetAttributes(const std::string& path, uint32_t attributes) override;
  int ListFolder(const std::string& folder, std::vector<DirEntry>* entries) override;
  int CreateFolder(const std::string& path) override;
  int RemoveFolder(const std::string& path) override;
  int DeleteFile(const std::string& path) override;
  int MoveFile(const std::string& from, const std::string& to, bool replace) override;
  int OpenFile(const std::string& path, FileMode mode, std::unique_ptr<FileHandle>* file) override;
  int OpenForRemoval(const std::string& path, bool toEmpty,
                     std::unique_ptr<RemovalHandle>* entry) override;
  int GetFileTimes(const std::string& path, uint64_t* created, uint64_t* accessed,
                   uint64_t* written) override;
  int SetFileTimes(const std::string& path, uint64_t created, uint64_t accessed,
                   uint64_t written) override;
  int RecycleFile(const std::string& path) override;
  std::vector<std::string> LogicalDrives() override { return real_.LogicalDrives(); }
  int DriveTypeOf(const std::string& root) override { return real_.DriveTypeOf(root); }
  int DriveSpace(const std::string& root, uint64_t* freeBytes, uint64_t* totalBytes) override {
    return real_.DriveSpace(root, freeBytes, totalBytes);
  }
  int DriveFileSystem(const std::string& root, std::string* name) override {
    return real_.DriveFileSystem(root, name);
  }
  // A preview writes nothing.
  int CreateVanishingFile(const std::string&, std::unique_ptr<FileHandle>*) override {
    return kAccessDenied;
  }
  std::string WindowsFolder() override { return real_.WindowsFolder(); }
  std::string SystemFolder() override { return real_.SystemFolder(); }
  std::string TempFolder() override { return real_.TempFolder(); }
  int FinalPath(const std::string& path, std::string* finalPath) override;
  std::string LongPath(const std::string& path) override { return real_.LongPath(path); }
  std::vector<std::string> KnownFolders() override { return real_.KnownFolders(); }

  // --- Process and environment: read from the system underneath; nothing is started.
  std::string ModuleFileName() override { return real_.ModuleFileName(); }
  std::string CommandLineArguments() override { return real_.CommandLineArguments(); }
  bool GetEnvironment(const std::string& name, std::string* value) override {
    return real_.GetEnvironment(name, value);
  }
  uint32_t PackedVersion() override { return real_.PackedVersion(); }
  std::string UserName() override { return real_.UserName(); }
  std::string CurrentUserSid() override { return real_.CurrentUserSid(); }
  LocalTime Now() override { return real_.Now(); }
  uint64_t FileTimeNow() override { return real_.FileTimeNow(); }
  uint32_t TickCount() override { return real_.TickCount(); }
  void Sleep(uint32_t milliseconds) override { real_.Sleep(milliseconds); }
  ProcessResult RunAndWait(const std::string&, const std::string&, uint32_t, int,
                           uint32_t) override {
    return ProcessResult{};
  }
  InstanceClaim ClaimSingleInstance(const std::string& name) override {
    return real_.ClaimSingleInstance(name);
  }
  std::string ErrorDescription(int code) override { return real_.ErrorDescription(code); }
  std::string MonthName(int month) override { return real_.MonthName(month); }
  std::string ToAnsi(const std::string& utf8) override { return real_.ToAnsi(utf8); }
  std::string FromAnsi(const std::string& bytes) override { return real_.FromAnsi(bytes); }
  bool FromCodePage(const std::string& bytes, int codePage, std::string* utf8) override {
    return real_.FromCodePage(bytes, codePage, utf8);
  }

  // --- User interface services.
  uint32_t SystemColour(int index) override { return real_.SystemColour(index); }
  ScreenInfo Screen() override { return real_.Screen(); }
  int16_t AsyncKeyState(int virtualKey) override { return real_.AsyncKeyState(virtualKey); }
  bool GetAccessibilityFlags(AccessibilityFeature feature, uint32_t* flags) override {
    return real_.GetAccessibilityFlags(feature, flags);
  }
  bool SetAccessibilityFlags(AccessibilityFeature feature, uint32_t flags) override {
    return real_.SetAccessibilityFlags(feature, flags);
  }
  int MessageBox(const std::string& text, uint32_t flags, const std::string& title,
                 intptr_t owner) override {
    return real_.MessageBox(text, flags, title, owner);
  }
  bool ChooseFile(intptr_t owner, uint32_t flags, const std::string& title,
                  const std::string& filter, std::string* path) override {
    return real_.ChooseFile(owner, flags, title, filter, path);
  }
  bool ChooseFolder(intptr_t owner, const std::string& title, uint32_t flags,
                    std::string* path) override {
    return real_.ChooseFolder(owner, title, flags, path);
  }
  bool EmptyClipboard() override;
  int ShellOpen(const std::string&) override { return kOk; }
  int RegisterScheduledTask(const std::string&, const std::string&) override {
    return kAccessDenied;
  }
  int ScheduledTaskXml(const std::string& name, std::string* xml) override {
    return real_.ScheduledTaskXml(name, xml);
  }
  int DeleteScheduledTask(const std::string&) override { return kAccessDenied; }

 private:
  class OverlayFile;
  class PreviewRemoval;
  // A file or folder that exists only in the overlay (created, or the target of a move).
  struct Added {
    std::string name;  // as written
    bool folder = false;
    uint32_t attributes = 0;
    std::string movedFrom;  // a moved file's contents stay at its old place underneath
  };
  // The contents of a file written in the overlay: `zeroes` bytes of zero from the start, then
  // the file underneath; or, once anything else was written, `bytes` alone.
  struct Contents {
    uint64_t size = 0;
    uint64_t zeroes = 0;
    bool materialised = false;
    std::string bytes;
  };
  // A file as the overlay sees it, gathered once for a change.
  struct Found {
    int error = kOk;
    bool added = false;
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint64_t writeTime = 0;
  };

  RecordedChange& Record(ChangeKind kind, const std::string& path);
  // Whether the path or a folder above it was removed in the overlay (kOk when neither).
  int GoneCode(const std::string& key) const;
  bool Exists(const std::string& path, uint32_t* attributes);
  Found Find(const std::string& path);
  // The entry of a file or folder in a listing kept from its folder; null when none is kept.
  const DirEntry* ListedEntry(const std::string& key) const;
  // True when nothing is left in the folder as the overlay sees it.
  bool HoldsNothing(const std::string& path);
  // 32 when the file underneath is held open without sharing; 0 otherwise.
  int LockCode(const std::string& path);
  void Remove(const std::string& key);
  void CommitWrite(const std::string& path, Contents contents, bool zeroPassOnly, bool wrote,
                   const Found& before);
  std::string ReadUnderneath(const std::string& path);
  void RememberListing(const std::string& folderKey, const std::vector<DirEntry>& entries);

  // Registry overlay.
  static std::string RegKeyText(uint32_t root, const std::string& key);
  bool RegKeyGone(uint32_t root, const std::string& key) const;
  bool RegKeyAdded(uint32_t root, const std::string& key) const;
  bool RegKeyExists(uint32_t root, const std::string& key);
  // 5 when the key underneath refuses writing.
  int RegWriteCode(uint32_t root, const std::string& key);

  System& real_;
  std::function<ChangeOwner()> ownerSource_;
  std::vector<RecordedChange> changes_;

  // Case-folded paths removed with their trees (looked up by any part of a path, uncopied).
  std::set<std::string, std::less<>> gone_;
  std::map<std::string, Added> added_;  // case-folded path -> entry
  std::map<std::string, uint32_t> attributes_;
  std::map<std::string, Contents> contents_;
  // The latest listings underneath (case-folded folder key -> case-folded name -> entry): the
  // attributes, size and time of what is removed from them, and whether a folder whose entries
  // are all removed is empty, without asking the system again. A folder's listing goes with it.
  std::map<std::string, std::map<std::string, DirEntry>> listings_;

  std::set<std::string> goneKeys_;                    // "root\key", case-folded
  std::set<std::string> addedKeys_;                   // "root\key", case-folded
  std::map<std::string, std::string> addedKeyNames_;  // case-folded -> as written
  std::set<std::string> goneValues_;                  // "root\key" "\n" name, case-folded
  std::map<std::string, std::pair<std::string, RegValue>> setValues_;  // same keys -> name, value
};

}  // namespace nimbra
