// The profile engine and accessor: reads, writes and the cache, against both backends.
#include "app/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "app/file_io.h"
#include "app/profile_document.h"
#include "app/text.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

using namespace std::string_literals;
using test::MemoryTest;
using test::SystemTest;

using Lines = std::vector<std::string>;

// --- The document on its own.

TEST(ProfileDocumentTest, AnyBytesParseAndTakeAWrite) {
  // The seed is fixed and the numbers are cut with % rather than with a distribution, whose
  // results the standard leaves open, so each run on any library builds the same texts and a
  // failing one can be repeated.
  std::mt19937 random(7);
  // The s suffix makes a std::string that keeps the NUL in the middle. The bytes of "é" are drawn
  // one at a time, so broken UTF-8 turns up as well, and the letters s and k let a text already
  // hold the section or key that is written below.
  const std::string alphabet = "[]=; \t\r\n\x1a\"'\0sSkK\xC3\xA9\xFF"s;
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    const size_t length = random() % 60;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ProfileDocument document(text);
    // Taken before the write, so that the last check can tell whether the write added or lost a
    // section.
    Lines names = document.SectionNames();
    document.SetValue("s", "k", "value");
    const std::string_view* value = document.FindValue("S", "K");
    ASSERT_NE(nullptr, value) << testing::PrintToString(text);
    EXPECT_EQ("value", *value) << testing::PrintToString(text);
    // The write may add one name, at the end, and only if the text had no section "s" in either
    // case. A text with "[S]" must keep its list as it was, because the key goes into that
    // section.
    if (std::none_of(names.begin(), names.end(),
                     [](const std::string& name) { return EqualsNoCase(name, "s"); })) {
      names.push_back("s");
    }
    EXPECT_EQ(names, document.SectionNames()) << testing::PrintToString(text);
  }
}

TEST(ProfileDocumentTest, HugeTextFindsItsLastKey) {
  std::string text = "[Big]\n";
  for (int i = 0; i < 50000; ++i)
    text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  const ProfileDocument document(text);
  // FindValue returns null for a missing key, so this has to stop the test before the next line
  // dereferences the result. Asking for "big" and "key49999" also checks that case is ignored.
  ASSERT_NE(nullptr, document.FindValue("big", "key49999"));
  EXPECT_EQ("49999", *document.FindValue("big", "key49999"));
}

// After each edit the document is compared with a second one parsed from its own text, so whatever
// it keeps in memory has to agree with what it would save. Setting a value to "d\r\ne", for
// example, puts a line "e" of its own into the text, and the edited document must list that line
// too.
TEST(ProfileDocumentTest, EditsLeaveWhatReadingTheTextAgainGives) {
  // Names that collide, look like headers or comments, hold "=" or a line end; sections of up
  // to 40 lines, long enough to get a table of their keys.
  const Lines names = {"a", "B", " b ", "[x]", ";c", "k=v", "", "d\r\ne", "\xC3\xA9"};
  std::mt19937 random(11);
  // The seed fixes the sequence of picks, but C++ leaves the order of evaluating function
  // arguments open, so SetValue(pick(), pick(), pick()) may get its names in another order from
  // another compiler.
  const auto pick = [&] { return names[random() % names.size()]; };
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int section = random() % 4; section > 0; --section) {
      text += "[" + pick() + "]\r\n";
      for (int line = random() % 40; line > 0; --line) {
        // About one line in five is blank. The others take the falling counter as their value, so
        // a name that occurs twice in a section has two different values and the comparison shows
        // which of them a lookup chose.
        text += (random() % 5 == 0 ? "" : pick() + "=" + std::to_string(line)) + "\r\n";
      }
    }
    ProfileDocument document(text);
    // The edits pile up on one document, so later ones work on the state that earlier ones left
    // behind.
    for (int edit = 0; edit < 8; ++edit) {
      switch (random() % 4) {
        case 0:
          document.SetValue(pick(), pick(), pick());
          break;
        case 1:
          document.DeleteKey(pick(), pick());
          break;
        case 2:
          document.DeleteSection(pick());
          break;
        default:
          document.ReplaceSection(pick(), {pick() + "=1", pick() + "=2"});
          break;
      }
      // The trace shows the text the round started from, not the current one; to repeat a failure,
      // run the round's edits up to the number given.
      SCOPED_TRACE(testing::PrintToString(text) + " edit " + std::to_string(edit));
      const ProfileDocument reread(document.Text());
      ASSERT_EQ(reread.SectionNames(), document.SectionNames());
      for (const std::string& section : names) {
        ASSERT_EQ(reread.SectionLines(section), document.SectionLines(section)) << section;
        for (const std::string& key : names) {
          const std::string_view* expected = reread.FindValue(section, key);
          const std::string_view* value = document.FindValue(section, key);
          // Both lookups must agree on whether the key exists before the values are compared,
          // which makes one null check enough for the two dereferences below.
          ASSERT_EQ(expected == nullptr, value == nullptr) << section << "/" << key;
          if (value != nullptr) {
            ASSERT_EQ(*expected, *value) << section << "/" << key;
          }
        }
      }
    }
  }
}

// --- The engine.

class ProfileFilesTest : public SystemTest {
 protected:
  std::string Path() { return root() + "p.ini"; }
  // Made on first use and then kept for the rest of the test, so what it has cached lives on
  // between calls. That is why tests that replace p.ini under it call Flush() or move the clock.
  ProfileFiles& files() {
    if (!files_) files_ = std::make_unique<ProfileFiles>(sys());
    return *files_;
  }

 private:
  std::unique_ptr<ProfileFiles> files_;
};

// The s suffix at the end applies to the whole joined literal and keeps the two NULs; a plain C
// string would end after "a=x". The blank after \x1a belongs there too: without it the c of
// "ctrlz" would be read as another hex digit.
const std::string kTrickyFile =
    "; a comment\r\n"
    "lead=before any section\r\n"
    "[Quotes]\r\n"
    "double=\"x\"\r\n"
    "single='x'\r\n"
    "mixed=\"x'\r\n"
    "lone=\"\r\n"
    "empty=\"\"\r\n"
    "inner=\" x \"\r\n"
    "spaced=  \"x\"  \r\n"
    "middle=\"x\"y\"\r\n"
    "  [ Blanks ]  \r\n"
    "  name  =  value  \r\n"
    "\ttab\t=\tv\t\r\n"
    "\x1a ctrlz = z\r\n"
    "[Case]\r\n"
    "Key=first\r\n"
    "KEY=second\r\n"
    "[Dup]\r\n"
    "a=1\r\n"
    "[dup]\r\n"
    "a=2\r\n"
    "b=3\r\n"
    "[Lines]\r\n"
    "noequals\r\n"
    ";comment=1\r\n"
    "=nameless\r\n"
    "empty=\r\n"
    "eq=a=b=c\r\n"
    "[Nul]\r\n"
    "a=x\0y\r\n"
    "\0hidden\r\n"s;

TEST_F(ProfileFilesTest, ReadsValuesByTheWindowsRules) {
  PutFile("p.ini", kTrickyFile);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // Blanks are trimmed first, then one matching pair of outer quotes is removed: "spaced" becomes
  // x and "middle" keeps its inner quote. "mixed" has two different quotes and "lone" is a single
  // character, so both stay as they are. The value in "Nul" ends at its NUL.
  const Case cases[] = {
      {"Quotes", "double", "x"},
      {"Quotes", "single", "x"},
      {"Quotes", "mixed", "\"x'"},
      {"Quotes", "lone", "\""},
      {"Quotes", "empty", ""},
      {"Quotes", "inner", " x "},
      {"Quotes", "spaced", "x"},
      {"Quotes", "middle", "x\"y"},
      {"Blanks", "name", "value"},
      {" blanks ", " NAME ", "value"},
      {"Blanks", "tab", "v"},
      {"Blanks", "ctrlz", "z"},
      {"case", "kEy", "first"},
      {"Dup", "a", "1"},
      {"Dup", "b", "DEF"},  // only the first of two same-named sections counts
      {"Lines", "noequals", "DEF"},
      {"Lines", ";comment", "DEF"},
      {"Lines", "", "nameless"},
      {"Lines", "empty", ""},
      {"Lines", "eq", "a=b=c"},
      {"Nul", "a", "x"},
      {"", "lead", "before any section"},
      {"Missing", "a", "DEF"},
      {"Quotes", "missing", "DEF"},
  };
  // "DEF" stands for a key that was not found, which keeps it apart from a key found with an empty
  // value, such as "Lines/empty".
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, files().GetString(Path(), c.section, c.key, "DEF", 100))
        << c.section << "/" << c.key;
  }
  // HasKey counts a key with an empty value as present, while a line without "=" is no key.
  EXPECT_TRUE(files().HasKey(Path(), "LINES", "empty"));
  EXPECT_FALSE(files().HasKey(Path(), "Lines", "noequals"));
}

TEST_F(ProfileFilesTest, CutsValuesAndDefaultsToTheBuffer) {
  PutFile("p.ini", "[S]\r\nlong=abcdef\r\nquoted=\"abc\"\r\n");
  struct Case {
    const char* key;
    const char* defaultText;
    size_t maxChars;
    const char* expected;
  };
  // maxChars includes the closing NUL, so 3 leaves room for "ab", and both 1 and 0 give an empty
  // text. Characters are counted in UTF-16 units: in the surrogate case two units fit, "é" and the
  // first half of the pair, and that half is dropped. Defaults go through the same steps as
  // values: trailing blanks and outer quotes are removed, then the cut is made.
  const Case cases[] = {
      {"long", "", 3, "ab"},
      {"long", "", 1, ""},
      {"long", "", 0, ""},
      {"quoted", "", 4, "abc"},                                 // the quotes go before the cut
      {"missing", "\xC3\xA9\xF0\x9F\x98\x80x", 3, "\xC3\xA9"},  // no half surrogate pair
      {"missing", "d  ", 100, "d"},
      {"missing", "'q'", 100, "q"},
      {"missing", "defaults", 4, "def"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, files().GetString(Path(), "S", c.key, c.defaultText, c.maxChars))
        << c.key << " " << c.maxChars;
  }
  EXPECT_EQ("d", files().GetString(root() + "missing.ini", "S", "k", "d", 10));
}

TEST_F(ProfileFilesTest, ReadsAnyLineEnd) {
  const std::string variants[] = {"[S]\ra=1\r[T]\rb=2", "[S]\na=1\n[T]\nb=2\n",
                                  "[S]\r\na=1\r\n\r\n[T]\r\nb=2"};
  for (const std::string& text : variants) {
    PutFile("p.ini", text);
    // The files may carry the same write time, as they do on the substitute's standing clock, so
    // without the flush the text of the round before could be served from the cache.
    files().Flush();
    EXPECT_EQ("1", files().GetString(Path(), "S", "a", "", 10)) << text;
    EXPECT_EQ("2", files().GetString(Path(), "T", "b", "", 10)) << text;
  }
}

TEST_F(ProfileFilesTest, ReadsIntegers) {
  PutFile("p.ini",
          "[N]\r\nneg=-20\r\nplus=+5\r\ntail=12abc\r\nword=abc\r\nempty=\r\nwrap=4294967297\r\n"
          "big=70000\r\nquoted=\"42\"\r\nsplit=- 5\r\nhex=0x10\r\n");
  // Reading stops at the first character that is no digit: "12abc" gives 12, "0x10" gives 0, and
  // "- 5" gives 0 because of the blank after the sign. The sum wraps at 32 bits, so 4294967297,
  // which is 2^32 + 1, gives 1. An empty value counts as missing and gives the default, but text
  // without digits gives 0.
  const std::pair<const char*, int> cases[] = {
      {"neg", -20},   {"plus", 5},    {"tail", 12}, {"word", 0}, {"empty", 77},   {"wrap", 1},
      {"big", 70000}, {"quoted", 42}, {"split", 0}, {"hex", 0},  {"missing", 77},
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(expected, files().GetInt(Path(), "N", key, 77)) << key;
  }
}

TEST_F(ProfileFilesTest, ReadsSectionsAndNamesWithinTheBuffer) {
  PutFile("p.ini", kTrickyFile);
  // A section's listing leaves out comment lines but keeps lines without "=", although GetString
  // and HasKey do not treat those as keys.
  EXPECT_EQ((Lines{"noequals", "=nameless", "empty=", "eq=a=b=c"}),
            files().GetSection(Path(), "lines", 1000));
  EXPECT_EQ((Lines{"name=value", "tab=v", "ctrlz=z"}), files().GetSection(Path(), "Blanks", 1000));
  EXPECT_EQ((Lines{"a=x"}), files().GetSection(Path(), "Nul", 1000));
  EXPECT_EQ((Lines{"lead=before any section"}), files().GetSection(Path(), "", 1000));
  EXPECT_EQ(Lines{}, files().GetSection(Path(), "Missing", 1000));
  // Both "Dup" and "dup" are listed, although lookups reach just the first of them. The keys
  // before the first header belong to a section without a name, which is not listed.
  EXPECT_EQ((Lines{"Quotes", "Blanks", "Case", "Dup", "dup", "Lines", "Nul"}),
            files().GetSectionNames(Path(), 1000));

  // A buffer that is too small holds the start of the list, the last string cut short.
  PutFile("p.ini", "[AB]\r\naa=1\r\nbbbb=22\r\ncc=3\r\n[CD]\r\n[EF]\r\n");
  files().Flush();
  // Two places are kept for the NULs that end the list, and each string but the last takes one
  // more for its own. Size 8 leaves 6 characters: "aa=1", its NUL and "b". The full list needs 4 +
  // 1 + 7 + 1 + 4 = 17 characters, so 19 is the smallest size that holds it.
  const std::pair<size_t, Lines> sections[] = {
      {2, {}}, {5, {"aa="}}, {7, {"aa=1"}}, {8, {"aa=1", "b"}}, {19, {"aa=1", "bbbb=22", "cc=3"}},
  };
  for (const auto& [size, expected] : sections) {
    EXPECT_EQ(expected, files().GetSection(Path(), "AB", size)) << size;
  }
  // The same count for the names: three names of two letters with two NULs between them make 8, so
  // 10 holds them whole and 9 cuts "EF" to "E".
  const std::pair<size_t, Lines> names[] = {
      {2, {}}, {3, {"A"}}, {8, {"AB", "CD"}}, {9, {"AB", "CD", "E"}}, {10, {"AB", "CD", "EF"}},
  };
  for (const auto& [size, expected] : names) {
    EXPECT_EQ(expected, files().GetSectionNames(Path(), size)) << size;
  }
  EXPECT_EQ(Lines{}, files().GetSectionNames(root() + "missing.ini", 100));
}

TEST_F(ProfileFilesTest, WritesChangeOnlyTheirLines) {
  using Edit = std::function<bool(ProfileFiles&, const std::string&)>;
  struct Case {
    const char* name;
    const char* before;  // null: no file
    Edit edit;
    const char* after;  // null: no file
  };
  // A changed line is written without the blanks around its name and "=", but a blank at the end
  // of a new value stays. Deleting a key removes its first match alone, so "A=2" outlives the
  // deletion of "a". Deleting a section takes its trailing blank lines along, while replacing its
  // lines drops comments and keeps the blank line before the next header.
  const Case cases[] = {
      {"replaces in place, keeping the file's spelling of the key and every other line",
       "; c\r\n\r\n[S]\r\n  a  =  1  \r\n b=2\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.WriteString(p, "s", "A", "new"); },
       "; c\r\n\r\n[S]\r\na=new\r\n b=2\r\n"},
      {"adds after the section's last non-blank line", "[S]\r\na=1\r\n; end of S\r\n\r\n[T]\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.WriteString(p, "S", "b", "2"); },
       "[S]\r\na=1\r\n; end of S\r\nb=2\r\n\r\n[T]\r\n"},
      {"creates the section at the end and ends every line with CR LF", "[S]\na=1",
       [](ProfileFiles& f, const std::string& p) { return f.WriteString(p, " T ", " b ", "2"); },
       "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
      {"drops the blanks before a value", "[S]\r\na=1\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.WriteString(p, "S", "a", " \tx "); },
       "[S]\r\na=x \r\n"},
      {"writes into the first of two same-named sections", "[S]\r\na=1\r\n[s]\r\nb=2\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.WriteString(p, "S", "b", "X"); },
       "[S]\r\na=1\r\nb=X\r\n[s]\r\nb=2\r\n"},
      {"creates a missing file", nullptr,
       [](ProfileFiles& f, const std::string& p) { return f.WriteString(p, "S", "a", "1"); },
       "[S]\r\na=1\r\n"},
      {"deletes one key", "[S]\r\na=1\r\nA=2\r\nb=3\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.DeleteKey(p, "S", "a"); },
       "[S]\r\nA=2\r\nb=3\r\n"},
      {"deletes a section up to the next one", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n[S]\r\nc=3\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.DeleteSection(p, "s"); },
       "[T]\r\nb=2\r\n[S]\r\nc=3\r\n"},
      {"deleting from a missing file creates nothing", nullptr,
       [](ProfileFiles& f, const std::string& p) { return f.DeleteKey(p, "S", "a"); }, nullptr},
      {"replaces a section's lines, leaving out lines without =",
       "[S]\r\na=1\r\n;c\r\nnoeq\r\n\r\n[T]\r\n",
       [](ProfileFiles& f, const std::string& p) {
         // The given lines are tidied before they are written: "  y = 2" becomes "y=2", and the
         // two entries without "=" are left out.
         return f.WriteSection(p, "S", {"x=1", "  y = 2", "noeq2", ""});
       },
       "[S]\r\nx=1\r\ny=2\r\n\r\n[T]\r\n"},
      {"empties a section, keeping its header", "[S]\r\na=1\r\n[T]\r\nb=2\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.WriteSection(p, "S", {}); },
       "[S]\r\n[T]\r\nb=2\r\n"},
      {"creates a missing section", "[S]\r\na=1\r\n",
       [](ProfileFiles& f, const std::string& p) { return f.WriteSection(p, "T", {"k=v"}); },
       "[S]\r\na=1\r\n[T]\r\nk=v\r\n"},
  };
  for (const Case& c : cases) {
    // Removes the file of the case before, which a case that starts without a file depends on. The
    // result is ignored because there may be nothing to delete.
    sys().DeleteFile(Path());
    if (c.before != nullptr) PutFile("p.ini", c.before);
    // This has to come after the file is in place and before the edit, or the edit could start
    // from the cached result of the previous case.
    files().Flush();
    // Deleting from a file that does not exist also counts as success, even though nothing is
    // created.
    EXPECT_TRUE(c.edit(files(), Path())) << c.name;
    uint32_t attributes = 0;
    if (c.after == nullptr) {
      EXPECT_NE(kOk, sys().GetAttributes(Path(), &attributes)) << c.name;
    } else {
      EXPECT_EQ(c.after, ReadFile("p.ini")) << c.name;
    }
  }
}

TEST_F(ProfileFilesTest, ReadsItsOwnWritesAndOtherWriters) {
  EXPECT_TRUE(files().WriteString(Path(), "S", "a", "x\r\ny=z"));  // a line end starts a line
  EXPECT_EQ("x", files().GetString(Path(), "S", "a", "", 10));
  EXPECT_EQ("z", files().GetString(Path(), "S", "y", "", 10));

  // Another program rewrites the file: the next read sees it by its later write time (the
  // substitute's clock stands still unless moved).
  if (memory() != nullptr) memory()->SetNow(LocalTime{2004, 3, 5, 14, 3, 10, 0});
  PutFile("p.ini", "[S]\r\na=changed\r\n");
  // No Flush() here or after the deletion below: the engine has to notice by itself that the file
  // has changed or gone.
  EXPECT_EQ("changed", files().GetString(Path(), "S", "a", "", 10));
  sys().DeleteFile(Path());
  EXPECT_EQ("gone", files().GetString(Path(), "S", "a", "gone", 10));
}

TEST_F(ProfileFilesTest, ConvertsTheSystemCodePage) {
  const std::string text = "\xC3\xA9t\xC3\xA9";  // "été"
  // The file holds bytes of the system code page while the engine's strings are UTF-8. Building
  // both the input and the expected bytes with ToAnsi lets the test hold whichever code page the
  // system uses.
  PutFile("p.ini", sys().ToAnsi("[S]\r\nk=" + text + "\r\n"));
  EXPECT_EQ(text, files().GetString(Path(), "S", "K", "", 100));
  EXPECT_TRUE(files().WriteString(Path(), "S", "k2", "\xC3\xBC"));  // "ü"
  EXPECT_EQ(sys().ToAnsi("[S]\r\nk=" + text + "\r\nk2=\xC3\xBC\r\n"), ReadFile("p.ini"));
}

TEST_F(ProfileFilesTest, ASnapshotKeepsTheFileAsItWasWhenTaken) {
  PutFile("p.ini", "[S]\r\na=1\r\n");
  const ProfileSnapshot before = files().Snapshot(Path());
  {
    ProfileWriteBatch batch(files());
    files().WriteString(Path(), "S", "a", "2");
    // Taken inside the batch, so it has to hold the "2" that is not on disk yet, and the next
    // write must not reach it.
    const ProfileSnapshot during = files().Snapshot(Path());
    files().WriteString(Path(), "S", "a", "3");
    EXPECT_EQ("2", during.GetString("S", "a", "", 10));
  }
  files().WriteString(Path(), "S", "a", "4");
  // By now the file has been replaced twice, once at the end of the batch and once by the write
  // above, and the first snapshot still answers from the old content.
  EXPECT_EQ("1", before.GetString("S", "a", "", 10));
  EXPECT_EQ("4", files().GetString(Path(), "S", "a", "", 10));
}

TEST_F(ProfileFilesTest, WritesInABatchReadAsTheFileWillGiveThem) {
  const std::string outside = "\xC5\x82\xE2\x82\xAC";  // "ł€": not in every code page
  // Declared outside the block because it is compared with what the file gives after the batch has
  // ended.
  std::string during;
  {
    ProfileWriteBatch batch(files());
    files().WriteString(Path(), "S", "k", outside);
    during = files().GetString(Path(), "S", "k", "", 10);
  }
  // Converting to the code page and back replaces characters the page lacks. A read during the
  // batch must already show that result, not the text as it was passed in, or the value would
  // change once the file is written.
  EXPECT_EQ(sys().FromAnsi(sys().ToAnsi(outside)), during);
  // Drops the cached copy, so that the next read comes from the file itself.
  files().Flush();
  EXPECT_EQ(during, files().GetString(Path(), "S", "k", "", 10));
}

TEST_F(ProfileFilesTest, WritesFailQuietlyWhereTheFileCannotBeWritten) {
  EXPECT_FALSE(files().WriteString(root() + "missing\\p.ini", "S", "a", "1"));
  uint32_t attributes = 0;
  // A write into a folder that does not exist fails and must not create the folder.
  EXPECT_NE(kOk, sys().GetAttributes(root() + "missing", &attributes));

  PutFile("p.ini", "[S]\r\na=1\r\n");
  ASSERT_EQ(kOk, sys().SetAttributes(Path(), kAttrReadOnly));
  EXPECT_FALSE(files().WriteString(Path(), "S", "a", "2"));
  EXPECT_FALSE(files().WriteSection(Path(), "S", {"b=2"}));
  // A failed write must not stay behind in the cache either: reads go on giving what the file
  // holds.
  EXPECT_EQ("1", files().GetString(Path(), "S", "a", "", 10));
  sys().SetAttributes(Path(), kAttrNormal);
  EXPECT_EQ("[S]\r\na=1\r\n", ReadFile("p.ini"));
}

class ProfileFilesMemoryTest : public MemoryTest {
 protected:
  ProfileFiles files_{sys()};
};

TEST_F(ProfileFilesMemoryTest, ServesRepeatedReadsFromTheCache) {
  sys().PutFile("C:\\p.ini", "[S]\r\na=1\r\n");
  EXPECT_EQ("1", files_.GetString("C:\\p.ini", "S", "a", "", 10));
  // From here on the file cannot be opened for reading, so the following answers can come from the
  // cache alone. The read below spells the path in another case and must find the same entry.
  sys().FailOn(FaultOp::kOpenRead, "C:\\p.ini", kSharingViolation);
  EXPECT_EQ("1", files_.GetString("c:\\P.INI", "S", "a", "", 10));
  // The write builds on the cached content, so it works although the file cannot be read at this
  // moment.
  EXPECT_TRUE(files_.WriteString("C:\\p.ini", "S", "b", "2"));
  EXPECT_EQ("2", files_.GetString("C:\\p.ini", "S", "b", "", 10));
  files_.Flush();
  // With the cache gone the engine has to open the file, which fails, so even the key just written
  // reads as its default.
  EXPECT_EQ("", files_.GetString("C:\\p.ini", "S", "b", "", 10));
}

TEST_F(ProfileFilesMemoryTest, NeverOverwritesAFileItCannotRead) {
  sys().PutFile("C:\\p.ini", "[S]\r\na=1\r\n");
  sys().FailOn(FaultOp::kOpenRead, "C:\\p.ini", kSharingViolation);
  // Unlike in the test above, nothing is cached yet, so the engine does not know what the file
  // holds. Writing anyway would leave a file with "b=2" alone and lose "a=1".
  EXPECT_FALSE(files_.WriteString("C:\\p.ini", "S", "b", "2"));
  EXPECT_EQ("default", files_.GetString("C:\\p.ini", "S", "a", "default", 10));
  EXPECT_EQ("[S]\r\na=1\r\n", sys().FileBytes("C:\\p.ini"));
}

TEST_F(ProfileFilesMemoryTest, AFailedWriteLeavesTheOldFileWhole) {
  sys().PutFile("C:\\data\\p.ini", "[S]\r\na=1\r\n");
  sys().SetDiskFullAfter(5);
  EXPECT_FALSE(files_.WriteString("C:\\data\\p.ini", "S", "a", "a longer value"));
  EXPECT_EQ("[S]\r\na=1\r\n", sys().FileBytes("C:\\data\\p.ini"));
  std::vector<DirEntry> entries;
  sys().ListFolder("C:\\data", &entries);
  // A save that breaks off must not leave a partly written file of another name in the folder.
  for (const DirEntry& entry : entries) {
    EXPECT_TRUE(entry.name == "." || entry.name == ".." || entry.name == "p.ini") << entry.name;
  }
  // The longer value was never saved, so it must not be served from the cache.
  EXPECT_EQ("1", files_.GetString("C:\\data\\p.ini", "S", "a", "", 10));
}

TEST_F(ProfileFilesMemoryTest, ABareFileNameIsInTheWindowsFolder) {
  sys().PutFile("C:\\WINDOWS\\system.ini", "[boot]\r\nSCRNSAVE.EXE=x.scr\r\n");
  EXPECT_EQ("x.scr", files_.GetString("system.ini", "boot", "scrnsave.exe", "", 260));
}

// --- The accessor.

class ProfileAccessorTest : public ProfileFilesTest {
 protected:
  // Made on first use with p.ini and section S selected. It shares the engine that files()
  // returns, so a test can write through one and read through the other.
  ProfileAccessor& profile() {
    if (!profile_) {
      profile_ = std::make_unique<ProfileAccessor>(files());
      profile_->SelectProfile(Path(), "S");
    }
    return *profile_;
  }

 private:
  std::unique_ptr<ProfileAccessor> profile_;
};

TEST_F(ProfileAccessorTest, AnEmptyArgumentKeepsThatPartOfTheSelection) {
  profile().SelectProfile("", "T");
  EXPECT_EQ(Path(), profile().CurrentProfileFile());
  EXPECT_EQ("T", profile().CurrentProfileSection());
  profile().SelectProfile("other.ini", "");
  // The name is kept as it was given; no folder is put in front of it.
  EXPECT_EQ("other.ini", profile().CurrentProfileFile());
  EXPECT_EQ("T", profile().CurrentProfileSection());
}

TEST_F(ProfileAccessorTest, SeesEngineWritesAtOnceAndOtherWritersOnceSelected) {
  PutFile("p.ini", "[S]\r\na=1\r\n");
  EXPECT_EQ(1, profile().ReadInt("a", 0));
  files().WriteString(Path(), "S", "a", "2");  // another user of the engine
  EXPECT_EQ(2, profile().ReadInt("a", 0));
  profile().WriteInt("a", 3);
  EXPECT_EQ(3, profile().ReadInt("a", 0));

  if (memory() != nullptr) memory()->SetNow(LocalTime{2004, 3, 5, 14, 3, 10, 0});
  PutFile("p.ini", "[S]\r\na=4\r\n");  // another program
  // The accessor is promised to see another program's change once a profile is selected again,
  // even if it is the same one. The engine write above needed no such step.
  profile().SelectProfile(Path(), "S");
  EXPECT_EQ(4, profile().ReadInt("a", 0));
}

TEST_F(ProfileAccessorTest, ReadsFlagsAndNumbers) {
  struct Case {
    const char* value;  // null: the key is missing
    int flag;           // default 1
    int number;         // default 7
    int inRange;        // default 3, range 0 to 8
  };
  // ReadInt keeps the low 16 bits as a signed number: 70000 - 65536 = 4464, 65535 gives -1 and
  // -32769 gives 32767. ReadIntInRange limits the full number instead, so 70000 gives 8 and -32769
  // gives 0. For "abc" ReadInt returns its default, while the other two take the value as 0.
  const Case cases[] = {
      {nullptr, 1, 7, 3}, {"0", 0, 0, 0},          {"5", 1, 5, 5},      {"70000", 1, 4464, 8},
      {"-20", 1, -20, 0}, {"abc", 0, 7, 0},        {"", 1, 7, 3},       {"12x", 1, 12, 8},
      {"\"3\"", 1, 3, 3}, {"-32769", 1, 32767, 0}, {"65535", 1, -1, 8},
  };
  for (const Case& c : cases) {
    PutFile("p.ini", c.value ? "[S]\r\nk=" + std::string(c.value) + "\r\n" : "[S]\r\n");
    files().Flush();
    const char* name = c.value ? c.value : "(missing)";
    EXPECT_EQ(c.flag, profile().ReadFlag("K", 1)) << name;
    EXPECT_EQ(c.number, profile().ReadInt("k", 7)) << name;
    EXPECT_EQ(c.inRange, profile().ReadIntInRange("k", 3, 0, 8)) << name;
  }
}

TEST_F(ProfileAccessorTest, ReadsTextsWithinTheirLimit) {
  PutFile("p.ini", "[S]\r\nlong=abcdef\r\nnone={none}\r\nempty=\r\n");
  // The limit counts characters without a closing NUL, so 3 gives "abc" here, where GetString with
  // 3 gives "ab".
  EXPECT_EQ("abc", profile().ReadText("long", "", 3));
  // The default has 8 characters, which raises the limit of 3 far enough for all six letters, even
  // though the default itself is not used.
  EXPECT_EQ("abcdef", profile().ReadText("long", "12345678", 3));  // the default widens the limit
  // "{none}" is how an empty text is stored. It reads as empty, not as the default, and so does a
  // key with nothing after its "=".
  EXPECT_EQ("", profile().ReadText("none", "default", 128));
  EXPECT_EQ("", profile().ReadText("empty", "default", 128));
  EXPECT_EQ("default.lng", profile().ReadText("missing", "default.lng", 128));
}

TEST_F(ProfileAccessorTest, WritesTextsFlagsAndNumbers) {
  profile().WriteText("Input", "");
  profile().WriteText("Output", "C:\\out");
  profile().WriteFlag("On", true);
  profile().WriteFlag("Off", false);
  profile().WriteInt("Number", -5);
  EXPECT_EQ("[S]\r\nInput={none}\r\nOutput=C:\\out\r\nOn=1\r\nOff=0\r\nNumber=-5\r\n",
            ReadFile("p.ini"));
  // The empty text was stored as "{none}", so it comes back as empty and not as the default "x".
  EXPECT_EQ("", profile().ReadText("Input", "x", 10));
}

TEST_F(ProfileAccessorTest, ReadsAndWritesSectionLines) {
  PutFile("p.ini", "[S]\r\n0=C:\\a\r\n1=C:\\Data=1\\p.slt\r\nnoeq\r\n2=\r\n[Empty]\r\n");
  bool present = false;
  // The names before the first "=" are dropped and later ones stay in the text, as in
  // "C:\Data=1\p.slt". A line without "=" is skipped, while "2=" yields an empty string.
  EXPECT_EQ((Lines{"C:\\a", "C:\\Data=1\\p.slt", ""}), profile().ReadSectionLines(&present));
  EXPECT_TRUE(present);
  for (const char* section : {"Empty", "Missing"}) {
    profile().SelectProfile("", section);
    // Set to true first, so that the check below proves the call itself cleared it. A section with
    // a header but no lines is reported as not present, just like a missing one.
    present = true;
    EXPECT_EQ(Lines{}, profile().ReadSectionLines(&present)) << section;
    EXPECT_FALSE(present) << section;
  }

  profile().SelectProfile("", "S");
  // The lines are numbered from 0 in list order and replace what the section held, including
  // "noeq" and the third entry.
  profile().WriteSectionLines({"C:\\x", "C:\\y=2=3"});
  EXPECT_EQ("[S]\r\n0=C:\\x\r\n1=C:\\y=2=3\r\n[Empty]\r\n", ReadFile("p.ini"));
  EXPECT_EQ((Lines{"C:\\x", "C:\\y=2=3"}), profile().ReadSectionLines(&present));
  profile().WriteSectionLines({});
  EXPECT_EQ("[S]\r\n[Empty]\r\n", ReadFile("p.ini"));
}

TEST_F(ProfileAccessorTest, SectionLinesLeaveOutALineTheBufferCuts) {
  // About 43000 characters: more than the section buffer holds.
  const std::string folder = "C:\\Profiles\\" + std::string(200, 'p');
  std::string text = "[S]\r\n";
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + "=" + folder + "\r\n";
  PutFile("p.ini", text);
  bool present = false;
  const Lines folders = profile().ReadSectionLines(&present);
  EXPECT_TRUE(present);
  // The two bounds show that the list was cut without tying the test to the exact size of the
  // buffer.
  EXPECT_GT(folders.size(), 100u);
  EXPECT_LT(folders.size(), 200u);
  // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
  // read.
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folder, folders.back());  // the line the buffer cut is left out, not read short
}

TEST_F(ProfileAccessorTest, ReadsSectionNamesInFileOrder) {
  // A and C hold no keys and must be listed all the same.
  PutFile("p.ini", "[A]\r\n[B]\r\nx=1\r\n[C]\r\n");
  EXPECT_EQ((Lines{"A", "B", "C"}), profile().ReadSectionNames());
}

}  // namespace
}  // namespace nimbra

namespace nimbra {
namespace {

class ProfileBatchTest : public test::SystemTest {};

TEST_F(ProfileBatchTest, WritesReachTheDiskOnceAtTheEndAndReadsSeeThemMeanwhile) {
  ProfileFiles files(sys());
  const std::string file = root() + "batch.ini";
  {
    // The batch lasts until the end of this block; its destructor is what brings the two writes to
    // the disk.
    ProfileWriteBatch batch(files);
    EXPECT_TRUE(files.WriteString(file, "S", "a", "1"));
    EXPECT_TRUE(files.WriteString(file, "S", "b", "2"));
    EXPECT_EQ("1", files.GetString(file, "S", "a", "", 16));
    files.Flush();  // a flush inside the batch keeps what is not written yet
    EXPECT_EQ("2", files.GetString(file, "S", "b", "", 16));
    uint32_t attributes = 0;
    EXPECT_NE(kOk, sys().GetAttributes(file, &attributes));  // nothing on disk yet
  }
  EXPECT_EQ("[S]\r\na=1\r\nb=2\r\n", ReadFile("batch.ini"));
  // A second engine with a cache of its own, so the value it returns must have come from the file.
  ProfileFiles fresh(sys());
  EXPECT_EQ("2", fresh.GetString(file, "S", "b", "", 16));
}

}  // namespace
}  // namespace nimbra
