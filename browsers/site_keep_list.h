// The keep list of sites: one list for every browser's cookie store, kept in the data folder as a
// UTF-8 text file, one host a line. Keeping a site keeps its cookies and its subdomains' cookies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

class Program;

// A host as the lists compare it: lower-case, without blanks, leading dots and a trailing dot
// (".Example.COM." gives "example.com").
std::string NormalSite(std::string_view host);

struct SiteKeepList {
  std::vector<std::string> sites;  // normal form, in list order, each once

  // True when the host is a kept site or lies below one: keeping "example.com" keeps
  // "www.example.com" and ".example.com", never "notexample.com" or "example.com.evil.net".
  bool Keeps(std::string_view host) const;
  // Adds the site (normal form) unless it is there or is no site (empty, or starting with "#");
  // false when nothing changed.
  bool Add(std::string_view site);
  bool Remove(std::string_view site);
};

// Reads a list file's text: lines in any line ends, a leading byte-order mark skipped, blank
// lines and lines starting with "#" left out.
SiteKeepList ParseSiteKeepList(std::string_view text);

// <DataFolder><program>.sites.txt
std::string SiteKeepListFile(Program& program);
// A missing file gives an empty list (kOk); a file that cannot be read gives its error, so a
// cookie wash deletes nothing.
int LoadSiteKeepList(Program& program, SiteKeepList* list);
// Replaces the file atomically (one site a line, CR LF); an empty list removes it.
int SaveSiteKeepList(Program& program, const SiteKeepList& list);

}  // namespace nimbra
