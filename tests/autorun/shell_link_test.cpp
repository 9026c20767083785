// Shell link files: the format reader and writer, damaged files, and the link object over the seam.
#include "autorun/shell_link.h"

#include <gtest/gtest.h>

#include <string>

#include "app/file_io.h"
#include "app/text.h"
#include "tests/autorun/shell_link_expect.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

// Checks the link format on plain byte strings first, then the ShellLink object on files saved and
// loaded through the system interface. FromHex turns pairs of hex digits into bytes, ignoring an
// odd last digit, and supplies the sample link and some damaged fields. Parse wraps the reader for
// most format tests, while LinkWithStrings and CountedUnicode build links that need particular
// flags and string data. Expected values are compared field by field, together with a state
// telling whether the bytes were read completely, partly or not as a link.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// A link saved by the shell's own link object: an item list, a location block with an 8-bit path,
// and Unicode strings whose counts include a terminating NUL. Show command 7, hot key Ctrl+A,
// icon 3 of shell32.dll.
const std::string kShellSavedLink = FromHex(
    "4c0000000114020000000000c000000000000046f70000000000000000000000000000000000000000000000"
    "0000000000000000000000000300000007000000410200000000000000000000b30014001f00e04fd020ea3a"
    "6910a2d808002b30309d190023433a5c000000000000000000000000000000000000003c003100000000008d"
    "5d8d9a100077696e646f77730026000000000000008d5d8d9a8d5d8e9a00000000770069006e0064006f0077"
    "0073000000160048003200000000000000000000006e6f74657061642e657865002e00000000000000000000"
    "0000000000000000006e006f00740065007000610064002e0065007800650000001a000000450000001c0000"
    "00010000001c0000002d00000000000000440000001100000003000000000000431000000000433a5c77696e"
    "646f77735c6e6f74657061642e65786500000500440065007300630000000b0043003a005c00770069006e00"
    "64006f0077007300000005002f006100200062000000200043003a005c00770069006e0064006f0077007300"
    "5c00730079007300740065006d00330032005c007300680065006c006c00330032002e0064006c006c000000"
    "00000000");

// Passes no conversion for 8-bit strings, so the reader's default applies. The fields are returned
// whatever the outcome; a caller that cares whether they are complete must ask for the state.
ShellLinkFields Parse(const std::string& bytes, ShellLinkRead* state = nullptr) {
  ShellLinkFields fields;
  const ShellLinkRead read = ParseShellLink(bytes, nullptr, &fields);
  if (state != nullptr) *state = read;
  return fields;
}

TEST(ShellLinkFormat, ReadsALinkTheShellSaved) {
  ShellLinkRead state;
  const ShellLinkFields fields = Parse(kShellSavedLink, &state);
  EXPECT_EQ(ShellLinkRead::kComplete, state);
  // The three closing numbers are icon index, show command and hot key. In 0x0241 the low byte
  // 0x41 is the key A and the high byte 2 stands for Ctrl.
  test::ExpectSameLinkFields({"C:\\windows\\notepad.exe", "C:\\windows", "Desc", "/a b",
                              "C:\\windows\\system32\\shell32.dll", 3, 7, 0x0241},
                             fields);
}

TEST(ShellLinkFormat, WrittenFieldsReadBackUnchanged) {
  // The cases include a negative icon index, characters outside the 8-bit code page, an emoji that
  // takes two UTF-16 units, empty fields and a link with no target at all.
  const ShellLinkFields cases[] = {
      {"C:\\Program Files\\Tool\\run.exe", "C:\\Program Files\\Tool", "Starts the tool",
       "/quiet \"C:\\a b\\c.txt\"", "C:\\Windows\\system32\\shell32.dll", -14, 3, 0x0641},
      {"D:\\Ünïcode ✓\\😀.exe", "D:\\Ünïcode ✓", "Bücher € 😀", "--naïve", "", 0, 7, 0},
      {"C:\\x.exe", "", "", "", "", 0, 1, 0},
      // Targets without a drive travel as environment texts.
      {"\\\\server\\share\\tool.exe", "", "", "", "", 0, 1, 0},
      {"%windir%\\notepad.exe", "", "", "", "", 0, 1, 0},
      {"", "C:\\", "no target", "", "", 2, 1, 0x0370},
  };
  for (const ShellLinkFields& want : cases) {
    SCOPED_TRACE(want.path);
    ShellLinkRead state;
    ShellLinkFields got = Parse(FormatShellLink(want, nullptr), &state);
    EXPECT_EQ(ShellLinkRead::kComplete, state);
    // A target without a drive comes back in environmentTarget. It is moved into path because the
    // comparison looks only at path.
    if (!got.environmentTarget.empty()) got.path = got.environmentTarget;
    test::ExpectSameLinkFields(want, got);
  }
}

// A link without target whose string part is `strings`, under the given flags.
std::string LinkWithStrings(uint8_t flags, const std::string& strings) {
  std::string bytes = FormatShellLink({"", "", "", "", "", 0, 1, 0}, nullptr);
  // The flags start at offset 0x14, after the 4-byte header size and the 16-byte class identifier.
  // Only their lowest byte is replaced, and it says which strings follow and whether they are
  // Unicode.
  bytes[0x14] = static_cast<char>(flags);
  // The last four bytes are the end mark of the file, so the strings must go in front of them.
  bytes.insert(bytes.size() - 4, strings);
  return bytes;
}

// Writes a 16-bit count of characters, low byte first, then each character as two bytes. The 15
// characters of ..\bin\tool.exe begin with 0F 00 2E 00. High bytes are always zero, so it suits
// only texts shorter than 256 characters with codes below 0x100.
std::string CountedUnicode(const std::u16string& units) {
  // The braces matter: they make a string of these two bytes, whereas parentheses would mean a
  // repeat count and a fill character.
  std::string text{static_cast<char>(units.size()), '\0'};
  for (const char16_t unit : units) text += std::string{static_cast<char>(unit), '\0'};
  return text;
}

TEST(ShellLinkFormat, EightBitStringsUseTheConversion) {
  // Description and arguments as 8-bit text (no Unicode flag).
  const std::string bytes = LinkWithStrings(0x24, std::string("\x04\x00L\xfcge\x03\x00/x!", 11));
  ShellLinkFields fields;
  // Upper-casing stands in for a real code page conversion, so /x! turning into /X! proves that
  // the supplied function was called.
  const auto upper = [](const std::string& text) { return UpperCase(text); };
  EXPECT_EQ(ShellLinkRead::kComplete, ParseShellLink(bytes, upper, &fields));
  EXPECT_EQ("/X!", fields.arguments);
  EXPECT_EQ("L\xC3\xBCge", Parse(bytes).description);  // Windows-1252 by default
}

TEST(ShellLinkFormat, DamagedFilesReadAsFarAsTheyAreSound) {
  const std::string good = FormatShellLink(
      {"C:\\Tools\\run.exe", "C:\\Tools", "About the tool", "-go", "C:\\i.ico", 1, 3, 0x0241},
      nullptr);
  // Every cut of a sound file: no crash, and whatever was read is the true value or empty.
  for (size_t size = 0; size < good.size(); ++size) {
    ShellLinkRead state;
    const ShellLinkFields fields = Parse(good.substr(0, size), &state);
    // The header takes 0x4C (76) bytes. Anything shorter is no link, while from that size on the
    // header fields, such as the show command, are available however little follows.
    if (size < 0x4C) {
      EXPECT_EQ(ShellLinkRead::kNotALink, state) << size;
      continue;
    }
    EXPECT_EQ(3, fields.showCommand) << size;
    EXPECT_TRUE(fields.path.empty() || fields.path == "C:\\Tools\\run.exe") << size;
    // A find result of 0 means the description is a beginning of the true text. An empty
    // description passes as well, since it is found at position 0.
    EXPECT_EQ(0u, std::string("About the tool").find(fields.description)) << size;
  }

  // Each case overwrites some bytes of the sound file at the given offset and names the state,
  // path and description that must result.
  struct Case {
    const char* what;
    size_t offset;
    std::string bytes;
    ShellLinkRead state;
    const char* path;
    const char* description;
  };
  // Offset 0x4C is the first byte after the header, where this file's location block starts with
  // its size. An impossible size hides where the strings begin, so the description is lost too;
  // bad offsets inside a block of correct size cost only the path.
  const Case cases[] = {
      {"wrong header size", 0, std::string("\x4d", 1), ShellLinkRead::kNotALink, "", ""},
      {"wrong class", 4, std::string("\x02", 1), ShellLinkRead::kNotALink, "", ""},
      // The item-list flag with a list longer than the file.
      {"absurd item list", 0x14, std::string("\xf7", 1), ShellLinkRead::kPartial, "", ""},
      {"absurd location block", 0x4C, std::string("\xff\xff\xff\x7f", 4), ShellLinkRead::kPartial,
       "", ""},
      // The location block's path offsets point past the block: the strings still count.
      {"path outside the block", 0x4C + 16,
       FromHex("ff00000000000000"
               "46000000"
               "ff000000"),
       ShellLinkRead::kPartial, "", "About the tool"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    // Replaces as many bytes as it inserts, so the file keeps its length and all later data stays
    // in place.
    bytes.replace(c.offset, c.bytes.size(), c.bytes);
    ShellLinkRead state;
    const ShellLinkFields fields = Parse(bytes, &state);
    EXPECT_EQ(c.state, state) << c.what;
    EXPECT_EQ(c.path, fields.path) << c.what;
    EXPECT_EQ(c.description, fields.description) << c.what;
  }
}

TEST(ShellLinkFormat, ACutStringKeepsTheCharactersThatArePresent) {
  const std::string good =
      FormatShellLink({"C:\\a.exe", "", "Description", "", "", 0, 1, 0}, nullptr);
  // The text is stored as UTF-16, so the search pattern has a zero byte after each letter and
  // needs its explicit length of 5.
  const size_t start = good.find(std::string("D\0e\0s", 5));
  ASSERT_NE(std::string::npos, start);
  ShellLinkRead state;
  // Nine bytes hold the four whole characters D, e, s and c plus half of the r. The half character
  // must be dropped, which leaves Desc.
  const ShellLinkFields fields = Parse(good.substr(0, start + 9), &state);
  EXPECT_EQ(ShellLinkRead::kPartial, state);
  EXPECT_EQ("C:\\a.exe", fields.path);
  EXPECT_EQ("Desc", fields.description);
}

TEST(ShellLinkFormat, DisplayModeKeepsOnlyMaximisedAndMinimised) {
  // Each pair is the given mode and the mode stored for it. Only 3 and 7 survive; everything else,
  // even 2, which also shows a window minimised, becomes the normal mode 1.
  const int cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 1}, {6, 1}, {7, 7}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(c[1], StoredDisplayMode(c[0])) << c[0];
}

TEST(ShellLinkFormat, ResolveTimeOutGoesIntoTheHighWordWithoutUserInterfaceOnly) {
  // 5000 is 0x1388, which moves to the upper 16 bits and joins flag 1 to give 0x13880001. A
  // time-out of 0 adds nothing, and flags 2 and 3 come back unchanged although a time-out is
  // given.
  EXPECT_EQ(0x13880001u, ResolveFlags(1, 5000));
  EXPECT_EQ(1u, ResolveFlags(1, 0));
  EXPECT_EQ(3u, ResolveFlags(3, 5000));
  EXPECT_EQ(2u, ResolveFlags(2, 5000));
}

using ShellLinkTest = test::SystemTest;

TEST_F(ShellLinkTest, SavedLinkLoadsWithTheSameFields) {
  ShellLink link(sys());
  link.SetPath(root() + "Tool\\run.exe");
  link.SetWorkingDirectory(root() + "Tool");
  link.SetDescription("Runs the tool");
  link.SetArguments("/a \"b c\"");
  // Mode 2 is not one of the stored modes, so the link reads back with 1 below.
  link.SetDisplayMode(2);
  link.SetHotKey(0x0641);
  link.SetIconFile(root() + "Tool\\icons.dll");
  ASSERT_EQ(kOk, link.Save(root() + "Tool.lnk"));
  EXPECT_EQ(root() + "Tool.lnk", link.CurrentFile());

  ShellLink read(sys());
  EXPECT_EQ(kOk, read.Load(root() + "Tool.lnk"));
  EXPECT_EQ(root() + "Tool\\run.exe", read.Path());
  EXPECT_EQ(root() + "Tool", read.WorkingDirectory());
  EXPECT_EQ("Runs the tool", read.Description());
  EXPECT_EQ("/a \"b c\"", read.Arguments());
  EXPECT_EQ(1, read.DisplayMode());
  EXPECT_EQ(0x0641, read.HotKey());
  EXPECT_EQ(root() + "Tool\\icons.dll", read.IconFile());
  EXPECT_EQ(0, read.IconIndex());

  // A number as the icon names the link's own target.
  read.SetIconIndex(5);
  EXPECT_EQ(root() + "Tool\\run.exe", read.IconFile());
  EXPECT_EQ(5, read.IconIndex());
  // Save does not create the missing folder but reports that the path was not found.
  EXPECT_EQ(kPathNotFound, read.Save(root() + "missing\\x.lnk"));
}

TEST_F(ShellLinkTest, LongPathsReadBackCutToTheBuffer) {
  ShellLink link(sys());
  const std::string longPath = "C:\\" + std::string(300, 'p') + ".exe";
  link.SetPath(longPath);
  link.SetArguments(std::string(400, 'a'));
  ASSERT_EQ(kOk, link.Save(root() + "long.lnk"));
  ShellLink read(sys());
  read.Load(root() + "long.lnk");
  // The path has 307 characters: 3 for the drive, 300 letters and 4 for the extension. Reading
  // gives the first 259, which is a 260-character buffer less its terminating NUL.
  EXPECT_EQ(longPath.substr(0, 259), read.Path());
  // Arguments are kept whole: rewriting a link must not shorten them.
  EXPECT_EQ(std::string(400, 'a'), read.Arguments());
}

TEST_F(ShellLinkTest, ResolveOfAFileThatIsNoLinkKeepsThePreviousFields) {
  ShellLink link(sys());
  link.SetPath("C:\\first.exe");
  link.SetDescription("first");
  ASSERT_EQ(kOk, link.Save(root() + "first.lnk"));
  PutFile("text.lnk", "this is not a link");

  // One object is used for all the files, so fields that a failed Resolve had cleared or
  // overwritten would show up in the checks.
  ShellLink reader(sys());
  reader.Resolve(root() + "first.lnk", 2);
  for (const char* other : {"text.lnk", "missing.lnk"}) {
    reader.Resolve(root() + other, 2);
    EXPECT_EQ("C:\\first.exe", reader.Path()) << other;
    EXPECT_EQ("first", reader.Description()) << other;
  }
  // Unlike Resolve above, whose outcome shows only in the kept fields, Load is checked for an
  // error code that tells the file is no link.
  EXPECT_EQ(kDamagedLink, reader.Load(root() + "text.lnk"));
}

TEST_F(ShellLinkTest, EnvironmentTargetsAreExpandedAndRelativeTargetsCountFromTheLink) {
  std::string windows;
  // The substitute needs the variable set by hand. Reading it back afterwards gives the right
  // expected value on a real system too, wherever Windows is installed.
  if (memory() != nullptr) memory()->SetEnvironment("windir", "C:\\WINDOWS");
  ASSERT_TRUE(sys().GetEnvironment("windir", &windows));
  ShellLinkFields fields;
  fields.path = "%windir%\\notepad.exe";
  PutFile("env.lnk", FormatShellLink(fields, nullptr));
  ShellLink link(sys());
  link.Load(root() + "env.lnk");
  EXPECT_EQ(windows + "\\notepad.exe", link.Path());

  // A link that names its target only by a path relative to itself.
  const std::string relative = LinkWithStrings(0x88, CountedUnicode(u"..\\bin\\tool.exe"));
  ASSERT_EQ(kOk, sys().CreateFolder(root() + "links"));
  PutFile("links\\rel.lnk", relative);
  link.Load(root() + "links\\rel.lnk");
  // The relative path counts from the folder of the link file: links\..\bin\tool.exe is reduced to
  // bin\tool.exe below the root.
  EXPECT_EQ(root() + "bin\\tool.exe", link.Path());
}

}  // namespace
}  // namespace nimbra
