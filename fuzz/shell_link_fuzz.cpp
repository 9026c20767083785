// Fuzz target for the shell link reader: any bytes as a link file, read, written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/memory_system.h"
#include "autorun/shell_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  nimbra::ShellLinkFields fields;
  const nimbra::ShellLinkRead state = nimbra::ParseShellLink(bytes, nullptr, &fields);
  if (state == nimbra::ShellLinkRead::kNotALink) return 0;

  // What was read survives a trip through the writer.
  nimbra::ShellLinkFields again;
  const std::string written = nimbra::FormatShellLink(fields, nullptr);
  if (nimbra::ParseShellLink(written, nullptr, &again) != nimbra::ShellLinkRead::kComplete) {
    std::abort();
  }
  if (nimbra::FormatShellLink(again, nullptr) != written) std::abort();

  // The link object over the seam, as the autorun list uses it.
  nimbra::MemorySystem system;
  system.PutFile("C:\\Startup\\x.lnk", bytes);
  nimbra::ShellLink link(system);
  link.Resolve("C:\\Startup\\x.lnk", 2);
  if (link.Path().size() > 4 * 259) std::abort();
  link.Save("C:\\Startup\\y.lnk");
  return 0;
}
