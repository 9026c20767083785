// The console of the command-line companion: output lines, error lines, and input that never
// echoes secrets.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace nimbra {

class Console {
 public:
  virtual ~Console() = default;
  // One line to standard output (the line end is added).
  virtual void Print(const std::string& line) = 0;
  // One line to standard error.
  virtual void PrintError(const std::string& line) = 0;
  // Reads a line from the console without echoing it; false when there is no console to ask.
  virtual bool ReadSecret(const std::string& prompt, std::string* text) = 0;
  // Reads one line of standard input (without its line end); false at the end of the input.
  virtual bool ReadLine(std::string* line) = 0;
};

// A console for tests: keeps what was printed and answers from queued lines.
class MemoryConsole : public Console {
 public:
  void Print(const std::string& line) override { out.push_back(line); }
  void PrintError(const std::string& line) override { err.push_back(line); }
  bool ReadSecret(const std::string& prompt, std::string* text) override;
  bool ReadLine(std::string* line) override;

  std::vector<std::string> out;
  std::vector<std::string> err;
  std::deque<std::string> secrets;  // answers of ReadSecret
  std::deque<std::string> input;    // lines of standard input
  std::vector<std::string> prompts;
};

}  // namespace nimbra
