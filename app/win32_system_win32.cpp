// The real operating system behind the seam: every primitive through the wide-character Windows
// functions, with GetLastError() turned into the seam's result code right where it is read.
#include "app/win32_system_win32.h"

#include <cderr.h>

#include <algorithm>
#include <vector>

#include "app/paths.h"
#include "app/scheduled_tasks_win32.h"
#include "app/windows_support_win32.h"

// After <windows.h>, which it needs.
#include <sddl.h>

namespace nimbra {
namespace {

using win32::LastError;
using win32::Narrow;
using win32::ScopedCoTaskMem;
using win32::ScopedFindHandle;
using win32::ScopedHandle;
using win32::ScopedRegKey;
using win32::ScopedWindowDc;
using win32::Wide;

// The value is 1 GiB (1,073,741,824 bytes), which fits the DWORD count that ReadFile and WriteFile
// take. A size_t can be larger on 64-bit Windows, so the size has to be capped before the cast or
// its high bits would be lost.
constexpr DWORD kMaxChunk = 0x40000000;  // one ReadFile/WriteFile call moves at most this much

// Joins the two 32-bit halves into one count of 100-nanosecond ticks. The widening cast must come
// before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 2 give
// 4294967298.
uint64_t FromFileTime(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The inverse of FromFileTime: the first cast keeps the low 32 bits, the shift brings down the
// high ones, so a value survives the trip both ways.
FILETIME ToFileTime(uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

// The file dialogs' library, loaded the first time a file is chosen: loading it at start brings
// the printing libraries along, which cost every start time and memory for a dialog most runs
// never open.
struct FileDialogs {
  using OpenFile = BOOL(WINAPI*)(OPENFILENAMEW*);
  using ExtendedError = DWORD(WINAPI*)();
  OpenFile open = nullptr;
  OpenFile save = nullptr;
  ExtendedError extendedError = nullptr;
};

const FileDialogs& LoadFileDialogs() {
  static const FileDialogs dialogs = [] {
    FileDialogs loaded;
    if (HMODULE library = ::LoadLibraryW(L"comdlg32.dll")) {
      loaded.open = reinterpret_cast<FileDialogs::OpenFile>(
          reinterpret_cast<void*>(::GetProcAddress(library, "GetOpenFileNameW")));
      loaded.save = reinterpret_cast<FileDialogs::OpenFile>(
          reinterpret_cast<void*>(::GetProcAddress(library, "GetSaveFileNameW")));
      loaded.extendedError = reinterpret_cast<FileDialogs::ExtendedError>(
          reinterpret_cast<void*>(::GetProcAddress(library, "CommDlgExtendedError")));
    }
    return loaded;
  }();
  return dialogs;
}

// True for an empty text as well, which ToAnsi and FromAnsi rely on to return early and never ask
// Windows to convert zero characters.
bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// Strips every trailing slash of either kind, so "C:\" becomes "C:", which Windows reads as the
// current folder of that drive. Callers that need the root must put a backslash back, as
// ListFolder and FinalPath do.
std::string WithoutTrailingBackslash(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// A text filled in by a function that takes a buffer and its size in characters and returns the
// length written (or the size needed when the buffer was too small).
template <typename Fill>
std::string BufferText(Fill fill) {
  // The buffer starts at 261 characters. If the function answers 300 (the size needed, NUL
  // included), the buffer grows to 301 and the second call returns 299, which is below the size
  // and ends the loop. A return of 0 is taken as failure and gives an empty text. This does not
  // suit a function that cuts its text and returns the buffer size, so ModuleFileName has its own
  // loop.
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    const DWORD length = fill(&buffer[0], static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
    buffer.assign(static_cast<size_t>(length) + 1, L'\0');
  }
}

// --- Registry.

bool RootHandle(uint32_t root, HKEY* handle) {
  // Translates the seam's root numbers into Windows handles. For an unknown root the handle is
  // left unset, so callers must test the result before using it; they answer kInvalidHandle.
  switch (root) {
    case kHkeyClassesRoot:
      *handle = HKEY_CLASSES_ROOT;
      return true;
    case kHkeyCurrentUser:
      *handle = HKEY_CURRENT_USER;
      return true;
    case kHkeyLocalMachine:
      *handle = HKEY_LOCAL_MACHINE;
      return true;
    case kHkeyUsers:
      *handle = HKEY_USERS;
      return true;
    case kHkeyPerformanceData:
      *handle = HKEY_PERFORMANCE_DATA;
      return true;
    case kHkeyCurrentConfig:
      *handle = HKEY_CURRENT_CONFIG;
      return true;
    case kHkeyDynData:
      *handle = HKEY_DYN_DATA;
      return true;
    default:
      return false;
  }
}

// The shared first step of the methods that list, read or change values. Registry functions return
// their error code directly, so it is passed on without LastError(), and ERROR_SUCCESS is what
// callers compare with kOk. The caller's ScopedRegKey owns the opened key.
int OpenKey(uint32_t root, const std::string& key, REGSAM access, ScopedRegKey* opened) {
  HKEY rootHandle;
  if (!RootHandle(root, &rootHandle)) return kInvalidHandle;
  return static_cast<int>(
      ::RegOpenKeyExW(rootHandle, Wide(key).c_str(), 0, access, opened->Receive()));
}

// Decides which values are converted between UTF-16 and UTF-8. RegQueryValue and RegSetValue must
// use the same test, or a value read and written back would change. All other types, REG_MULTI_SZ
// included, pass as raw bytes.
bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Registry text arrives as UTF-16 bytes that usually, but not always, end with a NUL.
std::string RegistryText(const std::vector<BYTE>& bytes) {
  // The division rounds down, so an odd last byte is dropped: 5 bytes give 2 characters, and the
  // copy below takes just 4 bytes.
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::copy(bytes.begin(), bytes.begin() + text.size() * sizeof(wchar_t),
            reinterpret_cast<BYTE*>(&text[0]));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return Narrow(text);
}

// --- Files.

class Win32File : public FileHandle {
 public:
  Win32File(ScopedHandle handle, bool writable) : handle_(std::move(handle)), writable_(writable) {}

  // One call reads at most kMaxChunk bytes and may deliver fewer than asked, so a caller that
  // wants everything must repeat it. For a disk file, kOk with *got at 0 for a non-zero count
  // means the end of the file.
  int Read(void* buffer, size_t count, size_t* got) override {
    *got = 0;
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, kMaxChunk));
    if (!::ReadFile(handle_.get(), buffer, chunk, &read, nullptr)) return LastError();
    *got = read;
    return kOk;
  }

  // Unlike Read, this loops until everything is written: 2.5 GiB goes out as chunks of 1, 1 and
  // 0.5 GiB. After an error, part of the data may already be in the file.
  int Write(const void* buffer, size_t count) override {
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, kMaxChunk));
      if (!::WriteFile(handle_.get(), bytes, chunk, &written, nullptr)) return LastError();
      // A successful call that moved nothing would leave count unchanged and the loop would never
      // end, so it is reported as a write fault.
      if (written == 0) return kWriteFault;
      bytes += written;
      count -= written;
    }
    return kOk;
  }

  int Seek(uint64_t position) override {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(position);
    return ::SetFilePointerEx(handle_.get(), distance, nullptr, FILE_BEGIN) ? kOk : LastError();
  }

  // A move by zero from the current place changes nothing but reports the position. A failure also
  // yields 0, so callers cannot tell it from the start of the file.
  uint64_t Position() override {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER position;
    if (!::SetFilePointerEx(handle_.get(), zero, &position, FILE_CURRENT)) return 0;
    return static_cast<uint64_t>(position.QuadPart);
  }

  int Size(uint64_t* size) override {
    *size = 0;
    LARGE_INTEGER length;
    if (!::GetFileSizeEx(handle_.get(), &length)) return LastError();
    *size = static_cast<uint64_t>(length.QuadPart);
    return kOk;
  }

  // Cuts or extends the file at the current position, so Seek has to come first when another
  // length is wanted.
  int SetEnd() override { return ::SetEndOfFile(handle_.get()) ? kOk : LastError(); }

  // A handle opened for reading has nothing to flush (and FlushFileBuffers would refuse it).
  int Flush() override {
    if (!writable_) return kOk;
    return ::FlushFileBuffers(handle_.get()) ? kOk : LastError();
  }

 private:
  // Owns the Windows handle; destroying the Win32File closes it.
  ScopedHandle handle_;
  bool writable_;
};

// "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share" is "\\server\share"; any other form (a place
// outside every drive) stays as it is.
std::string FinalPathOf(HANDLE handle) {
  std::string found = BufferText([handle](wchar_t* buffer, DWORD size) {
    return ::GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED);
  });
  if (found.empty()) return found;
  if (found.rfind("\\\\?\\UNC\\", 0) == 0) {
    found = "\\\\" + found.substr(8);
  } else if (found.rfind("\\\\?\\", 0) == 0 && found.size() >= 6 && found[5] == ':') {
    found = found.substr(4);
  }
  found = WithoutTrailingBackslash(found);
  if (found.size() == 2 && found[1] == ':') found += '\\';
  return found;
}

int ListFolderByPath(const std::string& folder, std::vector<DirEntry>* entries) {
  entries->clear();
  const std::wstring pattern = Wide(WithoutTrailingBackslash(folder) + "\\*");
  WIN32_FIND_DATAW found;
  ScopedFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
  if (!search) {
    const int error = LastError();
    return error == ERROR_FILE_NOT_FOUND ? kOk : error;  // an empty drive root
  }
  do {
    DirEntry entry;
    entry.name = Narrow(found.cFileName);
    entry.attributes = found.dwFileAttributes;
    entry.size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entry.writeTime = FromFileTime(found.ftLastWriteTime);
    entries->push_back(std::move(entry));
  } while (::FindNextFileW(search.get(), &found));
  const int error = LastError();
  return error == ERROR_NO_MORE_FILES ? kOk : error;
}

// One handle with delete access, opened on the entry itself, through which everything of a
// removal is done. Streams are opened by the path that was opened, after the checks on the handle.
class Win32Removal : public RemovalHandle {
 public:
  Win32Removal(ScopedHandle handle, std::wstring path, bool canDelete, bool canList)
      : handle_(std::move(handle)),
        path_(std::move(path)),
        canDelete_(canDelete),
        canList_(canList) {}

  int FinalPath(std::string* finalPath) override {
    *finalPath = FinalPathOf(handle_.get());
    return finalPath->empty() ? LastError() : kOk;
  }

  // Two small queries rather than GetFileInformationByHandle, whose volume serial number costs
  // Wine a look at the mount points on every call.
  int Facts(uint32_t* attributes, uint32_t* links) override {
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    if (!::GetFileInformationByHandleEx(handle_.get(), FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileInformationByHandleEx(handle_.get(), FileStandardInfo, &standard,
                                        sizeof standard)) {
      return LastError();
    }
    *attributes = basic.FileAttributes;
    *links = standard.NumberOfLinks;
    return kOk;
  }

  // Through the handle, the folder checked is the one listed, and no second handle is opened and
  // closed for it; a handle without the right to list falls back to the listing by path.
  int List(std::vector<DirEntry>* entries) override {
    if (!canList_) return ListFolderByPath(Narrow(path_), entries);
    entries->clear();
    std::vector<unsigned char> buffer(64 * 1024);
    for (FILE_INFO_BY_HANDLE_CLASS query = FileFullDirectoryRestartInfo;;
         query = FileFullDirectoryInfo) {
      if (!::GetFileInformationByHandleEx(handle_.get(), query, buffer.data(),
                                          static_cast<DWORD>(buffer.size()))) {
        const int error = LastError();
        return error == ERROR_NO_MORE_FILES ? kOk : error;
      }
      for (size_t offset = 0;;) {
        const auto* found = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer.data() + offset);
        DirEntry entry;
        entry.name = Narrow(std::wstring_view(found->FileName, found->FileNameLength / 2));
        entry.attributes = found->FileAttributes;
        entry.size = static_cast<uint64_t>(found->EndOfFile.QuadPart);
        entry.writeTime = static_cast<uint64_t>(found->LastWriteTime.QuadPart);
        entries->push_back(std::move(entry));
        if (found->NextEntryOffset == 0) break;
        offset += found->NextEntryOffset;
      }
    }
  }

  int SetAttributes(uint32_t attributes) override {
    FILE_BASIC_INFO basic = {};  // times of 0 stay as they are
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic)
               ? kOk
               : LastError();
  }

  int ListStreams(std::vector<std::string>* names) override {
    names->clear();
    WIN32_FIND_STREAM_DATA found;
    ScopedFindHandle search(::FindFirstStreamW(path_.c_str(), FindStreamInfoStandard, &found, 0));
    if (!search) {
      const int error = LastError();
      return error == ERROR_HANDLE_EOF ? kOk : error;  // no stream of data at all
    }
    do {
      // ":name:$DATA"; the main stream is "::$DATA".
      std::wstring name = found.cStreamName;
      const size_t type = name.rfind(L':');
      if (type != std::wstring::npos && type > 0) name.resize(type);
      if (name.size() > 1) names->push_back(Narrow(name));
    } while (::FindNextStreamW(search.get(), &found));
    const int error = LastError();
    return error == ERROR_HANDLE_EOF ? kOk : error;
  }

  int OpenStream(const std::string& name, std::unique_ptr<FileHandle>* stream) override {
    stream->reset();
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    ScopedHandle opened(
        name.empty()
            // The main stream through the checked handle itself, not by its path again.
            ? ::ReOpenFile(handle_.get(), access, FILE_SHARE_READ | FILE_SHARE_DELETE, 0)
            : ::CreateFileW((path_ + Wide(name)).c_str(), access,
                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened) return LastError();
    *stream = std::make_unique<Win32File>(std::move(opened), true);
    return kOk;
  }

  int Rename(const std::string& newName) override {
    const size_t slash = path_.find_last_of(L"\\/");
    const std::wstring target = path_.substr(0, slash + 1) + Wide(newName);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    if (!::SetFileInformationByHandle(handle_.get(), FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size()))) {
      return LastError();
    }
    path_ = target;
    return kOk;
  }

  int Delete() override {
    if (!canDelete_) {
      // The right to delete, taken through the handle itself rather than the path again.
      ScopedHandle deleting(
          ::ReOpenFile(handle_.get(), kRemovalAccess, kShareAll,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
      if (!deleting) return LastError();
      handle_ = std::move(deleting);
      canDelete_ = true;
    }
    FILE_DISPOSITION_INFO disposition = {TRUE};  // its one member's name is a macro of windows.h
    return ::SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &disposition,
                                        sizeof disposition)
               ? kOk
               : LastError();
  }

  static constexpr DWORD kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
  static constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

 private:
  ScopedHandle handle_;
  std::wstring path_;
  bool canDelete_;
  bool canList_;
};

// The three CreateFileW arguments that depend on the FileMode; OpenFile supplies the others.
struct OpenParameters {
  DWORD access;
  DWORD share;
  DWORD disposition;
};

// Writers let others read (a log being written can be viewed); nobody allows deletion.
OpenParameters ParametersFor(FileMode mode) {
  switch (mode) {
    case FileMode::kRead:
      return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
    case FileMode::kCreateAlways:
      return {GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS};
    case FileMode::kCreateNew:
      return {GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW};
    case FileMode::kOpenExisting:
      return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING};
    case FileMode::kAppend:
      return {GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS};
  }
  return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
}

// SHFileOperation answers with its own numbers (DE_*), some of which are Windows error codes.
int RecycleResult(int result) {
  // Several shell numbers collide with unrelated Windows codes: 0x78 is 120, which
  // ErrorDescription would explain as an unsupported function. They are therefore translated
  // before they reach a caller.
  switch (result) {
    case 0x78:  // DE_ACCESSDENIEDSRC
    case 0x86:  // DE_ROOTDIR
      return kAccessDenied;
    case 0x7C:  // DE_INVALIDFILES
      return kFileNotFound;
    case 0x7E:   // DE_SRC_IS_CDROM and its kin: the item cannot go to a Recycle Bin
    case 0x402:  // an unknown error, typically a path the shell cannot handle
      return kAccessDenied;
    default:
      return result;
  }
}

// The arguments after the program name, which Windows parses with its own rule: a program
// name in quotes ends at the next quote (no escapes), otherwise at the first blank.
std::string ArgumentsAfterProgram(std::wstring_view line) {
  // For "C:\a b\x.exe" /s 1 with the quotes present, the closing quote is at index 13, so pos
  // becomes 14, the blank is skipped and "/s 1" remains. Characters glued to the closing quote are
  // skipped up to the next blank. Without a closing quote, nothing is left and the result is
  // empty.
  size_t pos = 0;
  if (!line.empty() && line[0] == L'"') {
    const size_t close = line.find(L'"', 1);
    pos = close == std::wstring_view::npos ? line.size() : close + 1;
  }
  while (pos < line.size() && line[pos] != L' ' && line[pos] != L'\t') ++pos;
  while (pos < line.size() && (line[pos] == L' ' || line[pos] == L'\t')) ++pos;
  return Narrow(line.substr(pos));
}

// Single-instance mutexes stay held until the process ends, whichever system object claimed them.
std::vector<ScopedHandle>& HeldInstanceMutexes() {
  static std::vector<ScopedHandle> held;
  return held;
}

// Reads or (with `set`) changes the flags of one accessibility feature through its own structure,
// the other fields as the system has them. Changes last for the session: not saved to the profile.
template <typename Setting>
bool ChangeAccessibilitySetting(UINT get, UINT set, uint32_t* flags, bool change) {
  Setting setting{};
  setting.cbSize = sizeof(setting);
  if (!::SystemParametersInfoW(get, sizeof(setting), &setting, 0)) return false;
  if (!change) {
    *flags = setting.dwFlags;
    return true;
  }
  setting.dwFlags = *flags;
  return ::SystemParametersInfoW(set, sizeof(setting), &setting, 0) != FALSE;
}

bool AccessibilityFlags(AccessibilityFeature feature, uint32_t* flags, bool change) {
  switch (feature) {
    case AccessibilityFeature::kStickyKeys:
      return ChangeAccessibilitySetting<STICKYKEYS>(SPI_GETSTICKYKEYS, SPI_SETSTICKYKEYS, flags,
                                                    change);
    case AccessibilityFeature::kFilterKeys:
      return ChangeAccessibilitySetting<FILTERKEYS>(SPI_GETFILTERKEYS, SPI_SETFILTERKEYS, flags,
                                                    change);
    case AccessibilityFeature::kToggleKeys:
      return ChangeAccessibilitySetting<TOGGLEKEYS>(SPI_GETTOGGLEKEYS, SPI_SETTOGGLEKEYS, flags,
                                                    change);
    case AccessibilityFeature::kMouseKeys:
      return ChangeAccessibilitySetting<MOUSEKEYS>(SPI_GETMOUSEKEYS, SPI_SETMOUSEKEYS, flags,
                                                   change);
    case AccessibilityFeature::kHighContrast:
      return ChangeAccessibilitySetting<HIGHCONTRASTW>(SPI_GETHIGHCONTRAST, SPI_SETHIGHCONTRAST,
                                                       flags, change);
  }
  return false;
}

class Win32System : public System {
 public:
  // --- Registry.
  int RegCreateKey(uint32_t root, const std::string& key) override {
    HKEY rootHandle;
    if (!RootHandle(root, &rootHandle)) return kInvalidHandle;
    ScopedRegKey created;
    // An existing key is opened rather than refused, so creating it twice succeeds. Missing parent
    // keys are created as well. The handle is closed on return; just the result code is kept.
    return static_cast<int>(::RegCreateKeyExW(rootHandle, Wide(key).c_str(), 0, nullptr,
                                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                              created.Receive(), nullptr));
  }

  // Serves as a test of existence and rights, since the key is closed again on return. With
  // fullAccess, a key that can be read may still fail with access denied.
  int RegOpenKey(uint32_t root, const std::string& key, bool fullAccess) override {
    ScopedRegKey opened;
    return OpenKey(root, key, fullAccess ? KEY_ALL_ACCESS : KEY_READ, &opened);
  }

  int RegListSubkeys(uint32_t root, const std::string& key,
                     std::vector<std::string>* names) override {
    names->clear();
    ScopedRegKey opened;
    const int result = OpenKey(root, key, KEY_READ, &opened);
    if (result != kOk) return result;
    // Key names have at most 255 characters, so 256 leaves room for the NUL.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
      // Must be reset in each round: the call takes the buffer size here and overwrites it with
      // the length of the name. After "ab" it would otherwise offer room for 2 characters to the
      // next name.
      DWORD length = 256;
      const LONG status =
          ::RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return kOk;
      if (status != ERROR_SUCCESS) return static_cast<int>(status);
      names->push_back(Narrow(std::wstring_view(name, length)));
    }
  }

  int RegListValues(uint32_t root, const std::string& key,
                    std::vector<std::string>* names) override {
    names->clear();
    ScopedRegKey opened;
    const int result = OpenKey(root, key, KEY_READ, &opened);
    if (result != kOk) return result;
    // Value names may be up to 16,383 characters long, far longer than key names, so this buffer
    // holds 16,384 with the NUL. It is on the heap because of its 32 KB.
    std::wstring name(16384, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD length = static_cast<DWORD>(name.size());
      const LONG status = ::RegEnumValueW(opened.get(), index, &name[0], &length, nullptr, nullptr,
                                          nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return kOk;
      if (status != ERROR_SUCCESS) return static_cast<int>(status);
      names->push_back(Narrow(std::wstring_view(name.data(), length)));
    }
  }

  int RegQueryValue(uint32_t root, const std::string& key, const std::string& name,
                    RegValue* value) override {
    ScopedRegKey opened;
    const int result = OpenKey(root, key, KEY_READ, &opened);
    if (result != kOk) return result;
    const std::wstring wideName = Wide(name);
    std::vector<BYTE> bytes(256);
    DWORD type = 0;
    LONG status;
    for (;;) {
      DWORD size = static_cast<DWORD>(bytes.size());
      status =
          ::RegQueryValueExW(opened.get(), wideName.c_str(), nullptr, &type, bytes.data(), &size);
      if (status == ERROR_MORE_DATA) {
        // For HKEY_PERFORMANCE_DATA the size returned with ERROR_MORE_DATA is undefined, so the
        // buffer at least doubles and the loop keeps making progress. A value of 300 bytes meets
        // 256 first, then 512, and is cut to 300 by the resize below.
        bytes.resize(std::max<size_t>(size, bytes.size() * 2));
        continue;
      }
      bytes.resize(size);
      break;
    }
    if (status != ERROR_SUCCESS) return static_cast<int>(status);
    value->type = type;
    // The type decides the form of data: UTF-8 without trailing NULs for text, the bytes unchanged
    // for everything else. Nothing is written to *value unless the query succeeded.
    value->data = IsTextType(type) ? RegistryText(bytes) : std::string(bytes.begin(), bytes.end());
    return kOk;
  }

  int RegSetValue(uint32_t root, const std::string& key, const std::string& name,
                  const RegValue& value) override {
    ScopedRegKey opened;
    const int result = OpenKey(root, key, KEY_ALL_ACCESS, &opened);
    if (result != kOk) return result;
    // Declared outside the if because data points into it until RegSetValueExW has run.
    std::wstring text;
    const BYTE* data = reinterpret_cast<const BYTE*>(value.data.data());
    DWORD size = static_cast<DWORD>(value.data.size());
    if (IsTextType(value.type)) {
      text = Wide(value.data);
      data = reinterpret_cast<const BYTE*>(text.c_str());
      // The size is in bytes and counts the NUL: "ab" gives (2 + 1) * 2 = 6.
      size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));  // with its NUL
    }
    return static_cast<int>(
        ::RegSetValueExW(opened.get(), Wide(name).c_str(), 0, value.type, data, size));
  }

  int RegDeleteValue(uint32_t root, const std::string& key, const std::string& name) override {
    ScopedRegKey opened;
    const int result = OpenKey(root, key, KEY_ALL_ACCESS, &opened);
    if (result != kOk) return result;
    return static_cast<int>(::RegDeleteValueW(opened.get(), Wide(name).c_str()));
  }

  int RegDeleteKey(uint32_t root, const std::string& key) override {
    HKEY rootHandle;
    if (!RootHandle(root, &rootHandle)) return kInvalidHandle;
    // An empty name would address the root key itself.
    if (key.empty()) return kAccessDenied;
    // Windows refuses to delete a key that still has subkeys, so a caller removing a tree must
    // start at its deepest keys.
    return static_cast<int>(::RegDeleteKeyW(rootHandle, Wide(key).c_str()));
  }

  // --- Files and folders.
  int GetAttributes(const std::string& path, uint32_t* attributes) override {
    const DWORD found = ::GetFileAttributesW(Wide(path).c_str());
    if (found == INVALID_FILE_ATTRIBUTES) return LastError();
    *attributes = found;
    return kOk;
  }

  int SetAttributes(const std::string& path, uint32_t attributes) override {
    return ::SetFileAttributesW(Wide(path).c_str(), attributes) ? kOk : LastError();
  }

  int ListFolder(const std::string& folder, std::vector<DirEntry>* entries) override {
    return ListFolderByPath(folder, entries);
  }

  int CreateFolder(const std::string& path) override {
    return ::CreateDirectoryW(Wide(path).c_str(), nullptr) ? kOk : LastError();
  }

  // Succeeds for an empty folder alone; the content has to be deleted first.
  int RemoveFolder(const std::string& path) override {
    return ::RemoveDirectoryW(Wide(path).c_str()) ? kOk : LastError();
  }

  int DeleteFile(const std::string& path) override {
    return ::DeleteFileW(Wide(path).c_str()) ? kOk : LastError();
  }

  int MoveFile(const std::string& from, const std::string& to, bool replace) override {
    // MOVEFILE_COPY_ALLOWED lets a file go to another volume by copying and deleting it. That does
    // not extend to folders, which move within one volume. Without replace, an existing target
    // makes the call fail.
    const DWORD flags = MOVEFILE_COPY_ALLOWED | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return ::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags) ? kOk : LastError();
  }

  // On any failure *file stays empty, since it is reset first and filled last. On success the
  // caller owns the handle object, and the file stays open until that object is destroyed.
  int OpenFile(const std::string& path, FileMode mode, std::unique_ptr<FileHandle>* file) override {
    file->reset();
    // Windows refuses to write a read-only file by itself; Wine leaves that to the Unix file
    // permissions, which do not stop a superuser. Asking first gives one behaviour everywhere.
    const DWORD existing = ::GetFileAttributesW(Wide(path).c_str());
    // The comparison holds when the read-only bit is set and the folder bit is not: attributes
    // 0x01 match, 0x11 do not. A folder therefore goes on to CreateFileW, which gives its own
    // error.
    if (mode != FileMode::kRead && existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
            FILE_ATTRIBUTE_READONLY) {
      return kAccessDenied;
    }
    const OpenParameters open = ParametersFor(mode);
    ScopedHandle handle(::CreateFileW(Wide(path).c_str(), open.access, open.share, nullptr,
                                      open.disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return LastError();
    // The move happens once, at opening. It is not an append-only handle, so a later Seek can
    // still lead to overwriting.
    if (mode == FileMode::kAppend) {
      LARGE_INTEGER zero;
      zero.QuadPart = 0;
      if (!::SetFilePointerEx(handle.get(), zero, nullptr, FILE_END)) return LastError();
    }
    *file = std::make_unique<Win32File>(std::move(handle), mode != FileMode::kRead);
    return kOk;
  }

  // Delete access and attribute access only: others may go on reading and writing, as they may
  // when DeleteFileW is called, and a read-only file can still have its attributes cleared.
  int OpenForRemoval(const std::string& path, bool toEmpty,
                     std::unique_ptr<RemovalHandle>* entry) override {
    entry->reset();
    std::string named = WithoutTrailingBackslash(path);
    if (named.size() == 2 && named[1] == ':') named += '\\';  // "C:" alone is a current folder
    const std::wstring opened = Wide(named);
    const auto open = [&opened](DWORD access) {
      return ScopedHandle(
          ::CreateFileW(opened.c_str(), access, Win32Removal::kShareAll, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    if (!toEmpty) {
      ScopedHandle handle(open(Win32Removal::kRemovalAccess));
      if (!handle) return LastError();
      *entry = std::make_unique<Win32Removal>(std::move(handle), opened, true, false);
      return kOk;
    }
    // A folder to be emptied is listed through its own handle, which saves opening and closing
    // another one for the listing. Held elsewhere without sharing its reading, it is opened as
    // before and listed by its path, which then says why it cannot be.
    const DWORD access = Win32Removal::kRemovalAccess & ~DELETE;
    ScopedHandle handle(open(access | FILE_LIST_DIRECTORY));
    const bool canList = static_cast<bool>(handle);
    if (!canList && ::GetLastError() == ERROR_SHARING_VIOLATION) handle = open(access);
    if (!handle) return LastError();
    *entry = std::make_unique<Win32Removal>(std::move(handle), opened, false, canList);
    return kOk;
  }

  int GetFileTimes(const std::string& path, uint64_t* created, uint64_t* accessed,
                   uint64_t* written) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
      return LastError();
    }
    *created = FromFileTime(data.ftCreationTime);
    *accessed = FromFileTime(data.ftLastAccessTime);
    *written = FromFileTime(data.ftLastWriteTime);
    return kOk;
  }

  // Zero leaves a time as it is. Writing attributes only does not conflict with other openers.
  int SetFileTimes(const std::string& path, uint64_t created, uint64_t accessed,
                   uint64_t written) override {
    // FILE_FLAG_BACKUP_SEMANTICS is needed for folders, which CreateFileW does not open without
    // it.
    ScopedHandle handle(::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return LastError();
    const FILETIME times[3] = {ToFileTime(created), ToFileTime(accessed), ToFileTime(written)};
    // A null pointer tells SetFileTime to leave that time alone, so the zero test is made on the
    // original number and not on the converted FILETIME.
    if (!::SetFileTime(handle.get(), created ? &times[0] : nullptr, accessed ? &times[1] : nullptr,
                       written ? &times[2] : nullptr)) {
      return LastError();
    }
    return kOk;
  }

  int RecycleFile(const std::string& path) override {
    uint32_t attributes = 0;
    // Asking first gives a missing path its ordinary Windows error instead of a number from the
    // shell.
    const int found = GetAttributes(path, &attributes);
    if (found != kOk) return found;
    std::wstring from = Wide(WithoutTrailingBackslash(path));
    from.push_back(L'\0');  // the list of sources ends with an empty name
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const int result = ::SHFileOperationW(&operation);
    if (result != 0) return RecycleResult(result);
    // The shell can return 0 although the operation was broken off, so this flag has to be checked
    // too.
    return operation.fAnyOperationsAborted ? kCancelled : kOk;
  }

  std::vector<std::string> LogicalDrives() override {
    std::vector<std::string> roots;
    // Each root such as "C:\" takes 4 characters with its NUL, so 26 drives need 104, plus the NUL
    // that ends the list.
    std::wstring buffer(4 * 26 + 2, L'\0');
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), &buffer[0]);
    if (length == 0 || length >= buffer.size()) return roots;
    // For drives C and D the length is 8: the first root ends at index 3, the second starts at 4
    // and ends at 7, and start then reaches 8 and stops the loop.
    for (size_t start = 0; start < length;) {
      const size_t end = buffer.find(L'\0', start);
      if (end == start || end == std::wstring::npos) break;
      roots.push_back(Narrow(std::wstring_view(buffer.data() + start, end - start)));
      start = end + 1;
    }
    return roots;
  }

  int DriveTypeOf(const std::string& root) override {
    std::string withSlash = root;
    // GetDriveTypeW wants the trailing backslash, so "C:" is passed as "C:\".
    if (withSlash.empty() || withSlash.back() != '\\') withSlash.push_back('\\');
    return static_cast<int>(::GetDriveTypeW(Wide(withSlash).c_str()));
  }

  int DriveSpace(const std::string& root, uint64_t* freeBytes, uint64_t* totalBytes) override {
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    if (!::GetDiskFreeSpaceExW(Wide(WithTrailingSlash(root)).c_str(), &available, &total,
                               nullptr)) {
      return LastError();
    }
    *freeBytes = available.QuadPart;
    *totalBytes = total.QuadPart;
    return kOk;
  }

  int DriveFileSystem(const std::string& root, std::string* name) override {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(Wide(WithTrailingSlash(root)).c_str(), nullptr, 0, nullptr,
                                 nullptr, nullptr, buffer, MAX_PATH + 1)) {
      return LastError();
    }
    *name = Narrow(buffer);
    return kOk;
  }

  int CreateVanishingFile(const std::string& path, std::unique_ptr<FileHandle>* file) override {
    file->reset();
    ScopedHandle handle(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                      nullptr));
    if (!handle) return LastError();
    *file = std::make_unique<Win32File>(std::move(handle), true);
    return kOk;
  }

  std::string WindowsFolder() override {
    return WithoutTrailingBackslash(BufferText(
        [](wchar_t* buffer, DWORD size) { return ::GetWindowsDirectoryW(buffer, size); }));
  }

  std::string SystemFolder() override {
    return WithoutTrailingBackslash(BufferText(
        [](wchar_t* buffer, DWORD size) { return ::GetSystemDirectoryW(buffer, size); }));
  }

  std::string TempFolder() override {
    // GetTempPathW takes the size before the buffer, the reverse of the two calls above. Its
    // trailing backslash is kept, so callers can append a name directly, unlike with WindowsFolder
    // and SystemFolder.
    return BufferText([](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); });
  }

  // Opened with no access at all: a file held open without sharing still answers, and a link
  // that is the last component is opened itself (on Windows; Wine follows links to files anyway,
  // which is what the final path then shows).
  int FinalPath(const std::string& path, std::string* finalPath) override {
    std::string opened = WithoutTrailingBackslash(path);
    if (opened.size() == 2 && opened[1] == ':') opened += '\\';  // "C:" alone is a current folder
    ScopedHandle handle(::CreateFileW(
        Wide(opened).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return LastError();
    *finalPath = FinalPathOf(handle.get());
    return finalPath->empty() ? LastError() : kOk;
  }

  std::string LongPath(const std::string& path) override {
    const std::wstring wide = Wide(path);
    const std::string found = BufferText([&wide](wchar_t* buffer, DWORD size) {
      return ::GetLongPathNameW(wide.c_str(), buffer, size);
    });
    // The call fails for a path that does not exist, for example; the caller then gets its own
    // text back rather than an empty one.
    return found.empty() ? path : found;
  }

  std::vector<std::string> KnownFolders() override {
    static const KNOWNFOLDERID* const kFolders[] = {
        &FOLDERID_Profile,         &FOLDERID_UserProfiles, &FOLDERID_Documents,
        &FOLDERID_Desktop,         &FOLDERID_Pictures,     &FOLDERID_Music,
        &FOLDERID_Videos,          &FOLDERID_Downloads,    &FOLDERID_ProgramFiles,
        &FOLDERID_ProgramFilesX86, &FOLDERID_ProgramData,  &FOLDERID_Public,
        &FOLDERID_Windows,         &FOLDERID_System,
    };
    std::vector<std::string> folders;
    for (const KNOWNFOLDERID* id : kFolders) {
      PWSTR found = nullptr;
      // KF_FLAG_DONT_VERIFY returns the path even if the folder does not exist. Folders without a
      // path are left out, so positions in the result do not match those in kFolders.
      const HRESULT result = ::SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &found);
      // The memory must be released whether or not the call succeeded, so ownership is taken
      // before the result is checked.
      const ScopedCoTaskMem owned(found);
      if (SUCCEEDED(result) && found != nullptr && *found != L'\0')
        folders.push_back(Narrow(found));
    }
    return folders;
  }

  // --- Process and environment.
  std::string ModuleFileName() override {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          ::GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
      if (length == 0) return std::string();
      // A name that was cut returns exactly the buffer size, so just a smaller length proves it
      // complete. The buffer goes from 260 to 520 characters and so on.
      if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
      buffer.resize(buffer.size() * 2);  // the name was cut to fit
    }
  }

  std::string CommandLineArguments() override { return ArgumentsAfterProgram(::GetCommandLineW()); }

  bool GetEnvironment(const std::string& name, std::string* value) override {
    const std::wstring wideName = Wide(name);
    std::wstring buffer(256, L'\0');
    for (;;) {
      ::SetLastError(ERROR_SUCCESS);
      const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), &buffer[0],
                                                     static_cast<DWORD>(buffer.size()));
      // A variable with an empty value also returns 0. The last error, cleared before the call,
      // tells the two apart: an empty variable gives true and an empty text, a missing one gives
      // false.
      if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
      if (length < buffer.size()) {
        *value = Narrow(std::wstring_view(buffer.data(), length));
        return true;
      }
      buffer.assign(length, L'\0');  // length is the size needed, NUL included
    }
  }

  uint32_t PackedVersion() override { return ::GetVersion(); }

  std::string UserName() override {
    wchar_t buffer[257];
    DWORD size = 257;
    if (!::GetUserNameW(buffer, &size) || size == 0) return std::string();
    return Narrow(std::wstring_view(buffer, size - 1));  // size counts the NUL
  }

  std::string CurrentUserSid() override {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return std::string();
    std::string sid;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    wchar_t* text = nullptr;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      sid = Narrow(text);
      ::LocalFree(text);
    }
    ::CloseHandle(token);
    return sid;
  }

  LocalTime Now() override {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                     now.wMinute, now.wSecond, now.wMilliseconds};
  }

  uint64_t FileTimeNow() override {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return FromFileTime(now);
  }

  // Wraps to 0 after about 49.7 days, so intervals should be taken as an unsigned 32-bit
  // difference, which stays right across one wrap.
  uint32_t TickCount() override { return ::GetTickCount(); }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }

  ProcessResult RunAndWait(const std::string& commandLine, const std::string& folder,
                           uint32_t timeoutMs, int showWindow, uint32_t priorityClass) override {
    std::wstring line = Wide(commandLine);  // CreateProcessW may write into the command line
    const std::wstring wideFolder = Wide(folder);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // Without this flag Windows ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showWindow);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, priorityClass, nullptr,
                          folder.empty() ? nullptr : wideFolder.c_str(), &startup, &process)) {
      return ProcessResult{};
    }
    // Closing the two handles does not end the process. After a timeout it simply runs on, and the
    // result does not tell a timeout from a finished program.
    const ScopedHandle processHandle(process.hProcess);
    const ScopedHandle threadHandle(process.hThread);
    ::WaitForSingleObject(processHandle.get(), timeoutMs);
    return ProcessResult{true, process.dwProcessId, process.dwThreadId};
  }

  InstanceClaim ClaimSingleInstance(const std::string& name) override {
    ScopedHandle mutex(::CreateMutexW(nullptr, FALSE, Wide(name).c_str()));
    if (!mutex) return InstanceClaim::kFailed;
    // CreateMutexW also succeeds when the name exists, so the last error must be read before
    // another call can change it. In that case the scoped handle closes this process's reference
    // alone, and the other instance keeps its claim.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) return InstanceClaim::kAnotherRuns;
    HeldInstanceMutexes().push_back(std::move(mutex));
    return InstanceClaim::kClaimed;
  }

  std::string ErrorDescription(int code) override {
    wchar_t buffer[1024];
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(code), 0, buffer, 1024, nullptr);
    std::string text = Trim(Narrow(std::wstring_view(buffer, length)));
    if (text.empty()) text = "Unknown error " + std::to_string(code);
    return text;
  }

  std::string MonthName(int month) override {
    if (month < 1 || month > 12) return std::string();
    SYSTEMTIME date = {};
    // Any valid date in the month will do; day 1 exists in all of them, whereas the zeroed wDay
    // would be refused.
    date.wYear = 2000;
    date.wMonth = static_cast<WORD>(month);
    date.wDay = 1;
    wchar_t buffer[80];
    const int length = ::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, L"MMMM", buffer, 80);
    // The length counts the NUL, so 0 is a failure and 1 an empty name.
    if (length <= 1) return std::string();
    return Narrow(std::wstring_view(buffer, static_cast<size_t>(length - 1)));
  }

  std::string ToAnsi(const std::string& utf8) override {
    // Plain ASCII reads the same in UTF-8 and in every ANSI code page: no conversion, and no
    // copies the size of a whole settings file.
    if (IsAscii(utf8)) return utf8;
    const std::wstring wide = Wide(utf8);
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // The first call measures, the second fills. With an explicit size no NUL is counted, so bytes
    // gets exactly the converted length. Characters the code page lacks are replaced, so FromAnsi
    // may not restore the original.
    const int length =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
      ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, &bytes[0], length, nullptr, nullptr);
    }
    return bytes;
  }

  std::string FromAnsi(const std::string& bytes) override {
    if (IsAscii(bytes)) return bytes;
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, &wide[0], length);
    return Narrow(wide);
  }

  bool FromCodePage(const std::string& bytes, int codePage, std::string* utf8) override {
    if (codePage <= 0 || !::IsValidCodePage(static_cast<UINT>(codePage))) return false;
    const UINT page = static_cast<UINT>(codePage);
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0 && size > 0) return false;
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0) ::MultiByteToWideChar(page, 0, bytes.data(), size, &wide[0], length);
    *utf8 = Narrow(wide);
    return true;
  }

  // --- User interface services.
  uint32_t SystemColour(int index) override { return ::GetSysColor(index); }

  ScreenInfo Screen() override {
    ScreenInfo screen;
    screen.widthPixels = ::GetSystemMetrics(SM_CXSCREEN);
    screen.heightPixels = ::GetSystemMetrics(SM_CYSCREEN);
    // A null window stands for the whole screen.
    const ScopedWindowDc desktop(nullptr);
    int dpiX = 0;
    int dpiY = 0;
    if (desktop.get() != nullptr) {
      dpiX = ::GetDeviceCaps(desktop.get(), LOGPIXELSX);
      dpiY = ::GetDeviceCaps(desktop.get(), LOGPIXELSY);
    }
    // There are 1440 twips to an inch: 96 dpi gives 15, 144 dpi gives 10. The division drops
    // fractions, so 168 dpi gives 8. If no resolution can be read, 96 is used.
    screen.twipsPerPixelX = 1440 / (dpiX > 0 ? dpiX : 96);
    screen.twipsPerPixelY = 1440 / (dpiY > 0 ? dpiY : 96);
    return screen;
  }

  int16_t AsyncKeyState(int virtualKey) override { return ::GetAsyncKeyState(virtualKey); }

  bool GetAccessibilityFlags(AccessibilityFeature feature, uint32_t* flags) override {
    return AccessibilityFlags(feature, flags, false);
  }
  bool SetAccessibilityFlags(AccessibilityFeature feature, uint32_t flags) override {
    return AccessibilityFlags(feature, &flags, true);
  }

  int MessageBox(const std::string& text, uint32_t flags, const std::string& title,
                 intptr_t owner) override {
    // Without an owner of the program's own: another program's window as owner would stay
    // disabled while the box is up, and after it if the program ended meanwhile.
    if (owner == -1) {
      return ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                           flags | MB_SETFOREGROUND);
    }
    return ::MessageBoxW(reinterpret_cast<HWND>(owner), Wide(text).c_str(), Wide(title).c_str(),
                         flags);
  }

  bool ChooseFile(intptr_t owner, uint32_t flags, const std::string& title,
                  const std::string& filter, std::string* path) override {
    std::wstring filterList = Wide(filter);
    std::replace(filterList.begin(), filterList.end(), L'|', L'\0');
    filterList.append(2, L'\0');  // the list ends with an empty description
    const std::wstring wideTitle = Wide(title);
    std::wstring file(1024, L'\0');
    const std::wstring initial = Wide(*path);
    if (initial.size() < file.size()) initial.copy(&file[0], initial.size());
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = reinterpret_cast<HWND>(owner);
    dialog.lpstrFilter = filterList.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = &file[0];
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = wideTitle.c_str();
    dialog.Flags = flags & ~kChooseForSaving;
    const FileDialogs& dialogs = LoadFileDialogs();
    const FileDialogs::OpenFile run = (flags & kChooseForSaving) ? dialogs.save : dialogs.open;
    if (run == nullptr || dialogs.extendedError == nullptr) return false;
    if (!run(&dialog)) {
      // A field's text that is no file name (quotes, a folder's trailing "\") must not keep the
      // dialog from opening at all.
      if (dialogs.extendedError() != FNERR_INVALIDFILENAME || file[0] == L'\0') return false;
      std::fill(file.begin(), file.end(), L'\0');
      if (!run(&dialog)) return false;
    }
    *path = Narrow(file.c_str());
    return true;
  }

  bool ChooseFolder(intptr_t owner, const std::string& title, uint32_t flags,
                    std::string* path) override {
    const std::wstring wideTitle = Wide(title);
    BROWSEINFOW browse = {};
    browse.hwndOwner = reinterpret_cast<HWND>(owner);
    browse.lpszTitle = wideTitle.c_str();
    browse.ulFlags = flags;
    // The dialog returns an item list that the caller must free, so it is owned at once and
    // released on each way out.
    const ScopedCoTaskMem items(::SHBrowseForFolderW(&browse));
    if (!items) return false;
    wchar_t chosen[MAX_PATH + 1] = {};
    // Fails for items without a file system path, such as virtual folders; *path is then left as
    // it was.
    if (!::SHGetPathFromIDListW(static_cast<PCIDLIST_ABSOLUTE>(items.get()), chosen)) return false;
    *path = Narrow(chosen);
    return true;
  }

  bool EmptyClipboard() override {
    if (!::OpenClipboard(nullptr)) return false;
    // The result is kept in a variable so that the clipboard is closed in either case; while it
    // stays open, no other program can use it.
    const bool emptied = ::EmptyClipboard() != FALSE;
    ::CloseClipboard();
    return emptied;
  }

  int ShellOpen(const std::string& target) override {
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    const intptr_t code = reinterpret_cast<intptr_t>(result);
    // ShellExecuteW returns a number dressed as a handle: above 32 is success, and lower values
    // are error codes, such as 2 for a missing file.
    if (code > 32) return kOk;
    return code == 0 ? kNotEnoughMemory : static_cast<int>(code);  // 0: out of resources
  }

  int RegisterScheduledTask(const std::string& name, const std::string& xml) override {
    return RegisterTaskDefinition(name, xml);
  }
  int ScheduledTaskXml(const std::string& name, std::string* xml) override {
    return ReadTaskDefinition(name, xml);
  }
  int DeleteScheduledTask(const std::string& name) override { return RemoveTask(name); }
};

}  // namespace

// The sole way to obtain the class, which is local to this unit; callers own the object and see
// just the System interface.
std::unique_ptr<System> MakeWin32System() { return std::make_unique<Win32System>(); }

uint32_t CurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace nimbra
