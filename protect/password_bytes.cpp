// A password as the bytes its key is made from.
#include "protect/password_bytes.h"

#include <algorithm>

#include "app/system.h"

namespace nimbra {

bool PasswordBytes(System& system, const std::string& password, std::string* bytes) {
  *bytes = system.ToAnsi(password);
  // A character the code page lacks comes back as something else: the round trip tells.
  std::string back = system.FromAnsi(*bytes);
  const bool exact = back == password;
  WipeSecret(back);
  if (!exact) {
    WipeSecret(*bytes);
    bytes->clear();
  }
  return exact;
}

void WipeSecret(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

}  // namespace nimbra
