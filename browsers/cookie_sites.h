// The sites that have cookies in any browser's store, with the browsers that hold them: what the
// keep list is chosen from.
#pragma once

#include <string>
#include <vector>

namespace nimbra {

class Program;

struct CookieSite {
  std::string site;                   // normal form (browsers/site_keep_list.h)
  std::vector<std::string> browsers;  // names, in catalogue order, each once
};

// Every site of every profile's cookie store, sorted by name. Stores that cannot be read (a
// running browser's, a damaged one) are left out.
std::vector<CookieSite> ListCookieSites(Program& program);

}  // namespace nimbra
