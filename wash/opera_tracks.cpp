// The Opera washers, run once per selected profile folder.
#include "wash/opera_tracks.h"

#include <map>
#include <memory>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "wash/wash_run.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

constexpr size_t kPathChars = 260;
constexpr size_t kIndexChars = 128;
constexpr size_t kRecordBytes = 4;
constexpr uint64_t kTagFromEnd = 20;
constexpr size_t kTagBytes = 8;
constexpr size_t kReadChunk = 65536;

const char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\opera.exe";

std::string ProfilePath(const WasherCall& call) { return WithTrailingSlash(call.profileFolder); }

// Selects a section of the profile's opera6.ini for the reads that follow.
void SelectOperaSettings(Program& program, const WasherCall& call, const char* section) {
  program.profile.SelectProfile(ProfilePath(call) + "opera6.ini", section);
}

std::string ReadOperaText(Program& program, const char* key, const std::string& defaultText) {
  return program.profile.ReadText(key, defaultText, kPathChars);
}

// A file or folder named by a settings file with a path that is not absolute is never touched: its
// place would depend on the current folder.
void DeleteNamedFile(Program& program, const std::string& path) {
  if (IsAbsolutePath(path)) DeleteFileStep(program, path);
}

// The "Opera Directory" folder with a trailing "\"; empty when there is none: the item fails when
// the folder's place cannot be known, and has nothing to wash when the folder is not there.
std::string OperaDirectory(Program& program, const WasherCall& call) {
  SelectOperaSettings(program, call, "User Prefs");
  const std::string folder = ReadOperaText(program, "Opera Directory", ProfilePath(call));
  if (!IsAbsolutePath(folder)) {
    RaiseItemStatus(program, ItemFailed);
    return std::string();
  }
  return FolderExists(program.system, folder) ? WithTrailingSlash(folder) : std::string();
}

// The trash index named by the mail root's index.ini: the "File" of the first view named
// "trash"; empty when there is none.
std::string TrashIndexFile(Program& program, const std::string& mailRoot) {
  ProfileAccessor& profile = program.profile;
  const std::string index = mailRoot + "index.ini";
  profile.SelectProfile(index, "");
  for (const std::string& section : profile.ReadSectionNames()) {
    profile.SelectProfile(index, section);
    if (LowerCase(profile.ReadText("Name", "", kIndexChars)) != "trash") continue;
    return profile.ReadText("File", mailRoot + "index\\m2_trash.idx", kIndexChars);
  }
  return std::string();
}

// Reads the trash index record by record and marks the tags it holds; a trailing part shorter
// than a record is ignored. False when the file cannot be read to its end.
bool MarkTrashedTags(System& system, const std::string& indexFile,
                     std::map<std::string, bool>* tags) {
  std::unique_ptr<FileHandle> file;
  if (system.OpenFile(indexFile, FileMode::kRead, &file) != kOk) return false;
  std::string buffer(kReadChunk, '\0');
  std::string record;
  for (;;) {
    size_t got = 0;
    if (file->Read(buffer.data(), buffer.size(), &got) != kOk) return false;
    if (got == 0) return true;
    for (size_t i = 0; i < got; ++i) {
      record.push_back(buffer[i]);
      if (record.size() < kRecordBytes) continue;
      const auto found = tags->find(TrashRecordText(record));
      if (found != tags->end()) found->second = true;
      record.clear();
    }
  }
}

}  // namespace

std::vector<WashItemEntry> OperaWashItems() {
  return {
      {5, "Wash_Opera_Cache", WashOperaCache},         {6, "Wash_Opera_Cookies", WashOperaCookies},
      {7, "Wash_Opera_BrowseHist", WashOperaHistory},  {8, "Wash_Opera_LastSes", WashOperaSessions},
      {9, "Wash_Opera_MailTrash", WashOperaMailTrash},
  };
}

std::string OperaInstallFolder(Program& program) {
  const std::string exe =
      program.registry.ReadRegString(kHkeyLocalMachine, kAppPathsKey, "", kPathChars);
  return LowerCase(ParentFolder(exe));
}

std::string TrashRecordText(std::string_view record) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : record) {
    const auto byte = static_cast<unsigned char>(c);
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

std::optional<std::string> StoreFileTag(System& system, const std::string& path) {
  std::unique_ptr<FileHandle> file;
  if (system.OpenFile(path, FileMode::kRead, &file) != kOk) return std::nullopt;
  uint64_t length = 0;
  if (file->Size(&length) != kOk) return std::nullopt;
  if (length < kTagFromEnd || file->Seek(length - kTagFromEnd) != kOk) return std::nullopt;
  std::string tag(kTagBytes, '\0');
  size_t got = 0;
  if (file->Read(tag.data(), tag.size(), &got) != kOk || got != tag.size()) return std::nullopt;
  for (char& c : tag) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tag;
}

void WashOperaCache(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string folder = OperaDirectory(program, call);
  if (folder.empty()) return;
  const int outcome = PurgeFolderStep(program, folder + "cache4", program.settings.WashDeleteMode);
  if (outcome == 2) return;
  if (program.folderDeletion.FailedFiles > 0) RaiseItemStatus(program, ItemFailed);
  DeleteFileStep(program, folder + "vlink4.dat");
}

void WashOperaCookies(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string folder = OperaDirectory(program, call);
  if (!folder.empty()) DeleteFileStep(program, folder + "cookies4.dat");
}

void WashOperaHistory(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string profile = ProfilePath(call);
  SelectOperaSettings(program, call, "User Prefs");
  // Read all three first: a deletion must not change what the next read sees.
  const std::string files[] = {
      ReadOperaText(program, "Direct History File", profile + "opera.dir"),
      ReadOperaText(program, "Global History File", profile + "global.dat"),
      ReadOperaText(program, "Viewer History File", profile + "viewers.dat"),
  };
  for (const std::string& file : files) DeleteNamedFile(program, file);
}

void WashOperaSessions(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  SelectOperaSettings(program, call, "User Prefs");
  const std::string storage = ReadOperaText(program, "Windows Storage File", "");
  if (!storage.empty()) DeleteNamedFile(program, storage);
  DeleteFileStep(program, ProfilePath(call) + "sessions\\autosave.win");
}

void WashOperaMailTrash(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  System& system = program.system;
  SelectOperaSettings(program, call, "Mail");
  const std::string besideProfile =
      ParentFolder(WithoutTrailingSlash(call.profileFolder)) + "\\Mail";
  const std::string root = ReadOperaText(program, "Mail Root Directory", besideProfile);
  if (!IsAbsolutePath(root) || !FolderExists(system, root)) {
    program.wash.ItemCustomText = program.strings.Text("Wash_NoMail");
    RaiseItemStatus(program, ItemCustom);
    return;
  }
  const std::string mailRoot = WithTrailingSlash(root);
  const std::string storage = mailRoot + "storage\\";
  if (IsFolderLink(program, mailRoot) || IsFolderLink(program, storage)) {
    // Messages behind a link are somebody else's.
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  const std::string indexFile = TrashIndexFile(program, mailRoot);
  if (!IsAbsolutePath(indexFile) || !FileExists(system, indexFile)) return;

  // Each store file's tag, then the index read once against them: the index may be large, the
  // store files are few.
  std::map<std::string, std::vector<std::string>> filesByTag;
  FileSearch search;
  for (std::string name = search.First(system, storage + "mbox*.mbs"); !name.empty();
       name = search.Next()) {
    if (search.Current().attributes & kAttrDirectory) continue;
    const std::optional<std::string> tag = StoreFileTag(system, storage + name);
    if (tag) filesByTag[*tag].push_back(storage + name);
  }
  std::map<std::string, bool> trashed;
  for (const auto& entry : filesByTag) trashed[entry.first] = false;
  if (!MarkTrashedTags(system, indexFile, &trashed)) {
    // An index that cannot be read keeps its messages, and stays to list them.
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  for (const auto& [tag, files] : filesByTag) {
    if (!trashed[tag]) continue;
    for (const std::string& file : files) DeleteFileStep(program, file);
  }
  DeleteFileStep(program, indexFile);
}

}  // namespace nimbra
