// The file and folder choosers as the program asks for them: a default answer and a shared
// "cancelled" flag for the caller to test.
#pragma once

#include <cstdint>
#include <string>

#include "app/system.h"

namespace nimbra {

class Choosers {
 public:
  explicit Choosers(System& system) : system_(system) {}

  // The chosen path, or `defaultPath` when the user cancelled; the dialog opens with `defaultPath`.
  std::string ChooseFile(intptr_t owner, uint32_t flags, const std::string& title,
                         const std::string& filter, const std::string& defaultPath);
  std::string ChooseFolder(intptr_t owner, const std::string& title, const std::string& defaultPath,
                           uint32_t flags);
  // True when the user cancelled the last dialog.
  bool DialogCancelled() const { return cancelled_; }

 private:
  System& system_;
  bool cancelled_ = false;
};

}  // namespace nimbra
