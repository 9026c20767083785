// Shell links (".lnk" files): the documented binary format read and written in portable code, and
// the link object that the autorun manager loads, edits and saves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/system.h"

namespace nimbra {

// The fields of a link that the program reads and writes. Texts are UTF-8.
struct ShellLinkFields {
  std::string path;  // the target
  std::string workingDirectory;
  std::string description;
  std::string arguments;
  std::string iconFile;
  int iconIndex = 0;
  int showCommand = 1;  // SW_SHOWNORMAL
  uint16_t hotKey = 0;  // virtual-key code in the low byte, HOTKEYF_* bits in the high byte
  // The target as an environment-variable text (a link whose target is "%windir%\x.exe"), kept
  // unexpanded; empty for most links.
  std::string environmentTarget;
};

// How far a file was readable as a link.
enum class ShellLinkRead {
  kComplete,  // every part was well formed
  kPartial,   // the header was sound; the fields up to the first damaged part were read
  kNotALink,  // no link header: nothing was read
};

// Converts 8-bit text of the system code page to UTF-8, or back.
using AnsiConversion = std::function<std::string(const std::string&)>;

// Reads the header, the item list (skipped), the location block, the strings and the extra blocks
// as far as they are well formed; never reads outside `bytes`.
ShellLinkRead ParseShellLink(std::string_view bytes, const AnsiConversion& fromAnsi,
                             ShellLinkFields* fields);
// The file bytes of a link with Unicode strings; the target goes into the location block (a drive
// path or a network path) or, when it is neither, into the relative-path string.
std::string FormatShellLink(const ShellLinkFields& fields, const AnsiConversion& toAnsi);

// The flags word of the shell's Resolve: with exactly SLR_NO_UI (1) a positive time-out in
// milliseconds goes into the high word.
uint32_t ResolveFlags(uint32_t flags, int timeoutMs);

// The show commands a link keeps; every other value is stored as a normal window.
constexpr int kShowNormal = 1;
constexpr int kShowMaximised = 3;
constexpr int kShowMinimisedNoActivate = 7;
int StoredDisplayMode(int mode);

// The result of loading a file whose link data is damaged (ERROR_INVALID_DATA).
constexpr int kDamagedLink = 13;
// A link file holds a few paths and texts of at most 64 K characters each: one larger than this
// is no link and is not read (kFileTooLarge).
constexpr uint64_t kMaxShellLinkBytes = 1u << 20;

// One link object: its fields, loaded from and saved to link files through the system seam.
class ShellLink {
 public:
  explicit ShellLink(System& system) : system_(system) {}

  // Path-like fields read back as a Windows path buffer holds them: at most 259 characters.
  std::string Path() const;
  // A new target replaces one that was read from an environment text.
  void SetPath(const std::string& path) {
    fields_.path = path;
    fields_.environmentTarget.clear();
  }
  std::string WorkingDirectory() const;
  void SetWorkingDirectory(const std::string& folder) { fields_.workingDirectory = folder; }
  const std::string& Description() const { return fields_.description; }
  void SetDescription(const std::string& text) { fields_.description = text; }
  const std::string& Arguments() const { return fields_.arguments; }
  void SetArguments(const std::string& text) { fields_.arguments = text; }
  int DisplayMode() const { return fields_.showCommand; }
  void SetDisplayMode(int mode) { fields_.showCommand = StoredDisplayMode(mode); }
  uint16_t HotKey() const { return fields_.hotKey; }
  void SetHotKey(uint16_t key) { fields_.hotKey = key; }

  // The icon location: the file and the index of the icon in it.
  std::string IconFile() const;
  int IconIndex() const { return fields_.iconIndex; }
  // A file name: that file, index 0. A number: the link's own target, that index.
  void SetIconFile(const std::string& file);
  void SetIconIndex(int index);
  // Copies a location as it was read from another link.
  void SetIconLocation(const std::string& file, int index);

  // Writes the link file (replacing it in one step); remembers it as the current file.
  int Save(const std::string& linkPath);
  // Loads the link file. A file without a link header changes nothing; a damaged one gives the
  // fields read up to the damage. Returns 0, a system error (kFileTooLarge beyond
  // kMaxShellLinkBytes), or kDamagedLink.
  int Load(const std::string& linkPath);
  // Load, with every failure ignored: the fields then show what the object held before. The
  // target is taken as stored (no search for a moved target), so flags, owner and time-out only
  // matter to the shell's own object.
  void Resolve(const std::string& linkPath, uint32_t flags = 0, intptr_t owner = 0,
               int timeoutMs = 0);

  const std::string& CurrentFile() const { return currentFile_; }
  const ShellLinkFields& Fields() const { return fields_; }

 private:
  System& system_;
  ShellLinkFields fields_;
  std::string currentFile_;
};

}  // namespace nimbra
