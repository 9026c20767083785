// The file and folder choosers with their default answers and the "cancelled" flag.
#include "app/choosers.h"

namespace nimbra {

std::string Choosers::ChooseFile(intptr_t owner, uint32_t flags, const std::string& title,
                                 const std::string& filter, const std::string& defaultPath) {
  std::string path = defaultPath;  // the field's text is where the user starts
  cancelled_ = !system_.ChooseFile(owner, flags, title, filter, &path);
  return cancelled_ ? defaultPath : path;
}

std::string Choosers::ChooseFolder(intptr_t owner, const std::string& title,
                                   const std::string& defaultPath, uint32_t flags) {
  std::string path;
  cancelled_ = !system_.ChooseFolder(owner, title, flags, &path);
  return cancelled_ ? defaultPath : path;
}

}  // namespace nimbra
