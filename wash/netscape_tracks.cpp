// The Netscape/Mozilla washers, run once per selected profile folder.
#include "wash/netscape_tracks.h"

#include <memory>

#include "app/file_search.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "wash/wash_run.h"
#include "wash/washer_steps.h"

namespace nimbra {
namespace {

constexpr std::string_view kCacheKey = "browser.cache.disk.parent_directory";
// The key starts at character 12 (after `user_pref("`), the value at character 51 (after the key
// and `", "`), and `");` closes the line.
constexpr size_t kKeyStart = 11;
constexpr size_t kValueStart = 50;
constexpr size_t kClosing = 3;
// A line longer than this cannot name a folder; only its start is kept while reading.
constexpr size_t kLongestUsefulLine = 33000;
constexpr size_t kReadChunk = 65536;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HoldsCacheKey(std::string_view line) {
  if (line.size() < kKeyStart + kCacheKey.size() + 1) return false;
  for (size_t i = 0; i < kCacheKey.size(); ++i) {
    if (AsciiLower(line[kKeyStart + i]) != kCacheKey[i]) return false;
  }
  return true;
}

// Reads prefs.js line by line (CR, LF or CR LF end a line) until the cache line, in chunks, so
// neither a huge file nor one without line ends is held in memory.
class PrefsLineReader {
 public:
  explicit PrefsLineReader(std::unique_ptr<FileHandle> file) : file_(std::move(file)) {}

  // The next line; false at the end of the file or on a read error. *whole is false when the
  // line was longer than kLongestUsefulLine and only its start was kept.
  bool Next(std::string* line, bool* whole) {
    line->clear();
    *whole = true;
    bool any = false;
    for (;;) {
      if (at_ == got_) {
        if (!Fill()) return any;
      }
      const char c = buffer_[at_++];
      if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (c == '\n') continue;
      }
      any = true;
      if (c == '\r' || c == '\n') {
        skipLineFeed_ = c == '\r';
        return true;
      }
      if (line->size() < kLongestUsefulLine) {
        line->push_back(c);
      } else {
        *whole = false;
      }
    }
  }

 private:
  bool Fill() {
    buffer_.resize(kReadChunk);
    size_t got = 0;
    if (file_->Read(buffer_.data(), buffer_.size(), &got) != kOk || got == 0) return false;
    got_ = got;
    at_ = 0;
    return true;
  }

  std::unique_ptr<FileHandle> file_;
  std::string buffer_;
  size_t at_ = 0;
  size_t got_ = 0;
  bool skipLineFeed_ = false;
};

std::string ProfilePath(const WasherCall& call) { return WithTrailingSlash(call.profileFolder); }

}  // namespace

std::vector<WashItemEntry> NSWashItems() {
  return {
      {0, "Wash_NS_Cache", WashNSCache},         {1, "Wash_NS_Cookies", WashNSCookies},
      {2, "Wash_NS_BrowseHist", WashNSHistory},  {3, "Wash_NS_FormData", WashNSForms},
      {4, "Wash_NS_MailTrash", WashNSMailTrash},
  };
}

std::optional<std::string> CacheParentFromPrefsLine(std::string_view line) {
  if (!HoldsCacheKey(line)) return std::nullopt;
  if (line.size() <= kValueStart + kClosing) return std::string();
  return std::string(line.substr(kValueStart, line.size() - kValueStart - kClosing));
}

std::string NSPrefsCacheParent(Program& program, const std::string& profileFolder) {
  const std::string prefs = WithTrailingSlash(profileFolder) + "prefs.js";
  if (!FileExists(program.system, prefs)) return std::string();
  std::unique_ptr<FileHandle> file;
  if (program.system.OpenFile(prefs, FileMode::kRead, &file) != kOk) return std::string();
  PrefsLineReader reader(std::move(file));
  std::string line;
  bool whole = true;
  while (reader.Next(&line, &whole)) {
    const std::optional<std::string> value = CacheParentFromPrefsLine(line);
    if (!value) continue;
    // A value too long for a path names no folder.
    if (!whole) return std::string();
    return program.system.FromAnsi(*value);
  }
  return std::string();
}

void WashNSCache(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string parent = NSPrefsCacheParent(program, call.profileFolder);
  const std::string base = WithTrailingSlash(parent.empty() ? call.profileFolder : parent);
  const std::string cache = base + "Cache";
  if (!FolderExists(program.system, cache)) return;
  const int outcome = PurgeFolderStep(program, cache, program.settings.WashDeleteMode);
  if (outcome != 2 && program.folderDeletion.FailedFiles > 0) {
    RaiseItemStatus(program, ItemFailed);
  }
}

void WashNSCookies(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  DeleteFileStep(program, ProfilePath(call) + "cookies.txt");
}

void WashNSHistory(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string profile = ProfilePath(call);
  DeleteFileStep(program, profile + "history.dat");
  DeleteFileStep(program, profile + "netscape.hst");
}

void WashNSForms(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string profile = ProfilePath(call);
  for (const char* pattern : {"*.w", "*.s"}) {
    FileSearch search;
    for (std::string name = search.First(program.system, profile + pattern); !name.empty();
         name = search.Next()) {
      // A folder is not form data; DeleteFileStep passes over it.
      DeleteFileStep(program, profile + name);
    }
  }
}

void WashNSMailTrash(Program& program, const WasherCall& call) {
  if (RefuseProtectedProfile(program, call.profileFolder)) return;
  const std::string mail = ProfilePath(call) + "Mail\\";
  if (!FolderExists(program.system, mail)) {
    program.wash.ItemCustomText = program.strings.Text("Wash_NoMail");
    RaiseItemStatus(program, ItemCustom);
    return;
  }
  if (IsFolderLink(program, mail)) {
    // The trash behind a link is somebody else's.
    RaiseItemStatus(program, ItemFailed);
    return;
  }
  FileSearch search;
  for (std::string name = search.First(program.system, mail + "*.*"); !name.empty();
       name = search.Next()) {
    if (name == "." || name == "..") continue;
    const uint32_t attributes = search.Current().attributes;
    if ((attributes & kAttrDirectory) && (attributes & kAttrReparsePoint)) {
      // An account folder that leads elsewhere is not entered; its trash stays.
      RaiseItemStatus(program, ItemFailed);
      continue;
    }
    const std::string account = mail + name + "\\";
    DeleteFileStep(program, account + "Trash");
    DeleteFileStep(program, account + "Trash.msf");
  }
}

}  // namespace nimbra
