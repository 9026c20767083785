// The cookie keep list: the cookie files (lower-case names) the cookie washer leaves alone, kept
// one name a line in CookieKeepListFile (app/settings.h).
#pragma once

#include <string>
#include <vector>

namespace nimbra {

class Program;

struct CookieKeepList {
  std::vector<std::string> names;  // in list order, as written

  bool Empty() const { return names.empty(); }
  // True when the list holds exactly this name (the caller lowers found names first).
  bool Holds(const std::string& name) const;
};

// Reads the keep list file into *list. A missing or empty file gives an empty list (kOk); a file
// that exists but cannot be read gives its error code and the list as far as it was read, so a
// caller about to delete cookies can refuse to.
int LoadCookieKeepList(Program& program, CookieKeepList* list);
// Replaces the file by the list (one name a line, CR LF after each, the system code page); an
// empty list removes the file. Returns the result code.
int SaveCookieKeepList(Program& program, const CookieKeepList& list);

}  // namespace nimbra
