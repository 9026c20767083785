// Places as Windows resolves them, and the link rule every deletion and write goes by.
#include "app/real_place.h"

#include "app/paths.h"
#include "app/system.h"
#include "app/text.h"

namespace nimbra {

PathPlace PlaceOf(const std::string& text) {
  const std::string path = ReplaceAll(WithoutDevicePrefix(text), "/", "\\");
  const bool unc = path.rfind("\\\\", 0) == 0;
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  if (!unc && !drive) return {};
  PathPlace place;
  place.rootSize = unc ? 2 : 1;
  std::vector<std::string>& components = place.components;
  for (std::string part : SplitText(path, '\\')) {
    // Windows ignores trailing dots and blanks of a component: "Windows." is "Windows".
    if (part != "." && part != "..") {
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    }
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Climbing above the root stays at the root, as Windows does.
      if (components.size() > place.rootSize) components.pop_back();
      continue;
    }
    components.push_back(LowerCase(part));
  }
  if (components.size() < place.rootSize) return {};
  return place;
}

bool Encloses(const PathPlace& ancestor, const PathPlace& place) {
  if (!ancestor.Known() || ancestor.components.size() > place.components.size()) return false;
  for (size_t i = 0; i < ancestor.components.size(); ++i) {
    if (ancestor.components[i] != place.components[i]) return false;
  }
  return true;
}

bool SamePlace(const PathPlace& a, const PathPlace& b) {
  return a.Known() && a.components == b.components;
}

namespace {

// `found` and `reached` are what the final-path query gave.
LinkState LinkStateFrom(System& system, int found, const std::string& reached,
                        const std::string& path, uint32_t attributes,
                        const std::string& expectedFinal) {
  if (found == kFileNotFound || found == kPathNotFound) return LinkState::kPlain;
  // Held open elsewhere: whatever comes next fails for the same reason and says so.
  if (found == kSharingViolation) return LinkState::kPlain;
  if (found != kOk) return LinkState::kThroughLink;
  const std::string expected = expectedFinal.empty() ? system.LongPath(path) : expectedFinal;
  if (!SamePlace(PlaceOf(reached), PlaceOf(expected))) return LinkState::kThroughLink;
  return (attributes & kAttrReparsePoint) ? LinkState::kOwnLink : LinkState::kPlain;
}

}  // namespace

LinkState LinkStateOf(System& system, const std::string& path, uint32_t attributes,
                      const std::string& expectedFinal) {
  std::string reached;
  const int found = system.FinalPath(path, &reached);
  return LinkStateFrom(system, found, reached, path, attributes, expectedFinal);
}

LinkState LinkStateOfOpened(System& system, RemovalHandle& opened, const std::string& path,
                            uint32_t attributes, const std::string& expectedFinal) {
  std::string reached;
  const int found = opened.FinalPath(&reached);
  // What is open is there: a handle that cannot tell where it leads is not trusted.
  if (found != kOk) return LinkState::kThroughLink;
  return LinkStateFrom(system, found, reached, path, attributes, expectedFinal);
}

bool IsLinkedFile(System& system, const std::string& path) {
  uint32_t attributes = 0;
  if (system.GetAttributes(path, &attributes) != kOk) attributes = 0;
  return LinkStateOf(system, path, attributes) != LinkState::kPlain;
}

std::string RealPathOf(System& system, const std::string& path) {
  std::string reached;
  return system.FinalPath(path, &reached) == kOk ? reached : path;
}

}  // namespace nimbra
