// Reads the layouts the program wrote (NIMBRA_LAYOUT_DUMP) and prints what a reader would see
// wrong in each; ends with 1 when anything was found, 2 when a file cannot be read.
// Usage: layout_checker FILE.layout...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/layout_check.h"

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::cout << argv[i] << ": cannot be read\n";
      status = 2;
      continue;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const nimbra::ui::LayoutDump dump = nimbra::ui::ParseLayoutDump(text.str());
    for (const std::string& fault : nimbra::ui::LayoutFaults(dump)) {
      std::cout << dump.window << ": " << fault << "\n";
      if (status == 0) status = 1;
    }
  }
  return status;
}
