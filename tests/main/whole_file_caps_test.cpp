// Files the program reads whole have a cap for their kind: a larger one is refused with an error
// that names it, before its bytes are read, against both backends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/file_io.h"
#include "app/paths.h"
#include "app/profile.h"
#include "app/settings.h"
#include "app/text.h"
#include "autorun/shell_link.h"
#include "main/program_load.h"
#include "scripts/script_file.h"
#include "scripts/script_runner.h"
#include "tests/wash/washer_fixture.h"
#include "wash/cookie_keep_list.h"
#include "wash/ie_tracks.h"

namespace nimbra {
namespace {

class WholeFileCapsTest : public test::WasherTest {
 protected:
  void SetUp() override {
    WasherTest::SetUp();
    ProgramValues& values = program().values;
    values.ProgramFolder = root();
    values.DataFolder = root() + "Data\\";
    values.LangFolder = values.DataFolder + "Lang\\";
    values.ScriptsFolder = values.DataFolder + "Scripts\\";
    values.ProgramBaseName = "nimbra";
    values.SettingsFile = root() + "nimbra.ini";
    for (const std::string* folder : {&values.LangFolder, &values.ScriptsFolder}) {
      ASSERT_EQ(kOk, MakeFolderPath(sys(), *folder));
    }
  }

  // `size` bytes that start as a file of the kind would.
  static std::string Padded(const std::string& start, uint64_t size) {
    std::string bytes = start;
    bytes.resize(static_cast<size_t>(size), ';');
    return bytes;
  }

  bool LoggedTooLarge(const std::string& path) {
    const std::string error = "Error #A21 - File \"" + path +
                              "\" is larger than any file of its "
                              "kind and is not read";
    for (const std::string& line : program().reporter.Log().Lines()) {
      // The language file goes by its lower-cased name.
      if (LowerCase(line).find(LowerCase(error)) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(WholeFileCapsTest, AFileReadWholeIsRefusedBeyondItsCapOnly) {
  ASSERT_EQ(kOk, WriteWholeFile(sys(), root() + "f.bin", std::string(65, 'x')));
  std::string bytes = "old";
  EXPECT_EQ(kFileTooLarge, ReadWholeFile(sys(), root() + "f.bin", &bytes, 64));
  EXPECT_EQ("", bytes);
  EXPECT_EQ(kOk, ReadWholeFile(sys(), root() + "f.bin", &bytes, 65));
  EXPECT_EQ(65u, bytes.size());
}

TEST_F(WholeFileCapsTest, EachKindRefusesAFileJustBeyondItsCapAndSaysWhich) {
  const ProgramValues& values = program().values;
  const struct {
    const char* kind;
    std::string path;
    std::string start;
    uint64_t cap;
    // Reads the file as the program does; false when the kind's own signal of the refusal is
    // missing.
    std::function<bool()> read;
    bool logged = true;  // the error is in the log (a link's reader leaves it to its callers)
  } cases[] = {
      {"settings", values.SettingsFile, "[Interface]\r\nTips=0\r\n", kMaxProfileFileBytes,
       [this] {
         LoadProgramState(program(), LoadFor::kConsole);
         // The defaults, and the file is never written over.
         SaveSettings(program());
         return program().settings.Tips;
       }},
      {"language", values.LangFolder + "default.lng", "[Strings]\r\nWash_OK=Gut\r\n",
       kMaxProfileFileBytes,
       [this] {
         LoadProgramState(program(), LoadFor::kConsole);
         return program().strings.Text("Wash_OK") == "OK";
       }},
      {"keep list", CookieKeepListFile(program()), "u@kept.txt\r\n", kMaxKeepListBytes,
       [this] {
         // Without its keep list the cookie washer deletes nothing.
         SetShellFolder("Cookies", root() + "Cookies");
         PutFile("Cookies\\u@kept.txt", "c");
         WashIECookies(program(), WasherCall{});
         return status() == ItemFailed && PathExists(root() + "Cookies\\u@kept.txt");
       }},
      {"shortcut", root() + "Startup\\x.lnk", "L", kMaxShellLinkBytes,
       [this] {
         ShellLink link(sys());
         return link.Load(root() + "Startup\\x.lnk") == kFileTooLarge;
       },
       false},
      {"script selection", ScriptSelectionFile(program()), "Clean\r\n", kMaxScriptSelectionBytes,
       [this] {
         bool present = true;
         return LoadScriptSelection(program(), &present).empty() && !present;
       }},
      {"script", values.ScriptsFolder + "Big.txt", "log x\r\n", kMaxScriptFileBytes,
       [this] { return !RunScript(program(), "Big", true).read; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(kOk, MakeFolderPath(sys(), ParentFolder(c.path)));
    const std::string bytes = Padded(c.start, c.cap + 1);
    ASSERT_EQ(kOk, WriteWholeFile(sys(), c.path, bytes));
    EXPECT_TRUE(c.read());
    EXPECT_EQ(c.logged, LoggedTooLarge(c.path));
    std::string after;
    ASSERT_EQ(kOk, ReadWholeFile(sys(), c.path, &after));
    EXPECT_EQ(bytes.size(), after.size());
    ASSERT_EQ(kOk, sys().DeleteFile(c.path));
  }
}

}  // namespace
}  // namespace nimbra
