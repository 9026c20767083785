// The profile engine against the Windows profile functions on the same files, read for read and
// write for write.
//
// Where the two differ on purpose, the case is left out here and covered in profile_test.cpp:
// - A write replaces only the lines it changes. Wine's profile functions rewrite the whole file
//   from their parsed form (blank lines dropped, blanks around names and values removed), while
//   Windows edits the file in place; after a write to such a file the two files are compared by
//   what the functions read back from them, not byte for byte.
// - Wine's GetPrivateProfileInt reads "0x", "0o" and "0b" prefixes (its integer conversion runs
//   with base 0); the engine reads decimal digits only.
// - Wine finds a key named ";x" on a comment line ";x=..." although comments hold no keys.
// - Wine cuts a quoted value before removing its quotes, so a buffer that is just large enough
//   loses the last character ("x" in a two-character buffer reads as empty); the quotes go first.
// - Wine keeps one blank of a default made of blanks only; Windows cuts every trailing blank.
// - Wine's GetPrivateProfileSection, WritePrivateProfileSection and deletions do not trim the
//   names they are given, and a written name keeps its trailing blanks ("[T ]"); the engine trims
//   names everywhere, as GetPrivateProfileString does.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/profile.h"
#include "app/text.h"
#include "app/windows_support_win32.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using win32::Narrow;
using win32::Wide;

// --- The Windows functions, with the engine's argument and result types.

Lines SplitMultiString(const std::vector<wchar_t>& buffer, DWORD length) {
  Lines strings;
  std::wstring current;
  for (DWORD i = 0; i < length; ++i) {
    if (buffer[i] != L'\0') {
      current += buffer[i];
    } else if (!current.empty()) {
      strings.push_back(Narrow(current));
      current.clear();
    }
  }
  if (!current.empty()) strings.push_back(Narrow(current));
  return strings;
}

std::string WinString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& defaultText, size_t size) {
  std::vector<wchar_t> buffer(size + 1, L'#');
  const DWORD length = ::GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(),
                                                  Wide(defaultText).c_str(), buffer.data(),
                                                  static_cast<DWORD>(size), Wide(file).c_str());
  return Narrow(std::wstring(buffer.data(), length));
}

int WinInt(const std::string& file, const std::string& section, const std::string& key,
           int defaultValue) {
  return static_cast<int>(::GetPrivateProfileIntW(Wide(section).c_str(), Wide(key).c_str(),
                                                  defaultValue, Wide(file).c_str()));
}

Lines WinKeyNames(const std::string& file, const std::string& section) {
  std::vector<wchar_t> buffer(65536);
  const DWORD length = ::GetPrivateProfileStringW(Wide(section).c_str(), nullptr, L"",
                                                  buffer.data(), 65536, Wide(file).c_str());
  return SplitMultiString(buffer, length);
}

Lines WinSection(const std::string& file, const std::string& section, size_t size) {
  std::vector<wchar_t> buffer(size + 1);
  const DWORD length = ::GetPrivateProfileSectionW(Wide(section).c_str(), buffer.data(),
                                                   static_cast<DWORD>(size), Wide(file).c_str());
  return SplitMultiString(buffer, length);
}

Lines WinSectionNames(const std::string& file, size_t size) {
  std::vector<wchar_t> buffer(size + 1);
  const DWORD length =
      ::GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(size), Wide(file).c_str());
  return SplitMultiString(buffer, length);
}

// --- The files.

// How far Wine's rewrite of a file can be compared with ours.
enum class Form {
  kCanonical,  // already in the form Wine writes back: written files compare byte for byte
  kLoose,      // written files compare by what the Windows functions read back from them
  kReadOnly,   // Wine's rewrite changes what the file says: reads only
};

struct TrickyFile {
  const char* name;
  std::string text;
  Form form;
};

std::string LargeFile() {
  std::string text = "[General]\r\nVersion=1.00.425\r\n[Strings]\r\n";
  for (int i = 0; i < 200; ++i)
    text += "s" + std::to_string(i) + "=Text number " + std::to_string(i) + "\r\n";
  return text;
}

const TrickyFile kFiles[] = {
    {"quotes",
     "[S]\r\ndouble=\"x\"\r\nsingle='x'\r\nmixed=\"x'\r\nlone=\"\r\nempty=\"\"\r\n"
     "inner=\" x \"\r\nmiddle=\"x\"y\"\r\nafter=x\"\r\nnumber=\"42\"\r\n",
     Form::kCanonical},
    {"blanks and case",
     "  [ Blanks ]  \r\n  name  =  value  \r\n\ttab\t=\tv\t\r\n\x1a ctrlz = z\r\n"
     "[Case]\r\nKey=first\r\nKEY=second\r\nkey=third\r\n",
     Form::kLoose},
    {"duplicates", "lead=1\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nx=3\r\nz=4\r\n[A]\r\nx=5\r\n",
     Form::kCanonical},
    {"lines of every kind",
     "; head\r\n[S]\r\nx=1\r\nnoequals\r\n;c=3\r\n; comment\r\n#h=4\r\n=nameless\r\ne=\r\n"
     "m=a=b=c\r\n[T]\r\nlast=9\r\n",
     Form::kCanonical},
    {"blank lines", "\r\n[S]\r\na=1\r\n\r\n   \r\nb=2\r\n\r\n[T]\r\nc=3\r\n\r\n", Form::kLoose},
    {"headers", "[Sec] junk\r\ne=f\r\n[Open\r\ng=h\r\n[a]b]\r\ni=j\r\n[Sec]\r\nm=n\r\n",
     Form::kLoose},
    // Wine writes a nameless section back without its "[]" line, which moves its keys into the
    // section before it.
    {"nameless header", "[S]\r\na=1\r\n[]\r\nk=l\r\n[T]\r\n", Form::kReadOnly},
    {"CR only", "[S]\ra=1\rb=2\r[T]\rc=3", Form::kLoose},
    {"LF only", "[S]\na=1\nb=2\n[T]\nc=3\n", Form::kLoose},
    {"no final line end", "[S]\r\na=1\r\n[T]\r\nc=3", Form::kLoose},
    {"numbers",
     "[N]\r\nneg=-20\r\nplus=+5\r\ntail=12abc\r\nword=abc\r\nempty=\r\nwrap=4294967297\r\n"
     "big=70000\r\nsplit=- 5\r\nminus=-\r\nleading0=010\r\nhuge=-4294967295\r\nhex=0x10\r\n",
     Form::kCanonical},
    {"NUL and binary bytes",
     "[S]\r\na=x\0y\r\nb\0c=1\r\n\0\r\nd=\x01\x02\x7f\x80\xff\r\n[T\0U]\r\ne=1\r\n"s, Form::kLoose},
    {"empty", "", Form::kCanonical},
    {"large", LargeFile(), Form::kCanonical},
};

class ProfileDifferentialTest : public test::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    if (!real()) GTEST_SKIP() << "compares with the Windows functions on real files";
  }

  // Every section named in the file, a missing one, and the nameless one before the first header.
  Lines SectionsToProbe(const std::string& file) {
    Lines sections = WinSectionNames(file, 65536);
    sections.push_back("");
    sections.push_back("Missing");
    return sections;
  }

  static bool ReadsPrefixedNumber(std::string value) {
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.erase(0, 1);
    return value.size() > 1 && value[0] == '0' && std::strchr("xXoObB", value[1]) != nullptr;
  }

  void CompareReads(const std::string& file, const char* what) {
    ProfileFiles ours(sys());
    EXPECT_EQ(WinSectionNames(file, 65536), ours.GetSectionNames(file, 65536)) << what;
    for (const size_t size : {2, 3, 6, 9}) {
      EXPECT_EQ(WinSectionNames(file, size), ours.GetSectionNames(file, size)) << what << size;
    }
    for (const std::string& section : SectionsToProbe(file)) {
      const std::string where = std::string(what) + " [" + section + "]";
      EXPECT_EQ(WinSection(file, section, 65536), ours.GetSection(file, section, 65536)) << where;
      for (const size_t size : {3, 5, 8}) {
        EXPECT_EQ(WinSection(file, section, size), ours.GetSection(file, section, size))
            << where << " size " << size;
      }
      // The raw value of each key, as the section lists it, tells which values are quoted.
      std::map<std::string, std::string> raw;
      for (const std::string& line : WinSection(file, section, 65536)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
          raw.emplace(LowerCase(line.substr(0, equals)), line.substr(equals + 1));
      }
      Lines keys = WinKeyNames(file, section);
      for (size_t i = 0, count = keys.size(); i < count; ++i) keys.push_back(UpperCase(keys[i]));
      keys.push_back("missing");
      for (const std::string& key : keys) {
        const std::string at = where + " " + key;
        const std::string value = WinString(file, section, key, "", 65536);
        EXPECT_EQ(value, ours.GetString(file, section, key, "", 65536)) << at;
        for (const char* defaultText : {"DEF", "d  ", "'q'"}) {
          EXPECT_EQ(WinString(file, section, key, defaultText, 100),
                    ours.GetString(file, section, key, defaultText, 100))
              << at << " default " << defaultText;
        }
        const std::string& rawValue = raw[LowerCase(key)];
        if (rawValue.empty() || (rawValue.front() != '"' && rawValue.front() != '\'')) {
          for (const size_t size : {1, 2, 4}) {
            EXPECT_EQ(WinString(file, section, key, "", size),
                      ours.GetString(file, section, key, "", size))
                << at << " size " << size;
          }
        }
        if (!ReadsPrefixedNumber(value)) {
          EXPECT_EQ(WinInt(file, section, key, 77), ours.GetInt(file, section, key, 77)) << at;
        }
      }
    }
  }

  std::string Bytes(const std::string& path) {
    std::string bytes;
    ReadWholeFile(sys(), path, &bytes);
    return bytes;
  }

  int counter_ = 0;
};

TEST_F(ProfileDifferentialTest, ReadsAsWindowsDoes) {
  for (const TrickyFile& tricky : kFiles) {
    const std::string file = root() + "read" + std::to_string(counter_++) + ".ini";
    PutFile(file.substr(root().size()), tricky.text);
    CompareReads(file, tricky.name);
  }
  CompareReads(root() + "missing.ini", "missing file");
}

// One write, through the engine and through the Windows function.
struct WriteOp {
  const char* name;
  bool (*ours)(ProfileFiles&, const std::string& file, const std::string& section,
               const std::string& key);
  BOOL (*windows)(const std::wstring& file, const std::wstring& section, const std::wstring& key);
};

const WriteOp kWrites[] = {
    {"replace a value",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string& k) {
       return f.WriteString(p, s, UpperCase(k), "new");
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring& k) {
       return ::WritePrivateProfileStringW(s.c_str(), Wide(UpperCase(Narrow(k))).c_str(), L"new",
                                           p.c_str());
     }},
    {"empty a value",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string& k) {
       return f.WriteString(p, s, k, "");
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring& k) {
       return ::WritePrivateProfileStringW(s.c_str(), k.c_str(), L"", p.c_str());
     }},
    {"add a key",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string&) {
       return f.WriteString(p, s, "added", "  v \"q\" ");
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring&) {
       return ::WritePrivateProfileStringW(s.c_str(), L"added", L"  v \"q\" ", p.c_str());
     }},
    {"add a section",
     [](ProfileFiles& f, const std::string& p, const std::string&, const std::string&) {
       return f.WriteString(p, "Created", "k", "v");
     },
     [](const std::wstring& p, const std::wstring&, const std::wstring&) {
       return ::WritePrivateProfileStringW(L"Created", L"k", L"v", p.c_str());
     }},
    {"delete a key",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string& k) {
       return f.DeleteKey(p, s, k);
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring& k) {
       return ::WritePrivateProfileStringW(s.c_str(), k.c_str(), nullptr, p.c_str());
     }},
    {"delete a missing key",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string&) {
       return f.DeleteKey(p, s, "missing");
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring&) {
       return ::WritePrivateProfileStringW(s.c_str(), L"missing", nullptr, p.c_str());
     }},
    {"delete a section",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string&) {
       return f.DeleteSection(p, s);
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring&) {
       return ::WritePrivateProfileStringW(s.c_str(), nullptr, nullptr, p.c_str());
     }},
    {"replace a section",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string&) {
       return f.WriteSection(p, s, {"x=1", "y=2", "x=3"});
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring&) {
       return ::WritePrivateProfileSectionW(s.c_str(), L"x=1\0y=2\0x=3\0", p.c_str());
     }},
    {"empty a section",
     [](ProfileFiles& f, const std::string& p, const std::string& s, const std::string&) {
       return f.WriteSection(p, s, {});
     },
     [](const std::wstring& p, const std::wstring& s, const std::wstring&) {
       return ::WritePrivateProfileSectionW(s.c_str(), L"\0", p.c_str());
     }},
    {"write a new section",
     [](ProfileFiles& f, const std::string& p, const std::string&, const std::string&) {
       return f.WriteSection(p, "Created", {"0=C:\\a", "1=C:\\b"});
     },
     [](const std::wstring& p, const std::wstring&, const std::wstring&) {
       return ::WritePrivateProfileSectionW(L"Created", L"0=C:\\a\0001=C:\\b\0", p.c_str());
     }},
};

TEST_F(ProfileDifferentialTest, WritesAsWindowsDoes) {
  for (const TrickyFile& tricky : kFiles) {
    if (tricky.form == Form::kReadOnly) continue;
    for (const WriteOp& op : kWrites) {
      const std::string what = std::string(tricky.name) + ": " + op.name;
      const std::string number = std::to_string(counter_++);
      const std::string windowsFile = root() + "w" + number + ".ini";
      const std::string ourFile = root() + "o" + number + ".ini";
      PutFile(windowsFile.substr(root().size()), tricky.text);
      PutFile(ourFile.substr(root().size()), tricky.text);
      const Lines names = WinSectionNames(windowsFile, 65536);
      const std::string section = names.empty() ? "S" : names.front();
      const Lines keys = WinKeyNames(windowsFile, section);
      const std::string key = keys.empty() ? "k" : keys.front();

      ProfileFiles ours(sys());
      const bool ourResult = op.ours(ours, ourFile, section, key);
      const BOOL windowsResult = op.windows(Wide(windowsFile), Wide(section), Wide(key));
      ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(windowsFile).c_str());
      EXPECT_EQ(windowsResult != FALSE, ourResult) << what;
      if (tricky.form == Form::kCanonical) {
        EXPECT_EQ(Bytes(windowsFile), Bytes(ourFile)) << what;
      } else {
        const Lines resultNames = WinSectionNames(windowsFile, 65536);
        EXPECT_EQ(resultNames, WinSectionNames(ourFile, 65536)) << what;
        for (const std::string& name : resultNames) {
          EXPECT_EQ(WinSection(windowsFile, name, 65536), WinSection(ourFile, name, 65536))
              << what << " [" << name << "]";
        }
      }
    }
  }
}

TEST_F(ProfileDifferentialTest, WritesToMissingFilesAsWindowsDoes) {
  for (const WriteOp& op : kWrites) {
    const std::string number = std::to_string(counter_++);
    const std::string windowsFile = root() + "w" + number + ".ini";
    const std::string ourFile = root() + "o" + number + ".ini";
    ProfileFiles ours(sys());
    const bool ourResult = op.ours(ours, ourFile, "S", "k");
    const BOOL windowsResult = op.windows(Wide(windowsFile), L"S", L"k");
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(windowsFile).c_str());
    EXPECT_EQ(windowsResult != FALSE, ourResult) << op.name;
    uint32_t attributes = 0;
    const bool windowsExists = sys().GetAttributes(windowsFile, &attributes) == kOk;
    EXPECT_EQ(windowsExists, sys().GetAttributes(ourFile, &attributes) == kOk) << op.name;
    EXPECT_EQ(Bytes(windowsFile), Bytes(ourFile)) << op.name;
  }
  ProfileFiles ours(sys());
  const std::string noFolder = root() + "missing\\x.ini";
  EXPECT_EQ(::WritePrivateProfileStringW(L"S", L"k", L"v", Wide(noFolder).c_str()) != FALSE,
            ours.WriteString(noFolder, "S", "k", "v"));
}

}  // namespace
}  // namespace nimbra
