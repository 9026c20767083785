// The real console: UTF-16 on a console window, UTF-8 bytes when output is redirected.
#pragma once

#include "app/console.h"

namespace nimbra::win32 {

class Win32Console : public Console {
 public:
  void Print(const std::string& line) override;
  void PrintError(const std::string& line) override;
  bool ReadSecret(const std::string& prompt, std::string* text) override;
  bool ReadLine(std::string* line) override;
};

}  // namespace nimbra::win32
