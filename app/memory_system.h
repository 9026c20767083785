// The in-memory substitute of the operating system: a registry, a drive tree and scripted
// user-interface answers, with injectable failures. It is how the core is tested fast.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/system.h"

namespace nimbra {

// Operations that a failure can be injected into.
enum class FaultOp {
  kOpenRead,   // OpenFile in kRead mode
  kOpenWrite,  // OpenFile in any writing mode
  kFileSize,   // the length query of a file opened afterwards
  kDeleteFile,
  kRemoveFolder,
  kCreateFolder,
  kMove,
  kSetAttributes,
  kRecycle,
  kRegCreateKey,
  kRegSetValue,
  kRegDeleteValue,
  kRegDeleteKey,
  kRegOpenKey,  // RegOpenKey with full access (and writes through it)
};

class MemorySystem : public System {
 public:
  MemorySystem();
  ~MemorySystem() override;

  // --- Set-up of the simulated machine.
  // Adds a drive ("C:\") of the given type; drive C: (fixed) exists from the start.
  void AddDrive(const std::string& root, int driveType);
  // Creates every folder of the path.
  void MakeFolders(const std::string& path);
  // Creates or replaces a file (parents are created) with the given bytes.
  void PutFile(const std::string& path, const std::string& bytes,
               uint32_t attributes = kAttrArchive);
  // The bytes of a file; empty when missing.
  std::string FileBytes(const std::string& path) const;
  bool Exists(const std::string& path) const;
  // A folder link (junction / symbolic link) whose target is `target`; listing the parent shows it
  // with kAttrDirectory | kAttrReparsePoint. Opening a path through it reaches the target.
  void MakeFolderLink(const std::string& path, const std::string& target);
  // A link to a file. As Wine shows a Unix link, it carries plain attributes and everything done
  // to it (open, write, delete) reaches the target; only FinalPath tells. With `reparsePoint` it
  // is a Windows symbolic link instead: marked as a reparse point, opened itself by FinalPath,
  // and deleting it removes the link alone.
  void MakeFileLink(const std::string& path, const std::string& target, bool reparsePoint = false);
  // A second name of an existing file: both names share its bytes and streams.
  void MakeHardLink(const std::string& path, const std::string& existing);
  // A named data stream (":name") of an existing file, and its bytes (empty when missing).
  void PutStream(const std::string& path, const std::string& stream, const std::string& bytes);
  std::string StreamBytes(const std::string& path, const std::string& stream) const;
  // The path each entry had when a removal handle deleted it, in order.
  const std::vector<std::string>& DeletedNames() const { return deletedNames_; }
  // What KnownFolders answers.
  void SetKnownFolders(std::vector<std::string> folders) { knownFolders_ = std::move(folders); }
  void SetFileWriteTime(const std::string& path, uint64_t writeTime);

  // Everything moved to the Recycle Bin, in order (original paths).
  const std::vector<std::string>& RecycledPaths() const { return recycled_; }

  void SetPackedVersion(uint32_t packed) { packedVersion_ = packed; }
  void SetUserName(const std::string& name) { userName_ = name; }
  void SetUserSid(const std::string& sid) { userSid_ = sid; }
  void SetModuleFileName(const std::string& path) { moduleFileName_ = path; }
  void SetCommandLineArguments(const std::string& text) { commandLine_ = text; }
  void SetEnvironment(const std::string& name, const std::string& value);
  void UnsetEnvironment(const std::string& name);
  void SetNow(const LocalTime& now) {
    now_ = now;
    lastFileTime_ = 0;  // a clock set by the test gives exactly its time again
  }
  void SetTickCount(uint32_t ticks) { ticks_ = ticks; }
  void SetSystemColour(int index, uint32_t colour) { colours_[index] = colour; }
  void SetScreen(const ScreenInfo& screen) { screen_ = screen; }
  void SetWindowsFolder(const std::string& path) { windowsFolder_ = path; }

  // --- Injected failures.
  // Every operation `op` on `path` (compared case-insensitively; an empty path means every path)
  // fails with `code`, until cleared.
  void FailOn(FaultOp op, const std::string& path, int code);
  void ClearFailures();
  // A file that is open elsewhere without sharing: opening, deleting, moving it fail with 32.
  void LockFile(const std::string& path);
  void UnlockFile(const std::string& path);
  // Writes fail with 112 once `bytes` more bytes have been written (any file).
  void SetDiskFullAfter(uint64_t bytes);
  // New files fail with 112 once `count` more have been made (the volume has no free record).
  void SetNewFileLimit(uint64_t count);
  // What DriveFileSystem answers for the drive ("NTFS" unless set).
  void SetFileSystem(const std::string& root, const std::string& name);
  // The files made by CreateVanishingFile so far, whether or not they are gone again.
  uint64_t VanishingFilesMade() const { return vanishingMade_; }
  // A registry key that exists but denies full access: opening it for writing and deleting it
  // (or values in it) fail with 5.
  void ProtectKey(uint32_t root, const std::string& key);

  // --- Scripted user interface.
  // Keys: held keys give bit 15; a press gives bit 0 once, on the next read.
  void HoldKey(int virtualKey, bool held);
  void PressKey(int virtualKey);
  // Message boxes answer from this queue (kIdOk... kIdNo); an empty queue answers kIdCancel for
  // boxes with a Cancel button, else the first button of the box.
  void QueueMessageBoxAnswer(int answer);
  struct ShownMessage {
    std::string text;
    uint32_t flags = 0;
    std::string title;
    intptr_t owner = 0;  // the window the box was given (0: none, so nothing behind it waits)
  };
  const std::vector<ShownMessage>& ShownMessages() const { return shownMessages_; }
  // File and folder choosers answer from these queues; an empty answer means cancelled.
  void QueueChooseFileAnswer(const std::string& path);
  // The file name each file chooser opened with, in order.
  const std::vector<std::string>& ChooseFileStarts() const { return fileStarts_; }
  // The flags of each file dialog asked for, in order.
  const std::vector<uint32_t>& ChooseFileFlags() const { return fileFlags_; }
  void QueueChooseFolderAnswer(const std::string& path);
  // The scheduled tasks' definitions by name, as RegisterScheduledTask left them.
  const std::map<std::string, std::string>& ScheduledTasks() const { return tasks_; }
  // Processes started through RunAndWait, in order.
  const std::vector<std::string>& StartedCommands() const { return startedCommands_; }
  const std::vector<std::string>& OpenedTargets() const { return openedTargets_; }
  int ClipboardEmptied() const { return clipboardEmptied_; }
  // Holds the single-instance name as if another instance ran.
  void SimulateOtherInstance(const std::string& name) { instances_.insert(name); }

  // --- System.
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
  std::vector<std::string> LogicalDrives() override;
  int DriveTypeOf(const std::string& root) override;
  int DriveSpace(const std::string& root, uint64_t* freeBytes, uint64_t* totalBytes) override;
  int DriveFileSystem(const std::string& root, std::string* name) override;
  int CreateVanishingFile(const std::string& path, std::unique_ptr<FileHandle>* file) override;
  std::string WindowsFolder() override { return windowsFolder_; }
  std::string SystemFolder() override { return windowsFolder_ + "\\system32"; }
  std::string TempFolder() override;
  int FinalPath(const std::string& path, std::string* finalPath) override;
  std::string LongPath(const std::string& path) override { return path; }
  std::vector<std::string> KnownFolders() override { return knownFolders_; }

  std::string ModuleFileName() override { return moduleFileName_; }
  std::string CommandLineArguments() override { return commandLine_; }
  bool GetEnvironment(const std::string& name, std::string* value) override;
  uint32_t PackedVersion() override { return packedVersion_; }
  std::string UserName() override { return userName_; }
  std::string CurrentUserSid() override { return userSid_; }
  LocalTime Now() override { return now_; }
  uint64_t FileTimeNow() override;
  uint32_t TickCount() override { return ticks_; }
  void Sleep(uint32_t milliseconds) override { ticks_ += milliseconds; }
  ProcessResult RunAndWait(const std::string& commandLine, const std::string& folder,
                           uint32_t timeoutMs, int showWindow, uint32_t priorityClass) override;
  InstanceClaim ClaimSingleInstance(const std::string& name) override;
  std::string ErrorDescription(int code) override;
  std::string MonthName(int month) override;
  std::string ToAnsi(const std::string& utf8) override;
  std::string FromAnsi(const std::string& bytes) override;
  // Knows Windows-1252 and Windows-1251.
  bool FromCodePage(const std::string& bytes, int codePage, std::string* utf8) override;

  uint32_t SystemColour(int index) override;
  ScreenInfo Screen() override { return screen_; }
  int16_t AsyncKeyState(int virtualKey) override;
  bool GetAccessibilityFlags(AccessibilityFeature feature, uint32_t* flags) override;
  bool SetAccessibilityFlags(AccessibilityFeature feature, uint32_t flags) override;
  int MessageBox(const std::string& text, uint32_t flags, const std::string& title,
                 intptr_t owner) override;
  bool ChooseFile(intptr_t owner, uint32_t flags, const std::string& title,
                  const std::string& filter, std::string* path) override;
  bool ChooseFolder(intptr_t owner, const std::string& title, uint32_t flags,
                    std::string* path) override;
  bool EmptyClipboard() override;
  int ShellOpen(const std::string& target) override;
  int RegisterScheduledTask(const std::string& name, const std::string& xml) override;
  int ScheduledTaskXml(const std::string& name, std::string* xml) override;
  int DeleteScheduledTask(const std::string& name) override;

 private:
  struct Node;
  struct RegKey;
  struct Place;
  class MemoryFile;
  class MemoryRemoval;

  // Where a path leads in the drive tree; `depth` bounds the links followed on the way.
  Place Locate(const std::string& path, int depth = 0) const;
  // The entries of the folder at `place`, as ListFolder gives them.
  int ListPlace(const Place& place, std::vector<DirEntry>* entries) const;
  // The folder that an entry stands for: itself, or a link's target (null for a file).
  Node* Enter(Node* entry, int depth) const;
  // The path of a file link's target when `path` names one that everything but FinalPath
  // follows; empty otherwise.
  std::string FollowedFileLink(const Place& place) const;
  int FinalPathAt(const std::string& path, int depth, std::string* finalPath) const;
  int FaultCode(FaultOp op, const std::string& key) const;
  bool IsLocked(const std::string& key) const;
  // True when a file below the folder is open or locked.
  bool HoldsBusyFile(const Node& folder, const std::string& key) const;
  std::shared_ptr<Node> NewEntry(const std::string& name, bool folder, uint32_t attributes) const;
  RegKey* FindKey(uint32_t root, const std::string& key) const;
  bool IsProtected(uint32_t root, const std::string& key) const;
  // The clock as a file time: the stamp a change made now gets (each one after the last).
  uint64_t CurrentFileTime() const;
  mutable uint64_t lastFileTime_ = 0;

  std::unique_ptr<Node> drives_;
  std::unique_ptr<RegKey> registry_;  // one subkey per root key

  std::vector<std::string> recycled_;
  std::vector<std::string> deletedNames_;
  uint32_t packedVersion_ = 0x0A280105;  // Windows XP 5.1, build 2600
  std::string userName_ = "User";
  std::string userSid_ = "S-1-5-21-1004336348-1177238915-682003330-1001";
  std::string moduleFileName_ = "C:\\Program Files\\Nimbra\\nimbra.exe";
  std::string commandLine_;
  std::string windowsFolder_ = "C:\\WINDOWS";
  std::vector<std::string> knownFolders_;
  std::map<std::string, std::string> environment_;  // keys upper-cased
  LocalTime now_{2004, 3, 5, 14, 3, 9, 0};
  uint32_t ticks_ = 1000;
  std::map<int, uint32_t> colours_;
  ScreenInfo screen_;

  struct Fault {
    FaultOp op;
    std::string path;  // lower-cased; empty for every path
    int code;
  };
  std::vector<Fault> faults_;
  std::set<std::string> lockedFiles_;  // lower-cased
  bool diskLimited_ = false;
  uint64_t diskBytesLeft_ = 0;
  bool fileCountLimited_ = false;
  uint64_t newFilesLeft_ = 0;
  uint64_t vanishingMade_ = 0;
  std::map<std::string, std::string> fileSystems_;  // by lower-cased drive ("c:")
  std::map<std::string, std::string> tasks_;
  std::set<std::pair<uint32_t, std::string>> protectedKeys_;  // lower-cased

  std::map<int, bool> heldKeys_;
  // Every feature with its shortcut on, as a fresh Windows has them; a removed one is missing.
  std::map<AccessibilityFeature, uint32_t> accessibility_{
      {AccessibilityFeature::kStickyKeys, 0x1FA},
      {AccessibilityFeature::kFilterKeys, 0x7E},
      {AccessibilityFeature::kToggleKeys, 0x3A},
      {AccessibilityFeature::kMouseKeys, 0x3E},
      {AccessibilityFeature::kHighContrast, 0x7E}};
  std::set<int> pressedKeys_;
  std::deque<int> messageAnswers_;
  std::vector<ShownMessage> shownMessages_;
  std::deque<std::string> fileAnswers_;
  std::vector<std::string> fileStarts_;
  std::vector<uint32_t> fileFlags_;
  std::deque<std::string> folderAnswers_;
  std::vector<std::string> startedCommands_;
  std::vector<std::string> openedTargets_;
  int clipboardEmptied_ = 0;
  std::set<std::string> instances_;
};

}  // namespace nimbra
