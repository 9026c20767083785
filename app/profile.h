// The profile (INI) engine and the profile accessor.
//
// The engine follows the rules of the Windows profile functions (case-insensitive names, values
// read without surrounding blanks, a missing file, section or key giving the caller's default, a
// written key replacing its value or landing at the end of its section, sections and files created
// when missing). Files are 8-bit text in the system code page; a bare file name (no folder) names
// a file in the Windows folder. Parsed files are kept in a cache that is checked against the
// file's write and creation times (one query without opening the file), so repeated reads do not
// read the file again; the accessor makes that check once per selection. Every write replaces the
// file atomically.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/system.h"

namespace nimbra {

class ProfileDocument;

// No profile file the program reads (its settings, a language file, help and tips, a browser's
// or the system's INI file) comes near this: a larger one reads as unreadable.
constexpr uint64_t kMaxProfileFileBytes = 16u << 20;

// The reads of the Windows profile functions on one file, as it was when the snapshot was taken.
// A missing or unreadable file reads as an empty one: every read gives the caller's default.
class ProfileSnapshot {
 public:
  ProfileSnapshot() = default;
  explicit ProfileSnapshot(std::shared_ptr<const ProfileDocument> document)
      : document_(std::move(document)) {}

  // GetPrivateProfileString: at most maxChars - 1 characters of the value, or of the default.
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultText, size_t maxChars) const;
  // The key's whole value as GetString gives it (surrounding quotes removed, no length limit);
  // false when the key is missing. `value` may be null.
  bool FindValue(const std::string& section, const std::string& key, std::string* value) const;
  // GetPrivateProfileInt: the leading integer of the value (32-bit), default when the key is
  // missing or its value is empty.
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
  // GetPrivateProfileSection: the section's lines ("key=value", and other non-comment lines), in
  // file order, as far as they fit a buffer of bufferChars characters.
  std::vector<std::string> GetSection(const std::string& section, size_t bufferChars) const;
  // The lines of GetSection that the buffer holds whole: a last line cut short is left out, since
  // a cut value (a folder path) would name something else.
  std::vector<std::string> GetWholeLines(const std::string& section, size_t bufferChars) const;
  // GetPrivateProfileSectionNames: the section names in file order, as far as they fit.
  std::vector<std::string> GetSectionNames(size_t bufferChars) const;

 private:
  std::shared_ptr<const ProfileDocument> document_;
};

// The engine: the Windows profile functions, on files reached through the system seam. Every
// read checks the file against the disk.
class ProfileFiles {
 public:
  explicit ProfileFiles(System& system);
  ~ProfileFiles();
  ProfileFiles(const ProfileFiles&) = delete;
  ProfileFiles& operator=(const ProfileFiles&) = delete;

  // The file as it is now, for several reads without a check each.
  ProfileSnapshot Snapshot(const std::string& file);
  // Counts the changes to the cache (files read anew, written, flushed): a snapshot taken at an
  // older count may be out of date.
  uint64_t Generation() const { return generation_; }

  // The reads of ProfileSnapshot, each on the file as it is now.
  std::string GetString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& defaultText, size_t maxChars);
  // True when the key is present in the section.
  bool HasKey(const std::string& file, const std::string& section, const std::string& key);
  bool FindValue(const std::string& file, const std::string& section, const std::string& key,
                 std::string* value);
  int GetInt(const std::string& file, const std::string& section, const std::string& key,
             int defaultValue);
  std::vector<std::string> GetSection(const std::string& file, const std::string& section,
                                      size_t bufferChars);
  std::vector<std::string> GetSectionNames(const std::string& file, size_t bufferChars);

  // WritePrivateProfileString; returns false when the file cannot be written.
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value);
  bool DeleteKey(const std::string& file, const std::string& section, const std::string& key);
  bool DeleteSection(const std::string& file, const std::string& section);
  // WritePrivateProfileSection: replaces every line of the section.
  bool WriteSection(const std::string& file, const std::string& section,
                    const std::vector<std::string>& lines);

  // Why the file's last read gave no document: 0 when it was read or is missing, else the
  // result code (kFileTooLarge for a file beyond kMaxProfileFileBytes).
  int ReadResult(const std::string& file);

  // Forgets every cached file (the next read goes to the disk).
  void Flush();

  // How a file's bytes become text: a decoder answers false for a file it leaves alone, which
  // is then read in the system's code page. Files read before are read again.
  using Decoder =
      std::function<bool(const std::string& path, const std::string& bytes, std::string* text)>;
  void SetDecoder(Decoder decoder) {
    decoder_ = std::move(decoder);
    Flush();
  }

  // Between these, writes change only the cached documents (reads see them); the outermost
  // EndBatch writes each changed file once, atomically. False when a file could not be written.
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();

 private:
  struct CacheEntry;
  // The parsed file, from the cache while its write and creation times are unchanged; an empty
  // document when the file is missing, null when it exists but cannot be read.
  std::shared_ptr<const ProfileDocument> Load(const std::string& path);
  // The document an edit of the file works on: the cached one itself while no snapshot reads
  // it, so a run of writes costs no copy of the file each; null when the file cannot be read.
  std::shared_ptr<ProfileDocument> Editable(const std::string& path);
  // Applies `edit` to the file's document and, when it changed something, writes the file
  // atomically. False when the file cannot be read or written.
  template <typename Edit>
  bool Change(const std::string& file, Edit edit);
  bool Store(const std::string& path, std::shared_ptr<ProfileDocument> document);
  bool WriteToDisk(const std::string& path, std::shared_ptr<ProfileDocument> document);
  // False when a write would be refused: the file is read-only (a rename would get around the
  // mark) or a folder.
  bool Replaceable(const std::string& path);
  // Text as a read of the written file gives it back: after its trip through the code page.
  std::string AsStored(const std::string& text);
  // A bare file name names a file in the Windows folder, as in the Windows functions.
  std::string FullPath(const std::string& file);

  System& system_;
  std::map<std::string, std::unique_ptr<CacheEntry>> cache_;  // by lower-cased path
  uint64_t generation_ = 0;
  int batchDepth_ = 0;
  std::map<std::string, std::string> pending_;  // lower-cased path -> path, written at EndBatch
  std::map<std::string, int> unread_;  // lower-cased path -> result code of its failed read
  Decoder decoder_;
};

// Writes to profile files held back until the scope ends, so a run of writes to one file costs
// one write of it (the settings are saved this way at exit).
class ProfileWriteBatch {
 public:
  explicit ProfileWriteBatch(ProfileFiles& files) : files_(files) { files_.BeginBatch(); }
  ~ProfileWriteBatch() { files_.EndBatch(); }
  ProfileWriteBatch(const ProfileWriteBatch&) = delete;
  ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

 private:
  ProfileFiles& files_;
};

// The program's one current profile selection, and the typed reads and writes on it.
class ProfileAccessor {
 public:
  explicit ProfileAccessor(ProfileFiles& files) : files_(files) {}

  // An empty argument leaves that part of the selection unchanged. Selecting a file checks it
  // against the disk; selecting only another section of it does not, so a run of reads (the
  // settings at start-up) costs one check.
  void SelectProfile(const std::string& file, const std::string& section);
  const std::string& CurrentProfileFile() const { return file_; }
  const std::string& CurrentProfileSection() const { return section_; }

  int ReadFlag(const std::string& key, int defaultValue);
  // The low 16 bits of the value as a signed number.
  int ReadInt(const std::string& key, int defaultValue);
  int ReadIntInRange(const std::string& key, int defaultValue, int minimum, int maximum);
  // At most max(maxLen, length of default) characters; "{none}" reads as empty.
  std::string ReadText(const std::string& key, const std::string& defaultText, size_t maxLen);
  void WriteText(const std::string& key, const std::string& text);
  void WriteFlag(const std::string& key, bool flag);
  void WriteInt(const std::string& key, long long number);

  // The value of each key line of the current section: everything after the line's first "=",
  // so a value holding "=" stays whole. Lines beyond the section buffer are not read. *present is
  // false when the section is empty or missing.
  std::vector<std::string> ReadSectionLines(bool* present);
  // Replaces the current section by the lines "0=" + item 0, "1=" + item 1, ...
  void WriteSectionLines(const std::vector<std::string>& items);
  std::vector<std::string> ReadSectionNames();

  ProfileFiles& files() { return files_; }

 private:
  // The selected file, checked against the disk once per selection of a file (every user of the
  // accessor selects before reading) and again after any change the engine saw, its own writes
  // included.
  const ProfileSnapshot& Current();
  // Lets go of the snapshot before a write, so the engine can edit its document in place.
  ProfileFiles& Release();

  ProfileFiles& files_;
  std::string file_;
  std::string section_;
  ProfileSnapshot current_;
  bool haveCurrent_ = false;
  uint64_t currentGeneration_ = 0;
};

}  // namespace nimbra
