// File and folder queries built from the seam's primitives: existence tests, folder creation,
// and searches with the Windows wildcard rules (one shared search plus caller-owned ones).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/system.h"

namespace nimbra {

bool FileExists(System& system, const std::string& path);
bool FolderExists(System& system, const std::string& path);
// Creates every missing folder along the path: 0 when it all exists afterwards, 2 for an empty
// path or an empty component, 3 when a folder could not be created.
int MakeFolderPath(System& system, const std::string& path);

// Windows wildcard matching of a file name, without regard to letter case: "*" any run, "?" one
// character (or none at the end of the name or before a dot), "*.*" everything, a pattern ending
// in ".*" also matching the name without extension, one ending in "." only names without a dot.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

// One search: the entries of the pattern's folder whose names match the pattern.
class FileSearch {
 public:
  // Starts the search and returns the first name, or empty when nothing matches.
  std::string First(System& system, const std::string& pattern);
  // The next name; empty at the end, which also ends the search.
  std::string Next();
  void End();
  bool Active() const { return active_; }
  // The entry whose name was returned last.
  const DirEntry& Current() const { return entries_[index_ - 1]; }

 private:
  std::vector<DirEntry> entries_;
  size_t index_ = 0;
  bool active_ = false;
};

// The program's one shared search and the caller-owned searches, by the names callers use.
class FileSearches {
 public:
  explicit FileSearches(System& system) : system_(system) {}

  std::string FindFirstName(const std::string& pattern) { return shared_.First(system_, pattern); }
  std::string FindNextName() { return shared_.Next(); }
  void EndFind() { shared_.End(); }
  const FileSearch& SharedSearch() const { return shared_; }

  std::string FindFirstIn(const std::string& pattern, FileSearch* handle) {
    return handle->First(system_, pattern);
  }
  std::string FindNextIn(FileSearch* handle) { return handle->Next(); }
  void EndFindIn(FileSearch* handle) { handle->End(); }

 private:
  System& system_;
  FileSearch shared_;
};

}  // namespace nimbra
