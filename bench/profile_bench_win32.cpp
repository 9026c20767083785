// Times reading the settings file and a language file through the profile engine and through the
// Windows profile functions, and prints both times and their ratio.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/profile.h"
#include "app/win32_system_win32.h"
#include "app/windows_support_win32.h"

namespace nimbra {
namespace {

struct Read {
  std::string file;
  std::string section;
  std::string key;
};

// The settings file: every section and key the program keeps, with typical values.
std::string SettingsText(std::vector<Read>* reads, const std::string& path) {
  struct Section {
    const char* name;
    std::vector<std::string> keys;
  };
  const auto numbered = [](int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Option_" + std::to_string(i));
    return keys;
  };
  const Section sections[] = {
      {"General", {"Version", "Lang_File", "Autorun", "LockPassw"}},
      {"Interface",
       {"Log_Height", "Log_Height_Prev", "Log_Minimize", "Page_Index", "Resolution", "Window_X",
        "Window_Y", "Window_W", "Window_H", "Tips", "Hide", "Wash_AutoClose",
        "Wash_AutoClose_Delay"}},
      {"Windows", numbered(12)},
      {"IE", numbered(7)},
      {"Other", numbered(19)},
      {"Encryption", {"Input", "Output", "Del_Input"}},
      {"Wipe", {"File", "Times"}},
      {"Options:Locking", {"Transparency", "Alpha", "Screensaver"}},
      {"Options:Keys",
       {"Abort_Key", "Abort_Shift", "Abort_Ctrl", "Abort_Alt", "Lock_Key", "Lock_Shift",
        "Lock_Ctrl", "Lock_Alt", "Wash_Key", "Wash_Shift", "Wash_Ctrl", "Wash_Alt"}},
      {"Options:Delete", {"Wash", "Encrypted", "Scripts"}},
      {"Autorun", {"Add_Enable"}},
  };
  std::string text;
  for (const Section& section : sections) {
    text += "[" + std::string(section.name) + "]\r\n";
    for (const std::string& key : section.keys) {
      text += key + "=" + std::to_string(key.size() % 7) + "\r\n";
      reads->push_back({path, section.name, key});
    }
  }
  return text;
}

// A language file: the string table, then the captions of a few windows.
std::string LanguageText(std::vector<Read>* reads, const std::string& path) {
  std::string text = "[Language]\r\nName=English\r\nAuthor=Nimbra\r\n[Strings]\r\n";
  for (int i = 0; i < 170; ++i) {
    const std::string key = "s" + std::to_string(i);
    text += key + "=Message number " + std::to_string(i) + " of the program, with some words\r\n";
    reads->push_back({path, "Strings", key});
  }
  const std::pair<const char*, int> windows[] = {
      {"frmMain", 120}, {"frmWash", 60}, {"frmOptions", 80}, {"frmAutorun", 40}};
  for (const auto& [window, count] : windows) {
    text += "[" + std::string(window) + "]\r\n";
    for (int i = 0; i < count; ++i) {
      text += "Control" + std::to_string(i) + ".Caption=Caption " + std::to_string(i) + "\r\n";
    }
  }
  return text;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// A scratch folder in the temporary folder, removed with its files at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(System& system)
      : system_(system),
        path_(system.TempFolder() + "nimbra-bench-" + std::to_string(CurrentProcessId())) {
    system_.CreateFolder(path_);
  }
  ~ScratchFolder() {
    for (const std::string& file : files_) system_.DeleteFile(file);
    system_.RemoveFolder(path_);
  }
  std::string File(const std::string& name) {
    files_.push_back(path_ + "\\" + name);
    return files_.back();
  }

 private:
  System& system_;
  std::string path_;
  std::vector<std::string> files_;
};

int Run() {
  std::unique_ptr<System> system = MakeWin32System();
  ScratchFolder folder(*system);
  const std::string settings = folder.File("nimbra.ini");
  const std::string language = folder.File("default.lng");
  std::vector<Read> reads;
  WriteWholeFile(*system, settings, SettingsText(&reads, settings));
  WriteWholeFile(*system, language, LanguageText(&reads, language));

  struct WideRead {
    std::wstring file;
    std::wstring section;
    std::wstring key;
  };
  std::vector<WideRead> wideReads;
  for (const Read& read : reads) {
    wideReads.push_back({win32::Wide(read.file), win32::Wide(read.section), win32::Wide(read.key)});
  }

  // Both ways must read the same values before their times mean anything.
  ProfileFiles check(*system);
  for (size_t i = 0; i < reads.size(); ++i) {
    wchar_t buffer[1024];
    const DWORD length =
        ::GetPrivateProfileStringW(wideReads[i].section.c_str(), wideReads[i].key.c_str(), L"",
                                   buffer, 1024, wideReads[i].file.c_str());
    const std::string ours =
        check.GetString(reads[i].file, reads[i].section, reads[i].key, "", 1024);
    if (ours != win32::Narrow(std::wstring(buffer, length)) || ours.empty()) {
      std::printf("profile reads: different values for %s\n", reads[i].key.c_str());
      return 1;
    }
  }

  // Ours from a cold cache: a fresh engine per pass, so every pass reads and parses both files.
  // The program reads through the accessor, selecting each section before reading its keys.
  const int ourPasses = 200;
  size_t checksum = 0;
  const auto ourStart = std::chrono::steady_clock::now();
  for (int pass = 0; pass < ourPasses; ++pass) {
    ProfileFiles files(*system);
    ProfileAccessor profile(files);
    for (const Read& read : reads) {
      if (read.file != profile.CurrentProfileFile() ||
          read.section != profile.CurrentProfileSection()) {
        profile.SelectProfile(read.file, read.section);
      }
      checksum += profile.ReadText(read.key, "", 1024).size();
    }
  }
  const double ours = Milliseconds(std::chrono::steady_clock::now() - ourStart) / ourPasses;

  // The engine called once per key, each call checking the file against the disk.
  const auto engineStart = std::chrono::steady_clock::now();
  for (int pass = 0; pass < ourPasses; ++pass) {
    ProfileFiles files(*system);
    for (const Read& read : reads) {
      checksum += files.GetString(read.file, read.section, read.key, "", 1024).size();
    }
  }
  const double engine = Milliseconds(std::chrono::steady_clock::now() - engineStart) / ourPasses;

  const int windowsPasses = 5;
  const auto windowsStart = std::chrono::steady_clock::now();
  for (int pass = 0; pass < windowsPasses; ++pass) {
    for (const WideRead& read : wideReads) {
      wchar_t buffer[1024];
      checksum += ::GetPrivateProfileStringW(read.section.c_str(), read.key.c_str(), L"", buffer,
                                             1024, read.file.c_str());
    }
  }
  const double windows =
      Milliseconds(std::chrono::steady_clock::now() - windowsStart) / windowsPasses;

  std::printf("profile reads: ours %.3f ms, windows %.3f ms, ratio %.1f\n", ours, windows,
              windows / ours);
  std::printf("profile reads, one engine call per key: ours %.3f ms, ratio %.1f\n", engine,
              windows / engine);
  std::printf("(%zu keys per pass, checksum %zu)\n", reads.size(), checksum);
  return 0;
}

}  // namespace
}  // namespace nimbra

int main() { return nimbra::Run(); }
