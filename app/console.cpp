// The console of the command-line companion: the in-memory version for tests.
#include "app/console.h"

namespace nimbra {

bool MemoryConsole::ReadSecret(const std::string& prompt, std::string* text) {
  prompts.push_back(prompt);
  if (secrets.empty()) return false;
  *text = secrets.front();
  secrets.pop_front();
  return true;
}

bool MemoryConsole::ReadLine(std::string* line) {
  if (input.empty()) return false;
  *line = input.front();
  input.pop_front();
  return true;
}

}  // namespace nimbra
