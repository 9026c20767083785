// Fuzz target for the keep list of sites: any bytes as the list file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "browsers/site_keep_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The list settles after one save and read, and keeps each of its sites and their subdomains.
  const nimbra::SiteKeepList list = nimbra::ParseSiteKeepList(bytes);
  std::string saved;
  for (const std::string& site : list.sites) {
    if (site.empty() || !list.Keeps(site) || !list.Keeps("www." + site) ||
        nimbra::NormalSite(site) != site) {
      std::abort();
    }
    saved += site + "\r\n";
  }
  if (nimbra::ParseSiteKeepList(saved).sites != list.sites) std::abort();
  // The one host no list keeps.
  if (list.Keeps("")) std::abort();
  return 0;
}
