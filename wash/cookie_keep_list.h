// The cookie keep list: the cookie files (lower-case names) the cookie washer leaves alone, kept
// one name a line in CookieKeepListFile (app/settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbra {

class Program;

// A name a line: four megabytes are a hundred thousand sites, far beyond any list kept by hand.
constexpr uint64_t kMaxKeepListBytes = 4u << 20;

struct CookieKeepList {
  std::vector<std::string> names;  // in list order, as written

  bool Empty() const { return names.empty(); }
  // True when the list holds exactly this name (the caller lowers found names first).
  bool Holds(const std::string& name) const;
};

// Reads the keep list file into *list. A missing or empty file gives an empty list (kOk); a file
// that exists but cannot be read (or holds more than kMaxKeepListBytes: kFileTooLarge) gives its
// error code and the list as far as it was read, so a caller about to delete cookies can refuse to.
int LoadCookieKeepList(Program& program, CookieKeepList* list);
// Replaces the file by the list (one name a line, CR LF after each, the system code page); an
// empty list removes the file. Returns the result code.
int SaveCookieKeepList(Program& program, const CookieKeepList& list);

}  // namespace nimbra
