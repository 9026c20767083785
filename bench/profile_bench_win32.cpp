// Times reading the settings file and a language file through the profile engine and through the
// Windows profile functions, and prints both times and their ratio. Then loads and saves settings
// files of 1 MB and 10 MB (many sections) and prints how their times grow with the file and how
// they compare with reading and writing the same bytes once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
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

double TimeOf(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return Milliseconds(std::chrono::steady_clock::now() - start);
}

// The fastest of `runs` runs of `run`, which returns the milliseconds it timed: the run least
// disturbed by the rest of the machine.
double Fastest(int runs, const std::function<double()>& run) {
  double fastest = run();
  for (int i = 1; i < runs; ++i) fastest = std::min(fastest, run());
  return fastest;
}

// A settings file of about `megabytes` MB: many small sections, as other tools and old versions
// leave behind, with the program's own sections at the end.
std::string LargeSettingsText(int megabytes) {
  const size_t size = static_cast<size_t>(megabytes) << 20;
  std::string text;
  text.reserve(size + 4096);
  for (int section = 0; text.size() < size; ++section) {
    text += "[Filler:" + std::to_string(section) + "]\r\n";
    for (int key = 0; key < 4; ++key) {
      text += "Key_" + std::to_string(key) + "=C:\\Program Files\\Tool " + std::to_string(section) +
              "\\data" + std::to_string(key) + ".bin\r\n";
    }
  }
  text +=
      "[General]\r\nLang_File=default.lng\r\nAutorun=0\r\n[Interface]\r\nLog_Height=120\r\n"
      "Window_X=40\r\nTips=0\r\n[Windows]\r\nOption_3=0\r\n[Wipe]\r\nFile=C:\\x.doc\r\nTimes=3\r\n"
      "[Options:Delete]\r\nWash=2\r\n[Other:NSProfiles]\r\n0=C:\\Data=1\\p.slt\r\n";
  return text;
}

struct SettingsTimes {
  double megabytes = 0;
  double read = 0;  // the file's bytes read once
  double load = 0;
  double write = 0;  // the same bytes written once, as the program replaces the file
  double save = 0;
  bool saved = false;  // the file holds what the last save changed
};

SettingsTimes TimeSettings(System& system, ScratchFolder& folder, int megabytes, int runs) {
  const std::string path = folder.File("nimbra-" + std::to_string(megabytes) + "mb.ini");
  const std::string text = LargeSettingsText(megabytes);
  WriteWholeFile(system, path, text);
  SettingsTimes times;
  times.megabytes = static_cast<double>(text.size()) / (1 << 20);
  times.read = Fastest(runs, [&] {
    std::string bytes;
    return TimeOf([&] { ReadWholeFile(system, path, &bytes); });
  });
  // A fresh program each run, so every load reads and parses the file.
  times.load = Fastest(runs, [&] {
    Program program(system);
    program.values.SettingsFile = path;
    return TimeOf([&] { LoadSettings(program, false); });
  });
  times.write =
      Fastest(runs, [&] { return TimeOf([&] { WriteFileAtomically(system, path, text); }); });
  // Each run changes a setting, as use does: saving what the file holds already writes nothing.
  int pageIndex = 0;
  times.save = Fastest(runs, [&] {
    Program program(system);
    program.values.SettingsFile = path;
    LoadSettings(program, false);
    pageIndex = program.settings.PageIndex = 1 + program.settings.PageIndex % kLastPageIndex;
    return TimeOf([&] { SaveSettings(program); });
  });
  ProfileFiles check(system);
  times.saved = check.GetInt(path, "Interface", "Page_Index", -1) == pageIndex;
  return times;
}

void PrintVerdict(const char* what, double ratio, double limit) {
  std::printf("%s: ratio %.1f (at most %.0f): %s\n", what, ratio, limit,
              ratio <= limit ? "within" : "OVER THE LIMIT");
}

// Start-up and exit with a large settings file: the cost must grow with the file, no faster.
bool RunLargeSettings(System& system, ScratchFolder& folder) {
  const SettingsTimes small = TimeSettings(system, folder, 1, 5);
  const SettingsTimes large = TimeSettings(system, folder, 10, 3);
  if (!small.saved || !large.saved) {
    std::printf("settings save: the file does not hold the saved settings\n");
    return false;
  }
  for (const SettingsTimes* times : {&small, &large}) {
    std::printf(
        "settings file of %.1f MB: load %.1f ms (read once %.1f ms), save %.1f ms (write once "
        "%.1f ms)\n",
        times->megabytes, times->load, times->read, times->save, times->write);
  }
  const double sizes = large.megabytes / small.megabytes;
  PrintVerdict("settings load, 10 MB against 1 MB", large.load / small.load, 12);
  PrintVerdict("settings save, 10 MB against 1 MB", large.save / small.save, 12);
  std::printf("(the files differ %.1f times in size)\n", sizes);
  // Per MB, from the larger file: the fixed costs of a start weigh least there.
  PrintVerdict("settings load per MB against reading the bytes once", large.load / large.read, 20);
  PrintVerdict("settings save per MB against writing the bytes once", large.save / large.write, 20);
  return true;
}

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

  return RunLargeSettings(*system, folder) ? 0 : 1;
}

}  // namespace
}  // namespace nimbra

int main() { return nimbra::Run(); }
