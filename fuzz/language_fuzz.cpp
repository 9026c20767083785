// Fuzz target for language files: any bytes as a file, its window sections applied to a table of
// controls through the window-entry engine, and its lines parsed one by one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/memory_system.h"
#include "app/program.h"
#include "app/text.h"
#include "lang/control_table.h"
#include "lang/language_file.h"
#include "lang/window_entries.h"

namespace {

// A window with a few controls of each kind, singles and arrays, under names short enough for
// the fuzzer to find.
nimbra::MemoryControlTable MakeWindow(const std::string& name) {
  using nimbra::ControlKind;
  nimbra::MemoryControlTable window(name);
  window.Add("a", ControlKind::kLabel);
  window.Add("t", ControlKind::kTextBox);
  window.Add("m", ControlKind::kMenu);
  for (int i = -1; i < 3; ++i) {
    window.AddElement("b", i, ControlKind::kLabel).Place(i * 100, 50);
    window.AddElement("l", i, ControlKind::kListBox);
  }
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Every line on its own: a parsed target is lower-cased and names a control or the window.
  for (const std::string& line : nimbra::SplitText(bytes, '\n')) {
    nimbra::WindowEntryTarget target;
    std::string value;
    if (!nimbra::ParseWindowEntry(line, &target, &value)) continue;
    if (target.control != nimbra::LowerCase(target.control)) std::abort();
    if (target.property != nimbra::LowerCase(target.property)) std::abort();
    if (target.control.empty() && target.index != nimbra::EntryIndex::kNone) std::abort();
  }
  nimbra::CharsetNumber(bytes.substr(0, 64));

  // The file as a language file, applied to two windows.
  nimbra::MemorySystem system;
  system.PutFile("C:\\Lang\\x.lng", bytes);
  nimbra::Program program(system);
  program.settings.LanguageFile = "c:\\lang\\x.lng";
  for (const char* name : {"frmMain", "w"}) {
    nimbra::MemoryControlTable window = MakeWindow(name);
    nimbra::ApplyLanguage(program, window);
    if (program.localisation.Localising) std::abort();
  }
  nimbra::LoadStrings(program);
  return 0;
}
