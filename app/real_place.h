// Where a path really leads: places compared as Windows resolves them, and links told apart by
// the final path of what a path names rather than by attributes, which Wine leaves plain on a
// link to a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbra {

class RemovalHandle;
class System;

// A place as Windows resolves a path: lower-cased components ("c:", "windows") and how many of
// them make its root (1 for a drive, 2 for a share). No components when the text does not name an
// absolute place: a relative or drive-relative path depends on the current folder.
struct PathPlace {
  std::vector<std::string> components;
  size_t rootSize = 1;

  bool Known() const { return !components.empty(); }
  bool IsRoot() const { return components.size() <= rootSize; }
};

// "\\?\C:\x" and "\\.\C:\x" name "C:\x", "\\?\UNC\server\share" names "\\server\share"; case,
// "." and "..", and trailing dots and blanks of a component do not matter.
PathPlace PlaceOf(const std::string& path);
// True when `ancestor` is `place` or holds it.
bool Encloses(const PathPlace& ancestor, const PathPlace& place);
bool SamePlace(const PathPlace& a, const PathPlace& b);

// How a path reaches what it names.
enum class LinkState {
  kPlain,        // it leads where it says, or nothing is there
  kOwnLink,      // it names a link itself, which can be removed without touching the target
  kThroughLink,  // it leads elsewhere through a link: nothing there is written or deleted
};

// `attributes` are the path's own (a listing gives them). `expectedFinal`, when given, is where
// the path leads if no link is on the way (a listed folder's final path and the entry's name);
// otherwise the path's long form is taken.
LinkState LinkStateOf(System& system, const std::string& path, uint32_t attributes,
                      const std::string& expectedFinal = std::string());
// The same rule on a file or folder opened for its removal: its handle tells where it leads.
LinkState LinkStateOfOpened(System& system, RemovalHandle& opened, const std::string& path,
                            uint32_t attributes, const std::string& expectedFinal = std::string());
// The program error reported for a file that is reached through a link: its %1 is the path.
constexpr int kErrReachedThroughLink = -20;
// True when a file the user named is a link or is reached through one, so the tools that write
// or remove it (wiping, encryption) leave it alone.
bool IsLinkedFile(System& system, const std::string& path);

// Where the path leads; the path itself when the system cannot tell (nothing there yet).
std::string RealPathOf(System& system, const std::string& path);

}  // namespace nimbra
