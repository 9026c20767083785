// The deleting commands of the wash scripts against both backends, and the variables of their
// arguments.
#include "scripts/script_commands.h"

#include <gtest/gtest.h>

#include "tests/scripts/script_fixture.h"

namespace nimbra {
namespace {

// Drives the deleting commands end to end: a test lays out files or registry keys in the scratch
// area, PutScript writes a script that names them, and Run hands it to RunScript. The tests then
// compare the error count with what is left on disk or in the registry, since a refused command
// must leave its target in place. With the quiet flag set, errors are looked up in the activity
// log; without it, a test queues answers and reads the message boxes. memory() is null on the real
// backend, so tests that need links, protected keys or a fake Windows folder skip there. The
// variable tests at the end call the replacement functions directly.
class ScriptCommandsTest : public test::ScriptTest {};

// The pattern reaches files directly in "t" and nothing else. "sub.tmp" matches by name but is a
// folder, and "deeper\c.tmp" matches only one level further down, so both survive.
TEST_F(ScriptCommandsTest, FileDeletesMatchingFilesOfOneFolderOnly) {
  for (const char* file :
       {"t\\a.tmp", "t\\B.TMP", "t\\keep.txt", "t\\sub.tmp\\inner.tmp", "t\\deeper\\c.tmp"}) {
    PutFile(file, "x");
  }
  // Read-only and hidden attributes must not save a matching file or count as an error. The
  // upper-case name also shows that "*.tmp" matches without regard to letter case.
  sys().SetAttributes(root() + "t\\B.TMP", kAttrReadOnly | kAttrHidden);
  PutScript("s", "file $t\\*.tmp\r\n");
  const ScriptOutcome outcome = Run("s");
  EXPECT_TRUE(outcome.read);
  EXPECT_EQ(0, outcome.errors);
  EXPECT_FALSE(Exists("t\\a.tmp"));
  EXPECT_FALSE(Exists("t\\B.TMP"));
  EXPECT_TRUE(Exists("t\\keep.txt"));
  EXPECT_TRUE(Exists("t\\sub.tmp\\inner.tmp"));  // a matching folder is left alone
  EXPECT_TRUE(Exists("t\\deeper\\c.tmp"));
}

TEST_F(ScriptCommandsTest, FileDeletesInTheFolderItSearchedWhateverTheSlashes) {
  PutFile("t\\sub\\a.log", "x");
  PutFile("a.log", "a namesake in the folder above the last backslash");
  PutScript("s", "file $t/sub/*.log\r\n");
  const ScriptOutcome outcome = Run("s");
  EXPECT_EQ(0, outcome.errors);
  EXPECT_FALSE(Exists("t\\sub\\a.log"));
  EXPECT_TRUE(Exists("a.log"));
}

TEST_F(ScriptCommandsTest, FolderRemovesOneFolderOrTheSubfoldersOfOne) {
  for (const char* file : {"one\\a.txt", "one\\deep\\b.txt", "two\\loose.txt", "two\\x\\c.txt",
                           "two\\y\\z\\d.txt", "two\\empty\\", "three\\keep.txt"}) {
    // A trailing "\" in the list marks a folder to create without a file in it. "two\empty" needs
    // this because the other folders only come into being through the files put in them.
    if (std::string(file).back() == '\\') {
      MakeFolderPath(sys(), root() + file);
    } else {
      PutFile(file, "x");
    }
  }
  // Four forms in one script: a plain path removes that folder with its tree, "\*" removes the
  // subfolders but not the folder's own files, "*.txt" finds only a file and so removes nothing,
  // and a folder that does not exist is no error.
  PutScript("s", "folder $one\r\nfolder $two\\*\r\nfolder $three\\*.txt\r\nfolder $nothing\\*\r\n");
  EXPECT_EQ(0, Run("s").errors);
  EXPECT_FALSE(Exists("one"));
  EXPECT_TRUE(Exists("two\\loose.txt"));  // files directly in the folder stay
  EXPECT_FALSE(Exists("two\\x"));
  EXPECT_FALSE(Exists("two\\y"));
  EXPECT_FALSE(Exists("two\\empty"));
  EXPECT_TRUE(Exists("three\\keep.txt"));  // a file matching the pattern is not the command's
}

// A link is removed as an entry of its own, and the folder it points to keeps its contents. Both
// ways of meeting one are covered: "f\link" matches the pattern directly, while "nested" turns up
// inside a tree that is being deleted.
TEST_F(ScriptCommandsTest, FolderNeverEntersALink) {
  if (!memory()) GTEST_SKIP() << "links are built in the substitute";
  memory()->PutFile("C:\\outside\\precious.txt", "keep");
  memory()->PutFile("C:\\outside\\sub\\more.txt", "keep");
  PutFile("f\\inner\\a.txt", "x");
  memory()->MakeFolderLink(root() + "f\\link", "C:\\outside");
  memory()->MakeFolderLink(root() + "f\\inner\\nested", "C:\\outside\\sub");
  PutScript("s", "folder $f\\*\r\n");
  EXPECT_EQ(0, Run("s").errors);
  EXPECT_FALSE(Exists("f\\link"));
  EXPECT_FALSE(Exists("f\\inner"));
  EXPECT_EQ("keep", memory()->FileBytes("C:\\outside\\precious.txt"));
  EXPECT_EQ("keep", memory()->FileBytes("C:\\outside\\sub\\more.txt"));
}

TEST_F(ScriptCommandsTest, FolderLeavesTheFoldersAWashMayNotPurge) {
  if (!memory()) GTEST_SKIP() << "the Windows folder of the substitute";
  memory()->PutFile("C:\\WINDOWS\\system32\\kernel.dll", "k");
  memory()->PutFile("C:\\Other\\x.txt", "x");
  // The pattern matches the Windows folder as well as "Other". The refusal counts as one error
  // with its own code, #S3, and does not end the command, so "Other" still goes.
  PutScript("s", "folder C:\\*\r\n");
  const ScriptOutcome outcome = Run("s", true);
  EXPECT_EQ(1, outcome.errors);
  EXPECT_TRUE(memory()->Exists("C:\\WINDOWS\\system32\\kernel.dll"));
  EXPECT_FALSE(memory()->Exists("C:\\Other"));
  EXPECT_TRUE(Logged("Error #S3 in script \"s\" at line 1"));
}

TEST_F(ScriptCommandsTest, RegvalDeletesMatchingValuesInAnyLetterCase) {
  const std::string key = regBase() + "\\MRU";
  SeedKey(key, {{"MRUList", "a"}, {"mru0", "b"}, {"LastMRU", "c"}, {"", "default"}});
  SeedKey(key + "\\mruSub", {{"mru9", "stays"}});
  // The pattern must match from the start of the name: "MRUList" and "mru0" fit "mru*", "LastMRU"
  // does not. Values of the subkey "mruSub" stay, because regval works on the named key alone.
  PutScript("s", "regval $REG\\MRU\\mru*\r\n");
  EXPECT_EQ(0, Run("s").errors);
  EXPECT_FALSE(Value(key, "MRUList"));
  EXPECT_FALSE(Value(key, "mru0"));
  EXPECT_EQ("c", Value(key, "LastMRU"));
  EXPECT_EQ("default", Value(key, ""));
  EXPECT_EQ("stays", Value(key + "\\mruSub", "mru9"));

  PutScript("all", "regval $REG\\MRU\\*\r\n");
  EXPECT_EQ(0, Run("all").errors);
  EXPECT_FALSE(Value(key, "LastMRU"));
  EXPECT_FALSE(Value(key, ""));  // "*" takes the unnamed default value too
  // Even "*" takes values only. The subkey remains although its name would match as well.
  EXPECT_TRUE(KeyExists(key + "\\mruSub"));
}

TEST_F(ScriptCommandsTest, RegkeyDeletesMatchingSubkeysWithTheirTrees) {
  const std::string key = regBase() + "\\K";
  SeedKey(key + "\\Sub1\\Deep\\Deeper", {{"v", "x"}});
  SeedKey(key + "\\SUB2");
  SeedKey(key + "\\SubA");
  SeedKey(key + "\\Other\\Sub3");
  // "#" takes a digit, so "sub#" matches "Sub1" and "SUB2" but not "SubA", and "Other\Sub3" lies a
  // level too deep. The second line names a hive that does not exist; it adds nothing to the error
  // count, unlike the malformed arguments that give #S1.
  PutScript("s", "regkey $REG\\K\\sub#\r\nregkey HKXX\\Software\\*\r\n");
  EXPECT_EQ(0, Run("s").errors);
  EXPECT_FALSE(KeyExists(key + "\\Sub1"));
  EXPECT_FALSE(KeyExists(key + "\\SUB2"));
  EXPECT_TRUE(KeyExists(key + "\\SubA"));
  EXPECT_TRUE(KeyExists(key + "\\Other\\Sub3"));
}

TEST_F(ScriptCommandsTest, RegistryFailuresAreReportedWithTheirPaths) {
  if (!memory()) GTEST_SKIP() << "needs a protected key";
  const std::string key = regBase() + "\\Locked";
  SeedKey(key, {{"a", "1"}});
  memory()->ProtectKey(kHkeyCurrentUser, key);
  PutScript("s", "regval HKCU\\" + key + "\\*\r\n");
  // The answer has to be queued before the run, which is not quiet and so stops to ask. Ignoring
  // the error still leaves it counted in the outcome.
  memory()->QueueMessageBoxAnswer(kIdIgnore);
  EXPECT_EQ(1, Run("s").errors);
  ASSERT_EQ(1u, memory()->ShownMessages().size());
  EXPECT_NE(std::string::npos,
            memory()->ShownMessages()[0].text.find("Error #S4 in script \"s\" at line 1"));
  EXPECT_NE(std::string::npos, memory()->ShownMessages()[0].text.find("HKCU\\" + key + "\\"));
  EXPECT_EQ("1", Value(key, "a"));
}

TEST_F(ScriptCommandsTest, CommandsThatCannotBeCarriedOutGiveErrorOne) {
  // Without this shell folder "%appdata" has no value. "%appdata\keep.txt" would then turn into
  // "\keep.txt", a path at the root of the current drive, which is why an empty variable must
  // refuse the command.
  SetShellFolder("AppData", std::nullopt);
  PutFile("x\\keep.txt", "x");
  // Folders named like what an unknown variable leaves behind.
  PutFile("%nosuchvar\\keep.tmp", "x");
  PutFile("%WINDIR\\keep.tmp", "x");
  const char* lines[] = {
      "file nobackslash",
      "folder nobackslash*",
      "regval HKCU",
      "regval HKCU\\OnlyAName",   // no key path before the pattern
      "regkey $REG\\[abc",        // "[" without "]"
      "regval $REG\\[]",          // an empty list
      "file %appdata\\keep.txt",  // a variable without a value
      "folder %appdata\\x",
      "file",  // a word without argument
      // Places that depend on the current folder or drive; nothing would match them here, so a
      // mistake cannot delete the test's own files.
      "file ..\\nimbra-none-*.tmp",
      "file .\\nimbra-none-*.tmp",
      "file nimbra-none\\*.tmp",
      "file \\nimbra-none\\*.tmp",
      "file C:nimbra-none\\*.tmp",
      "file ../nimbra-none-*.tmp",
      "folder ..\\nimbra-none-*",
      "folder nimbra-none\\sub",
      // Variables the scripts do not have, in any place of the argument.
      "file $%nosuchvar\\*.tmp",
      "file $%WINDIR\\*.tmp",
      "folder $%nosuchvar",
      "regval $REG\\%nosuchvar\\*",
      // Patterns at the top of a hive or in its Software key.
      "regkey HKCU\\Software\\nimbra-none-*",
      "regval HKCU\\Software\\*",
      "regkey HKEY_CURRENT_USER\\SOFTWARE\\\\nimbra-none?",
      "regkey HKCU\\Software\\Wow6432Node\\nimbra-none-#",
      "regkey HKLM\\Software\\nimbra-none-*",
      "regkey HKLM\\SYSTEM\\nimbra-none",
      "regkey HKU\\.DEFAULT\\nimbra-none",
      "regval HKU\\.DEFAULT\\Software\\[n]imbra-none",
  };
  std::string script;
  for (const char* line : lines) script += std::string(line) + "\r\n";
  PutScript("s", script);
  const ScriptOutcome outcome = Run("s", true);
  // The exact count rules out both a line that passes unnoticed and a line reported twice. The
  // quiet run lets the script go on past each error to its last line.
  EXPECT_EQ(static_cast<int>(std::size(lines)), outcome.errors);
  for (size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_TRUE(Logged("Error #S1 in script \"s\" at line " + std::to_string(i + 1))) << lines[i];
  }
  EXPECT_TRUE(Exists("x\\keep.txt"));
  // "file $%nosuchvar\*.tmp" would match this very file if an unknown variable were simply left in
  // the path as text. The same holds for "%WINDIR", which is unknown because variable names are
  // case-sensitive.
  EXPECT_TRUE(Exists("%nosuchvar\\keep.tmp"));
  EXPECT_TRUE(Exists("%WINDIR\\keep.tmp"));
}

// The counterpart of the refusals above: a "%" not followed by a letter, as in "100%." or "%20b",
// is plain text, and "%%windir" writes a literal "%windir". A key directly under Software may be
// deleted when it is named in full, whereas a pattern in that place is refused.
TEST_F(ScriptCommandsTest, LiteralPercentSignsAndVendorKeysStayUsable) {
  PutFile("p\\100%.tmp", "x");
  PutFile("p\\%windir.tmp", "x");
  PutFile("p\\a%20b.tmp", "x");
  const std::string vendor = "Software\\NimbraScriptVendor";
  SeedKey(vendor + "\\Settings", {{"v", "x"}});
  PutScript("s",
            "file $p\\100%.tmp\r\nfile $p\\%%windir.tmp\r\nfile $p\\a%20b.tmp\r\n"
            "regkey HKCU\\Software\\NimbraScriptVendor\r\n");
  EXPECT_EQ(0, Run("s", true).errors);
  EXPECT_FALSE(Exists("p\\100%.tmp"));
  EXPECT_FALSE(Exists("p\\%windir.tmp"));
  EXPECT_FALSE(Exists("p\\a%20b.tmp"));
  EXPECT_FALSE(KeyExists(vendor));
}

TEST_F(ScriptCommandsTest, RefusedCommandsShowTheirTextAndLeaveEverythingAlone) {
  if (!memory()) GTEST_SKIP() << "the registry of the substitute, which these would empty";
  const std::string shellFolders =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  SeedKey(shellFolders, {{"Recent", "C:\\Recent"}});
  SeedKey("Software\\Vendor\\App", {{"v", "x"}});
  // The expected text is the argument as the script wrote it. "%nosuchvar\..\..\*.*" has to appear
  // unresolved, so that the user recognises the line that was refused.
  struct Case {
    const char* line;
    const char* shown;  // in the details
  };
  const Case cases[] = {
      {"regkey HKCU\\Software\\*", "HKCU\\Software\\*"},
      {"regkey HKCU\\Software\\Microsoft", "HKCU\\Software\\Microsoft"},
      {"regval HKCU\\Software\\*", "HKCU\\Software\\*"},
      {"file %nosuchvar\\..\\..\\*.*", "%nosuchvar\\..\\..\\*.*"},
      {"folder ..\\*", "..\\*"},
  };
  std::string script;
  for (const Case& c : cases) {
    script += std::string(c.line) + "\r\n";
    // One answer for each line, since each refused command shows its own box in this run. Ignoring
    // lets the script continue to the next case.
    memory()->QueueMessageBoxAnswer(kIdIgnore);
  }
  PutScript("s", script);
  EXPECT_EQ(static_cast<int>(std::size(cases)), Run("s").errors);
  // Asserted, not just expected, because the loop below indexes the messages by case number and
  // would read past the end if a box were absent.
  ASSERT_EQ(std::size(cases), memory()->ShownMessages().size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string& text = memory()->ShownMessages()[i].text;
    EXPECT_NE(std::string::npos,
              text.find("Error #S1 in script \"s\" at line " + std::to_string(i + 1)))
        << cases[i].line;
    EXPECT_NE(std::string::npos, text.find(cases[i].shown)) << cases[i].line;
  }
  EXPECT_EQ("C:\\Recent", Value(shellFolders, "Recent"));
  EXPECT_EQ("x", Value("Software\\Vendor\\App", "v"));
}

// ScriptTempFolder prefers TMP to TEMP, drops a trailing "\" and returns an empty string unless
// the result is an existing folder that is fit for purging. A scratch folder "tmp" given as "tmp\"
// thus comes back without its backslash, while a drive root, the profile itself or a relative path
// gives "".
TEST_F(ScriptCommandsTest, TempFolderVariableIsEmptyUnlessItNamesAFolderToWash) {
  PutFile("tmp\\a.tmp", "x");
  // The name matches "*.tmp" on purpose: a purge that fell back to the profile folder would take
  // this file.
  PutFile("Users\\Ann\\precious.tmp", "keep");
  // Where GetTempPath goes when TMP and TEMP are empty.
  SetEnvironment("USERPROFILE", root() + "Users\\Ann");
  struct Case {
    const char* what;
    std::optional<std::string> tmp;
    std::optional<std::string> temp;
    std::string expected;
  };
  const std::string tmp = root() + "tmp";
  const Case cases[] = {
      {"TMP", tmp + "\\", root() + "other", tmp},
      {"TEMP when TMP is not set", std::nullopt, tmp, tmp},
      {"neither set", std::nullopt, std::nullopt, ""},
      {"both empty", std::string(), std::string(), ""},
      {"a missing folder", root() + "missing", std::nullopt, ""},
      {"the profile itself", root() + "Users\\Ann", std::nullopt, ""},
      {"a drive root", root().substr(0, 3), std::nullopt, ""},
      {"a folder relative to the current one", std::string("tmp"), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty optional removes the variable, while an empty string sets it to nothing. These are
    // separate rows because the fallback has to be avoided in both states.
    SetEnvironment("TMP", c.tmp);
    SetEnvironment("TEMP", c.temp);
    EXPECT_EQ(c.expected, ScriptTempFolder(program()));
  }

  // A script that purges "%tempdir" then refuses its commands instead of reaching the profile.
  SetEnvironment("TMP", std::nullopt);
  SetEnvironment("TEMP", std::nullopt);
  PutScript("s", "file %tempdir\\*.tmp\r\nfolder %tempdir\\*\r\n");
  // With an empty "%tempdir" the first line would read "file \*.tmp". Both commands are refused
  // for the empty variable before any search starts.
  EXPECT_EQ(2, Run("s", true).errors);
  EXPECT_TRUE(Logged("Error #S1 in script \"s\" at line 1"));
  EXPECT_EQ("keep", ReadFile("Users\\Ann\\precious.tmp"));
}

TEST_F(ScriptCommandsTest, ANulInAPathIsNotCutShort) {
  PutFile("n\\a.tmp", "x");
  // The explicit length keeps the NUL, at which a plain C string would end: seven characters for
  // "n\a.tmp", one NUL, four for ".txt" and two for the line end make 14. Passed on to an API that
  // stops at the NUL, the path would name the existing "n\a.tmp" and delete it.
  const std::string script = "file " + root() + std::string("n\\a.tmp\0.txt\r\n", 14);
  ASSERT_EQ(kOk, WriteWholeFile(sys(), program().values.ScriptsFolder + "s.txt", script));
  EXPECT_EQ(1, Run("s", true).errors);
  EXPECT_TRUE(Exists("n\\a.tmp"));
}

// Replacement works on the text alone, so this test fills the values by hand and needs no backend.
// "%username" becomes "Annname" because a variable ends where its name ends, with no separator
// needed. In "%%%windir" the first two signs give one "%" and the third starts the variable, hence
// "%C:\WINDOWS".
TEST(ScriptVariablesTest, ReplacedInOrderCaseSensitively) {
  ScriptVariables v;
  v.name = "Clean";
  v.user = "Ann";
  v.windir = "C:\\WINDOWS";
  v.sysdir = "C:\\WINDOWS\\system32";
  v.tempdir = "C:\\Temp";
  v.systemdrive = "C:";
  v.programfiles = "C:\\Program Files";
  v.appdata = "C:\\AD";
  const struct {
    const char* argument;
    const char* result;
  } cases[] = {
      {"%windir\\x", "C:\\WINDOWS\\x"},
      {"%%windir", "%windir"},
      {"%%%windir", "%C:\\WINDOWS"},
      {"100%%", "100%"},
      {"%WINDIR", "%WINDIR"},
      {"%sysdir %systemdrive %tempdir", "C:\\WINDOWS\\system32 C: C:\\Temp"},
      {"%programfiles\\%appdata", "C:\\Program Files\\C:\\AD"},
      {"%username", "Annname"},
      {"[%name] %user", "[Clean] Ann"},
      {"50% off", "50% off"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.result, ReplaceScriptVariables(c.argument, v)) << c.argument;

  // A value is open to the variables after it: a script named "%user" logs the user's name.
  v.name = "%user";
  // Two steps: "%name" gives "%user", and the later pass for the user turns that into "Ann". The
  // order of the replacements is therefore part of the script format.
  EXPECT_EQ("Ann", ReplaceScriptVariables("%name", v));

  // From here on one known variable has no value. usedEmpty reports that case and unknown reports
  // a name that is not a variable at all; the two are kept apart, and "%%" triggers neither.
  v.appdata.clear();
  const struct {
    const char* argument;
    bool usedEmpty;
    bool unknown;
  } problemCases[] = {
      {"%appdata\\x", true, false},
      {"%%appdata\\x", false, false},
      {"%nosuchvar\\..\\*.*", false, true},
      {"%WINDIR\\x", false, true},
      {"%windir\\%Temp\\x", false, true},
      {"%%%nosuchvar", false, true},  // a "%" and then an unknown variable
      {"%%nosuchvar", false, false},  // a "%" written as "%%", then text
      {"%username %windirx", false, false},
      {"100% %20 %_x %", false, false},
  };
  for (const auto& c : problemCases) {
    // A fresh object for each row, so that a flag raised by one argument cannot show up in the
    // next.
    VariableProblems problems;
    ReplaceScriptVariables(c.argument, v, &problems);
    EXPECT_EQ(c.usedEmpty, problems.usedEmpty) << c.argument;
    EXPECT_EQ(c.unknown, problems.unknown) << c.argument;
  }
}

TEST_F(ScriptCommandsTest, VariableValues) {
  if (!memory()) GTEST_SKIP() << "sets the substitute's folders";
  SetShellFolder("AppData", std::string("C:\\Users\\Ann\\AppData\\"));
  SetEnvironment("TMP", std::string("C:\\Tmp\\"));
  // "%tempdir" stays empty for a folder that does not exist, so it has to be made before the
  // values are computed. Its trailing "\" is removed, while that of "%appdata" is kept.
  memory()->MakeFolders("C:\\Tmp");
  memory()->SetUserName("Ann");
  const ScriptVariables v = ComputeScriptVariables(program(), "s");
  EXPECT_EQ("C:\\WINDOWS", v.windir);
  EXPECT_EQ("C:\\WINDOWS\\system32", v.sysdir);
  EXPECT_EQ("C:\\Tmp", v.tempdir);
  EXPECT_EQ("C:", v.systemdrive);
  EXPECT_EQ("C:\\Users\\Ann\\AppData\\", v.appdata);  // as stored
  EXPECT_EQ("Ann", v.user);

  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion";
  memory()->MakeFolders("C:\\Apps");
  memory()->MakeFolders("C:\\EnvApps");
  // The lookup takes the registry value first, then the environment, then the default on the given
  // drive. A candidate whose folder is missing is passed over: "C:\Missing" in the registry yields
  // "C:\EnvApps".
  const struct {
    const char* registry;     // "" none
    const char* environment;  // "" none
    const char* expected;
  } cases[] = {
      {"C:\\Apps\\", "C:\\EnvApps", "C:\\Apps"},
      {"C:\\Missing", "C:\\EnvApps", "C:\\EnvApps"},
      {"", "C:\\Missing", "C:\\Program Files"},
  };
  for (const auto& c : cases) {
    sys().RegCreateKey(kHkeyLocalMachine, key);
    if (*c.registry) {
      sys().RegSetValue(kHkeyLocalMachine, key, "ProgramFilesPath", RegValue{kRegSz, c.registry});
    } else {
      // The rows share one registry, so the value written by the row before has to be removed or
      // the last row would not test a missing value.
      sys().RegDeleteValue(kHkeyLocalMachine, key, "ProgramFilesPath");
    }
    memory()->SetEnvironment("ProgramFiles", c.environment);
    EXPECT_EQ(c.expected, ProgramFilesFolder(program(), "C:")) << c.registry;
  }
}

}  // namespace
}  // namespace nimbra
