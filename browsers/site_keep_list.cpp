// The keep list of sites.
#include "browsers/site_keep_list.h"

#include <algorithm>

#include "app/file_io.h"
#include "app/program.h"
#include "app/text.h"

namespace nimbra {

std::string NormalSite(std::string_view host) {
  // Blanks, dots and byte-order marks all go from either end, in any mix (". a." is "a").
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  constexpr std::string_view kEnds = " \t\r\n\f\v.";
  for (bool cut = true; cut && !host.empty();) {
    cut = false;
    if (kEnds.find(host.front()) != std::string_view::npos) {
      host.remove_prefix(1);
      cut = true;
    } else if (host.substr(0, kMark.size()) == kMark) {
      host.remove_prefix(kMark.size());
      cut = true;
    }
    if (host.empty()) break;
    if (kEnds.find(host.back()) != std::string_view::npos) {
      host.remove_suffix(1);
      cut = true;
    } else if (host.size() >= kMark.size() && host.substr(host.size() - kMark.size()) == kMark) {
      host.remove_suffix(kMark.size());
      cut = true;
    }
  }
  return LowerCase(host);
}

bool SiteKeepList::Keeps(std::string_view host) const {
  const std::string normal = NormalSite(host);
  if (normal.empty()) return false;
  for (const std::string& site : sites) {
    if (normal == site) return true;
    // Below the site: the host ends with "." + site.
    if (normal.size() > site.size() && normal[normal.size() - site.size() - 1] == '.' &&
        normal.compare(normal.size() - site.size(), site.size(), site) == 0) {
      return true;
    }
  }
  return false;
}

bool SiteKeepList::Add(std::string_view site) {
  const std::string normal = NormalSite(site);
  // A site starting with "#" would read back as a comment.
  if (normal.empty() || normal[0] == '#' ||
      std::find(sites.begin(), sites.end(), normal) != sites.end()) {
    return false;
  }
  sites.push_back(normal);
  return true;
}

bool SiteKeepList::Remove(std::string_view site) {
  const auto it = std::find(sites.begin(), sites.end(), NormalSite(site));
  if (it == sites.end()) return false;
  sites.erase(it);
  return true;
}

SiteKeepList ParseSiteKeepList(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  SiteKeepList list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    list.Add(line);
    start = end + 1;
  }
  return list;
}

std::string SiteKeepListFile(Program& program) {
  return program.values.DataFolder + program.values.ProgramBaseName + ".sites.txt";
}

int LoadSiteKeepList(Program& program, SiteKeepList* list) {
  list->sites.clear();
  std::string bytes;
  bool present = false;
  // No list of sites a person keeps comes near this; a larger file is refused, deleting nothing.
  constexpr uint64_t kMaxSiteKeepListBytes = 4u << 20;
  const int read = ReadFileIfPresent(program.system, SiteKeepListFile(program), &bytes, &present,
                                     kMaxSiteKeepListBytes);
  if (read != kOk) return read;
  *list = ParseSiteKeepList(bytes);
  return kOk;
}

int SaveSiteKeepList(Program& program, const SiteKeepList& list) {
  System& system = program.system;
  const std::string path = SiteKeepListFile(program);
  if (list.sites.empty()) {
    const int removed = system.DeleteFile(path);
    return removed == kFileNotFound || removed == kPathNotFound ? kOk : removed;
  }
  std::string text;
  for (const std::string& site : list.sites) text += site + "\r\n";
  return WriteFileAtomically(system, path, text);
}

}  // namespace nimbra
