// The cookie keep list file.
#include "wash/cookie_keep_list.h"

#include <algorithm>

#include "app/file_io.h"
#include "app/program.h"
#include "app/settings.h"

namespace nimbra {

// Holds the names of cookie files to be spared and moves them between a vector and a text file. An
// absent file and an empty list stand for each other: saving an empty list deletes the file, and
// loading without one succeeds with no names. Lookup is exact, so callers must pass names in the
// stored lower-case form.
bool CookieKeepList::Holds(const std::string& name) const {
  return std::find(names.begin(), names.end(), name) != names.end();
}

int LoadCookieKeepList(Program& program, CookieKeepList* list) {
  list->names.clear();
  System& system = program.system;
  std::string bytes;
  bool present = false;
  const int read =
      ReadFileIfPresent(system, CookieKeepListFile(program), &bytes, &present, kMaxKeepListBytes);
  if (read != kOk) return read;
  const std::string text = system.FromAnsi(bytes);
  // One name a line; CR LF as written, a bare CR or LF as a hand-edited file may have.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      list->names.push_back(text.substr(start));
      break;
    }
    list->names.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return kOk;
}

int SaveCookieKeepList(Program& program, const CookieKeepList& list) {
  System& system = program.system;
  const std::string path = CookieKeepListFile(program);
  if (list.Empty()) {
    const int removed = system.DeleteFile(path);
    return removed == kFileNotFound || removed == kPathNotFound ? kOk : removed;
  }
  std::string text;
  for (const std::string& name : list.names) text += name + "\r\n";
  return WriteFileAtomically(system, path, system.ToAnsi(text));
}

}  // namespace nimbra
