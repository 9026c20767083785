// File and folder queries built from the seam's primitives.
#include "app/file_search.h"

#include "app/paths.h"
#include "app/text.h"

namespace nimbra {
namespace {

bool HasAttributes(System& system, const std::string& path, uint32_t* attributes) {
  if (path.empty()) return false;
  return system.GetAttributes(path, attributes) == kOk;
}

// Classic backtracking match of lower-cased texts; `?` may also match nothing when the name has
// ended or reached a dot, as the Windows search does for patterns written for 8.3 names.
bool Match(const std::string& name, size_t n, const std::string& pattern, size_t p) {
  while (p < pattern.size()) {
    const char c = pattern[p];
    if (c == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      if (p == pattern.size()) return true;
      for (size_t k = n; k <= name.size(); ++k) {
        if (Match(name, k, pattern, p)) return true;
      }
      return false;
    }
    if (c == '?') {
      if (n < name.size() && name[n] != '.' && Match(name, n + 1, pattern, p + 1)) return true;
      if (n < name.size() && name[n] == '.' && Match(name, n + 1, pattern, p + 1)) return true;
      // At the end of the name or before a dot, "?" may stand for nothing.
      if (n == name.size() || name[n] == '.') return Match(name, n, pattern, p + 1);
      return false;
    }
    if (n >= name.size() || name[n] != c) return false;
    ++n;
    ++p;
  }
  return n == name.size();
}

}  // namespace

bool FileExists(System& system, const std::string& path) {
  uint32_t attributes = 0;
  return HasAttributes(system, path, &attributes) && !(attributes & kAttrDirectory);
}

bool FolderExists(System& system, const std::string& path) {
  uint32_t attributes = 0;
  return HasAttributes(system, path, &attributes) && (attributes & kAttrDirectory);
}

int MakeFolderPath(System& system, const std::string& path) {
  if (path.empty()) return kFileNotFound;
  std::string full = path;
  if (full.back() != '\\') full.push_back('\\');
  std::string prefix;
  size_t start = 0;
  while (start < full.size()) {
    const size_t end = full.find('\\', start);
    const std::string component = full.substr(start, end - start);
    if (component.empty()) return kFileNotFound;
    prefix += (prefix.empty() ? "" : "\\") + component;
    start = end + 1;
    // A drive ("C:") is never created.
    if (prefix.size() == 2 && prefix[1] == ':') continue;
    if (!FolderExists(system, prefix) && system.CreateFolder(prefix) != kOk) {
      return kPathNotFound;
    }
  }
  return kOk;
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  const std::string lowerName = LowerCase(name);
  std::string lowerPattern = LowerCase(pattern);
  if (lowerPattern == "*.*" || lowerPattern == "*") return true;
  // "name.*" also finds "name" itself.
  if (lowerPattern.size() >= 2 && lowerPattern.compare(lowerPattern.size() - 2, 2, ".*") == 0 &&
      Match(lowerName, 0, lowerPattern.substr(0, lowerPattern.size() - 2), 0)) {
    return true;
  }
  // "name." finds only names without an extension.
  if (lowerPattern.size() >= 2 && lowerPattern.back() == '.' && lowerPattern != "..") {
    if (lowerName.find('.') != std::string::npos) return false;
    lowerPattern.pop_back();
  }
  return Match(lowerName, 0, lowerPattern, 0);
}

std::string FileSearch::First(System& system, const std::string& pattern) {
  End();
  const size_t slash = pattern.rfind('\\');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : pattern.substr(0, slash);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::vector<DirEntry> all;
  // A drive root is listed as "C:\", everything else without the trailing "\".
  const std::string listed = folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
  if (namePattern.empty() || system.ListFolder(listed, &all) != kOk) return std::string();
  for (DirEntry& entry : all) {
    if (MatchesWildcard(entry.name, namePattern)) entries_.push_back(std::move(entry));
  }
  active_ = true;
  return Next();
}

std::string FileSearch::Next() {
  if (!active_) return std::string();
  if (index_ >= entries_.size()) {
    End();
    return std::string();
  }
  return entries_[index_++].name;
}

void FileSearch::End() {
  entries_.clear();
  index_ = 0;
  active_ = false;
}

}  // namespace nimbra
