// The name patterns of the registry commands.
#include "scripts/registry_pattern.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

// Checks RegistryPattern with a table of well-formed patterns, which must fit the whole name
// without regard to case, and a list of malformed ones, which must report themselves invalid and
// match nothing.
TEST(RegistryPatternTest, Matching) {
  // The last row pairs many stars with a name lacking the final "b"; a matcher that tried every
  // way to divide the name would hardly finish.
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"mru*", "MRUList", true},
      {"mru*", "mru", true},
      {"mru*", "LastMRU", false},
      {"*", "", true},
      {"*", "anything", true},
      {"", "", true},
      {"", "a", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"file#", "File1", true},
      {"file#", "FileA", false},
      {"url##", "url07", true},
      {"[abc]x", "Bx", true},  // lists are compared lower-cased too
      {"[abc]x", "dx", false},
      {"[!abc]x", "dx", true},
      {"[!abc]x", "ax", false},
      {"[a-c]", "b", true},
      {"[a-c]", "d", false},
      {"[0-9a]", "a", true},
      {"[-a]", "-", true},  // a "-" first or last is itself
      {"[a-]", "-", true},
      {"a]", "a]", true},  // "]" outside a list is itself
      {"[[]", "[", true},  // "[" inside a list is itself
      {"*.tmp", "x.TMP", true},
      {"*a*b", "xaxb", true},
      {"*a*b", "xbxa", false},
      {"**x", "x", true},
      {"ä*", "Äpfel", true},
      {"*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const auto& c : cases) {
    const RegistryPattern pattern(c.pattern);
    // Checked for the rows that expect no match as well, so that a false answer cannot come from a
    // rejected pattern.
    EXPECT_TRUE(pattern.Valid()) << c.pattern;
    EXPECT_EQ(c.matches, pattern.Matches(c.name)) << c.pattern << " on " << c.name;
  }
}

TEST(RegistryPatternTest, MalformedPatternsMatchNothing) {
  for (const char* text : {"[abc", "x[", "[!", "[]", "[!]", "[z-a]", "mru[a-"}) {
    const RegistryPattern pattern(text);
    EXPECT_FALSE(pattern.Valid()) << text;
    EXPECT_FALSE(pattern.Matches("")) << text;
    // A malformed pattern is not compared as plain text either: "[abc" does not match the name
    // "[abc".
    EXPECT_FALSE(pattern.Matches("[abc")) << text;
  }
}

}  // namespace
}  // namespace nimbra
