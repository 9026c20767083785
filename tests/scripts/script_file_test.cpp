// The script file format: line ends, the split into command word and argument, the header and the
// text of a new script.
#include "scripts/script_file.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "tests/backend.h"

namespace nimbra {
namespace {

using Lines = std::vector<std::string>;

// SplitScriptLines takes CR LF, a lone CR and a lone LF as line ends, even mixed in one file. In
// "a\r\n\rb\n\r\nc" the single CR after the first pair ends an empty line, and so does the pair
// after "b\n", which gives "a", "", "b", "", "c". A line end at the very end of the text starts no
// further line, and an empty text has no lines.
TEST(ScriptLinesTest, EveryKindOfLineEndSplits) {
  // The NUL row builds its text with a length, since "a\0b\r\nc" has six characters and would
  // otherwise end after the first.
  const struct {
    const char* what;
    std::string text;
    Lines lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"mixed, blank lines kept", "a\r\n\rb\n\r\nc", {"a", "", "b", "", "c"}},
      {"no final line end", "log x", {"log x"}},
      {"empty text", "", {}},
      {"NUL stays inside its line", std::string("a\0b\r\nc", 6), {std::string("a\0b", 3), "c"}},
      {"a very long line", std::string(200000, 'x') + "\r\ny", {std::string(200000, 'x'), "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.lines, SplitScriptLines(c.text)) << c.what;
}

// The line is trimmed of spaces, then split at its first space, which is dropped. "log   three
// spaces" therefore keeps two of its three spaces in the argument. Lower-casing happens only when
// an argument follows, so "FILE" alone keeps its capitals.
TEST(ScriptLinesTest, WordsAndArguments) {
  const struct {
    const char* line;
    bool comment;
    const char* word;
    const char* argument;
  } cases[] = {
      {"file C:\\x\\*.tmp", false, "file", "C:\\x\\*.tmp"},
      {"  FILE C:\\x  ", false, "file", "C:\\x"},  // spaces trimmed, word lowered
      {"FILE", false, "FILE", ""},                 // alone: taken as written
      {"log", false, "log", ""},
      {"log   three spaces", false, "log", "  three spaces"},  // later spaces kept
      {"\tlog x", false, "\tlog", "x"},                        // tabs are not trimmed
      {"log\tx", false, "log\tx", ""},                         // nor do they separate
      {"// file C:\\x", true, "", ""},
      {"   //x", true, "", ""},
      {"/ file", false, "/", "file"},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    const ScriptLine parsed = ParseScriptLine(c.line);
    EXPECT_EQ(c.comment, parsed.comment) << c.line;
    EXPECT_EQ(c.word, parsed.word) << c.line;
    EXPECT_EQ(c.argument, parsed.argument) << c.line;
  }
}

class ScriptHeaderTest : public test::MemoryTest {
 protected:
  // Built anew for each test on the in-memory system, so files and settings of one test do not
  // reach the next.
  Program program_{sys()};
};

TEST_F(ScriptHeaderTest, FieldsAnywhereCommentsSkippedMissingOnesUnknown) {
  sys().PutFile("C:\\s\\a.txt",
                "// author Not me\r\nlog x\r\nVERSION 2.1\r\nauthor First\r\nauthor Second\r\n");
  // The last author wins as long as the version or description is still to be found. "VERSION 2.1"
  // counts because a word with an argument is lowered, and the commented author is passed over.
  ScriptHeader header = ReadScriptHeader(program_, "C:\\s\\a.txt");
  EXPECT_EQ("Second", header.author);
  EXPECT_EQ("2.1", header.version);
  EXPECT_EQ("[unknown]", header.description);

  // Reading stops once all three were seen: a later line changes nothing.
  sys().PutFile("C:\\s\\b.txt", "author A\rversion V\rdescription Cleans  up\rauthor Late\r");
  header = ReadScriptHeader(program_, "C:\\s\\b.txt");
  EXPECT_EQ("A", header.author);
  EXPECT_EQ("Cleans  up", header.description);

  // A file that cannot be read gives the same placeholders as one without the fields, not the
  // values of the header read before.
  header = ReadScriptHeader(program_, "C:\\s\\missing.txt");
  EXPECT_EQ("[unknown]", header.author);
  EXPECT_EQ("[unknown]", header.version);
}

TEST_F(ScriptHeaderTest, NewScriptText) {
  sys().SetUserName("Ann");
  // Single digits in the date and time check the zero padding, and day 7 of month 3 shows that the
  // day comes first: "07.03.2004 09:05:01". The "%name" in the text stays unreplaced, to be filled
  // in when the script runs.
  sys().SetNow(LocalTime{2004, 3, 7, 9, 5, 1, 0});
  program_.values.VersionText = "1.00.425";
  EXPECT_EQ(
      "author Ann\r\nversion 1.00.425\r\ndescription Created [07.03.2004 09:05:01] by Ann\r\n\r\n"
      "log Script \"%name\" started...\r\n\r\n// put commands here\r\n",
      NewScriptText(program_));
}

}  // namespace
}  // namespace nimbra
