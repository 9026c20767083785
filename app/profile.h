// The profile (INI) engine and the profile accessor.
//
// The engine follows the rules of the Windows profile functions (case-insensitive names, values
// read without surrounding blanks, a missing file, section or key giving the caller's default, a
// written key replacing its value or landing at the end of its section, sections and files created
// when missing). Files are 8-bit text in the system code page. Parsed files are kept in a cache
// that is checked against the file's size and write time, so repeated reads cost no file access
// beyond that check. Every write replaces the file atomically.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/system.h"

namespace nimbra {

class ProfileDocument;

// The engine: the Windows profile functions, on files reached through the system seam.
class ProfileFiles {
 public:
  explicit ProfileFiles(System& system);
  ~ProfileFiles();
  ProfileFiles(const ProfileFiles&) = delete;
  ProfileFiles& operator=(const ProfileFiles&) = delete;

  // GetPrivateProfileString: at most maxChars - 1 characters of the value, or of the default.
  std::string GetString(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& defaultText, size_t maxChars);
  // True when the key is present in the section.
  bool HasKey(const std::string& file, const std::string& section, const std::string& key);
  // GetPrivateProfileInt: the leading integer of the value, default when the key is missing.
  int GetInt(const std::string& file, const std::string& section, const std::string& key,
             int defaultValue);
  // GetPrivateProfileSection: the section's lines ("key=value", and other non-comment lines), in
  // file order, as far as they fit a buffer of bufferChars characters.
  std::vector<std::string> GetSection(const std::string& file, const std::string& section,
                                      size_t bufferChars);
  // GetPrivateProfileSectionNames: the section names in file order, as far as they fit.
  std::vector<std::string> GetSectionNames(const std::string& file, size_t bufferChars);

  // WritePrivateProfileString; returns false when the file cannot be written.
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value);
  bool DeleteKey(const std::string& file, const std::string& section, const std::string& key);
  bool DeleteSection(const std::string& file, const std::string& section);
  // WritePrivateProfileSection: replaces every line of the section.
  bool WriteSection(const std::string& file, const std::string& section,
                    const std::vector<std::string>& lines);

  // Forgets every cached file (the next read goes to the disk).
  void Flush();

 private:
  ProfileDocument* Load(const std::string& file);
  bool Store(const std::string& file, ProfileDocument& document);

  System& system_;
  struct CacheEntry;
  std::map<std::string, std::unique_ptr<CacheEntry>> cache_;  // by lower-cased path
};

// The program's one current profile selection, and the typed reads and writes on it.
class ProfileAccessor {
 public:
  explicit ProfileAccessor(ProfileFiles& files) : files_(files) {}

  // An empty argument leaves that part of the selection unchanged.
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

  // The value part of each key line of the current section; *present is false when the section
  // is empty or missing.
  std::vector<std::string> ReadSectionLines(bool* present);
  // Replaces the current section by the lines "0=" + item 0, "1=" + item 1, ...
  void WriteSectionLines(const std::vector<std::string>& items);
  std::vector<std::string> ReadSectionNames();

  ProfileFiles& files() { return files_; }

 private:
  ProfileFiles& files_;
  std::string file_;
  std::string section_;
};

}  // namespace nimbra
