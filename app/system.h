// The one seam between the program and the operating system: primitives only.
//
// Everything built from these primitives (path texts, wildcard searches, registry trees, folder
// creation, profile files) lives once in portable code, so the real Windows backend and the
// in-memory substitute share one behaviour. Texts are UTF-8; result codes are Windows numbers
// (see result_codes.h). Paths use "\" and may be absolute ("C:\dir\file").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/result_codes.h"

namespace nimbra {

// One registry value. Text types (REG_SZ, REG_EXPAND_SZ) keep UTF-8 text without the
// terminating NUL in `data`; every other type keeps the raw bytes.
struct RegValue {
  uint32_t type = kRegSz;
  std::string data;
};

// One entry of a folder listing.
struct DirEntry {
  std::string name;  // long name; "." and ".." appear for every folder but a drive root
  uint32_t attributes = 0;
  uint64_t size = 0;
  uint64_t writeTime = 0;  // FILETIME: 100-ns intervals since 1601-01-01 (UTC)
};

// Local wall-clock time.
struct LocalTime {
  int year = 2004;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

struct ScreenInfo {
  int widthPixels = 1024;
  int heightPixels = 768;
  int twipsPerPixelX = 15;
  int twipsPerPixelY = 15;
};

enum class FileMode {
  kRead,          // existing file, read only, others may read
  kCreateAlways,  // create or truncate, write
  kCreateNew,     // create a file that does not exist yet (kFileExists otherwise), write
  kOpenExisting,  // existing file, read and write, no truncation
  kAppend,        // create when missing, write at the end
};

// An open file. Closing happens when the object is destroyed.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads up to `count` bytes; *got receives how many were read (0 at the end).
  virtual int Read(void* buffer, size_t count, size_t* got) = 0;
  // Writes all `count` bytes or fails (for example kDiskFull).
  virtual int Write(const void* buffer, size_t count) = 0;
  virtual int Seek(uint64_t position) = 0;
  virtual uint64_t Position() = 0;
  // The file's length; a failed query is an error, never a length of 0.
  virtual int Size(uint64_t* size) = 0;
  // Cuts the file at the current position.
  virtual int SetEnd() = 0;
  virtual int Flush() = 0;
};

// A file or folder opened once to be checked, overwritten and removed, so that what was checked
// is what is written and deleted: no path is looked up again in between. Its own last component
// is opened itself, not followed, where the platform allows (Wine follows a Unix link to a file,
// which the final path then shows).
class RemovalHandle {
 public:
  virtual ~RemovalHandle() = default;
  // Where the opened entry really is, in the form System::FinalPath gives.
  virtual int FinalPath(std::string* finalPath) = 0;
  // The entry's attributes and how many names (hard links) its file has.
  virtual int Facts(uint32_t* attributes, uint32_t* links) = 0;
  // Every entry of the opened folder, as System::ListFolder gives them; a folder opened to be
  // emptied is read through the handle itself where the platform allows.
  virtual int List(std::vector<DirEntry>* entries) = 0;
  virtual int SetAttributes(uint32_t attributes) = 0;
  // The names of the file's named data streams (":name"), the main stream left out.
  virtual int ListStreams(std::vector<std::string>* names) = 0;
  // The main stream (name "") or a named one, opened to be written without truncation.
  virtual int OpenStream(const std::string& name, std::unique_ptr<FileHandle>* stream) = 0;
  // Gives the entry another name in its folder.
  virtual int Rename(const std::string& newName) = 0;
  // Deletes the entry (a folder must be empty, a link goes without its target).
  virtual int Delete() = 0;
};

struct ProcessResult {
  bool started = false;
  uint32_t processId = 0;
  uint32_t threadId = 0;
};

// The accessibility features whose shortcut keys (Shift five times, right Shift held, NumLock
// held, Alt+Shift+NumLock, Alt+Shift+PrintScreen) can switch them on from the keyboard.
enum class AccessibilityFeature {
  kStickyKeys,
  kFilterKeys,
  kToggleKeys,
  kMouseKeys,
  kHighContrast
};
inline constexpr AccessibilityFeature kAccessibilityFeatures[] = {
    AccessibilityFeature::kStickyKeys, AccessibilityFeature::kFilterKeys,
    AccessibilityFeature::kToggleKeys, AccessibilityFeature::kMouseKeys,
    AccessibilityFeature::kHighContrast};
// The flag of each feature that lets its shortcut key switch it on (SKF_, FKF_, TKF_, MKF_ and
// HCF_HOTKEYACTIVE share the value).
inline constexpr uint32_t kAccessibilityHotKeyActive = 0x4;

class System {
 public:
  virtual ~System() = default;

  // --- Registry: keys are paths below a root ("Software\Vendor"), "" being the root itself.
  virtual int RegCreateKey(uint32_t root, const std::string& key) = 0;
  // 0 when the key can be opened with the access asked for; 2 when it does not exist; 5 when
  // access is denied.
  virtual int RegOpenKey(uint32_t root, const std::string& key, bool fullAccess) = 0;
  // Names of the direct subkeys, in enumeration order.
  virtual int RegListSubkeys(uint32_t root, const std::string& key,
                             std::vector<std::string>* names) = 0;
  // Names of all values in enumeration order; the unnamed default value appears as "".
  virtual int RegListValues(uint32_t root, const std::string& key,
                            std::vector<std::string>* names) = 0;
  virtual int RegQueryValue(uint32_t root, const std::string& key, const std::string& name,
                            RegValue* value) = 0;
  // Writes a value of an existing key (2 when the key does not exist).
  virtual int RegSetValue(uint32_t root, const std::string& key, const std::string& name,
                          const RegValue& value) = 0;
  virtual int RegDeleteValue(uint32_t root, const std::string& key, const std::string& name) = 0;
  // Deletes one key without subkeys (a key with subkeys gives 5, as on NT).
  virtual int RegDeleteKey(uint32_t root, const std::string& key) = 0;

  // --- Files and folders.
  // The attributes of a file or folder; 2 or 3 when it does not exist.
  virtual int GetAttributes(const std::string& path, uint32_t* attributes) = 0;
  virtual int SetAttributes(const std::string& path, uint32_t attributes) = 0;
  // Every entry of a folder, "." and ".." included (except at a drive root).
  virtual int ListFolder(const std::string& folder, std::vector<DirEntry>* entries) = 0;
  virtual int CreateFolder(const std::string& path) = 0;
  // Removes an empty folder, or a folder link (junction or symbolic link) without entering it.
  virtual int RemoveFolder(const std::string& path) = 0;
  virtual int DeleteFile(const std::string& path) = 0;
  // Renames or moves a file; with replace an existing target is replaced in one step.
  virtual int MoveFile(const std::string& from, const std::string& to, bool replace) = 0;
  virtual int OpenFile(const std::string& path, FileMode mode,
                       std::unique_ptr<FileHandle>* file) = 0;
  // Opens a file or folder for its removal (see RemovalHandle); 2 or 3 when nothing is there,
  // 32 when it is held open elsewhere without sharing its deletion. A folder that is listed and
  // emptied before its delete is opened with `toEmpty`: the right to delete it is taken only for
  // the delete, since a listing (under Wine) shares nothing with a holder of that right.
  virtual int OpenForRemoval(const std::string& path, bool toEmpty,
                             std::unique_ptr<RemovalHandle>* entry) = 0;
  virtual int GetFileTimes(const std::string& path, uint64_t* created, uint64_t* accessed,
                           uint64_t* written) = 0;
  virtual int SetFileTimes(const std::string& path, uint64_t created, uint64_t accessed,
                           uint64_t written) = 0;
  // Moves a file or folder to the Recycle Bin.
  virtual int RecycleFile(const std::string& path) = 0;
  // Root paths ("C:\") of every drive, in drive-letter order.
  virtual std::vector<std::string> LogicalDrives() = 0;
  virtual int DriveTypeOf(const std::string& root) = 0;
  // The bytes the current user may still write to the drive, and its size.
  virtual int DriveSpace(const std::string& root, uint64_t* freeBytes, uint64_t* totalBytes) = 0;
  // The name of the drive's file system ("NTFS", "FAT32", ...).
  virtual int DriveFileSystem(const std::string& root, std::string* name) = 0;
  // Creates a file that does not exist yet, to be written; the system deletes it when the handle
  // closes, also when the process ends without closing it (kFileExists when the name is taken).
  virtual int CreateVanishingFile(const std::string& path, std::unique_ptr<FileHandle>* file) = 0;
  virtual std::string WindowsFolder() = 0;  // without trailing "\"
  virtual std::string SystemFolder() = 0;   // without trailing "\"
  virtual std::string TempFolder() = 0;     // as GetTempPath reports it, with trailing "\"
  // Where a path really leads: the full path of what it names, opened without following a link
  // that is its own last component ("C:\dir\file", "\\server\share\file"; a place outside every
  // drive keeps the platform's own form). 2 or 3 when nothing is there. Links met on the way are
  // followed, so a path that passes through one gives another path than its own.
  virtual int FinalPath(const std::string& path, std::string* finalPath) = 0;
  // The path with short (8.3) components in their long form; the text itself when that cannot be
  // told.
  virtual std::string LongPath(const std::string& path) = 0;
  // The folders the shell knows as the user's and the machine's own (the profile and the Users
  // folder, documents, desktop, pictures, music, videos, downloads, Program Files, ProgramData,
  // the public profile). Folders the system does not know are left out.
  virtual std::vector<std::string> KnownFolders() = 0;

  // --- Process and environment.
  virtual std::string ModuleFileName() = 0;  // full path of the program file
  // The command-line arguments after the program name, as one text.
  virtual std::string CommandLineArguments() = 0;
  virtual bool GetEnvironment(const std::string& name, std::string* value) = 0;
  // The packed version number of GetVersion: major in the low byte, minor in the next,
  // the top bit set outside the NT family.
  virtual uint32_t PackedVersion() = 0;
  virtual std::string UserName() = 0;
  // The security identifier of the user the program runs as ("S-1-5-21-..."); empty when it
  // cannot be told.
  virtual std::string CurrentUserSid() = 0;
  virtual LocalTime Now() = 0;
  // The present moment as files are stamped with it (FILETIME, UTC), to tell a file's age by.
  virtual uint64_t FileTimeNow() = 0;
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual ProcessResult RunAndWait(const std::string& commandLine, const std::string& folder,
                                   uint32_t timeoutMs, int showWindow, uint32_t priorityClass) = 0;
  // Holds the name for this process; kAnotherRuns when a running instance holds it already,
  // kFailed when the system refuses the name (a namespace that does not exist, ...).
  enum class InstanceClaim { kClaimed, kAnotherRuns, kFailed };
  virtual InstanceClaim ClaimSingleInstance(const std::string& name) = 0;
  // The platform's description of a system error number.
  virtual std::string ErrorDescription(int code) = 0;
  // Full month name (1..12) in the system's language.
  virtual std::string MonthName(int month) = 0;
  // Text in the system's 8-bit code page and back.
  virtual std::string ToAnsi(const std::string& utf8) = 0;
  virtual std::string FromAnsi(const std::string& bytes) = 0;
  // Text in a named Windows code page (1251, 1252, ...); false when the system has no such code
  // page, leaving *utf8 alone.
  virtual bool FromCodePage(const std::string& bytes, int codePage, std::string* utf8) = 0;

  // --- User interface services.
  virtual uint32_t SystemColour(int index) = 0;  // 0xBBGGRR
  virtual ScreenInfo Screen() = 0;
  // The asynchronous key state of a virtual key: bit 15 held, bit 0 pressed since the last read.
  virtual int16_t AsyncKeyState(int virtualKey) = 0;
  // The flags of an accessibility feature (SystemParametersInfo's STICKYKEYS, FILTERKEYS, ...
  // dwFlags); setting them lasts for the session only (nothing is saved to the user's profile).
  // False when the system has no such setting or refuses.
  virtual bool GetAccessibilityFlags(AccessibilityFeature feature, uint32_t* flags) = 0;
  virtual bool SetAccessibilityFlags(AccessibilityFeature feature, uint32_t flags) = 0;
  virtual int MessageBox(const std::string& text, uint32_t flags, const std::string& title,
                         intptr_t owner) = 0;
  // False when the user cancelled; `filter` uses "|" between description and pattern. The dialog
  // opens with the file name `*path` holds (none when empty). `flags` are the dialog's own; with
  // kChooseForSaving it is the dialog that asks for a file to write.
  static constexpr uint32_t kChooseForSaving = 0x80000000u;
  virtual bool ChooseFile(intptr_t owner, uint32_t flags, const std::string& title,
                          const std::string& filter, std::string* path) = 0;
  virtual bool ChooseFolder(intptr_t owner, const std::string& title, uint32_t flags,
                            std::string* path) = 0;
  virtual bool EmptyClipboard() = 0;
  // Opens a document, web address or mail target with its associated program.
  virtual int ShellOpen(const std::string& target) = 0;

  // --- Scheduled tasks of the current user, in the root folder of the Task Scheduler.
  // Registers the task from its XML definition, or replaces the one of that name; it runs as the
  // current user, when logged on, without administrator rights.
  virtual int RegisterScheduledTask(const std::string& name, const std::string& xml) = 0;
  // The task's XML definition as the scheduler keeps it; 2 when there is no such task.
  virtual int ScheduledTaskXml(const std::string& name, std::string* xml) = 0;
  virtual int DeleteScheduledTask(const std::string& name) = 0;
};

}  // namespace nimbra
