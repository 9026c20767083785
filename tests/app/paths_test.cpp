// Path and command-line texts.
#include "app/paths.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

// Checks the path and command-line text functions against exact expected strings. Functions that
// turn one text into another share a signature, so a table row names the function, its input and
// its result, and one loop runs them. Functions with other signatures are called directly. The
// tests create no files and share no state, so their order does not matter.
struct PathCase {
  std::string (*operation)(std::string_view);
  // Both texts end at their first NUL when converted, so a row cannot hold an input with an
  // embedded NUL.
  const char* input;
  const char* expected;
};

TEST(PathTexts, TransformsAsDocumented) {
  const PathCase cases[] = {
      {WithTrailingSlash, "C:/Temp//x", "C:\\Temp\\x\\"},
      {WithTrailingSlash, "C:\\", "C:\\"},
      {WithTrailingSlash, "", "\\"},
      {WithTrailingSlash, "C:\\\\\\a", "C:\\a\\"},
      {WithoutTrailingSlash, "C:\\Temp\\", "C:\\Temp"},
      {WithoutTrailingSlash, "C:\\", "C:"},
      {WithoutTrailingSlash, "C://Temp//", "C:\\Temp"},
      // A share path keeps the two backslashes that open it.
      {WithTrailingSlash, "\\\\server\\share", "\\\\server\\share\\"},
      {WithoutTrailingSlash, "//server//share/", "\\\\server\\share"},
      {ParentFolder, "C:\\a\\b.txt", "C:\\a"},
      {ParentFolder, "b.txt", ""},
      {ParentFolder, "", ""},
      {FileNameOf, "C:\\a\\b.txt", "b.txt"},
      {FileNameOf, "b.txt", "b.txt"},
      {BaseNameOf, "C:\\a.b\\file.tar.gz", "file.tar"},
      {BaseNameOf, "C:\\a.b\\file", "file"},
      {ExtensionOf, "C:\\a.b\\file", ""},
      {ExtensionOf, "file.txt", "txt"},
      {ResolveDotSegments, "C:\\Opera\\profile\\..\\Mail", "C:\\Opera\\Mail"},
      {ResolveDotSegments, "C:\\a\\.\\b\\", "C:\\a\\b"},
      {ResolveDotSegments, "..\\Mail", ""},
      {ResolveDotSegments, "C:\\..\\Mail", ""},
      // Rooted and share paths keep the separators that open them.
      {ResolveDotSegments, "\\Windows\\.\\x", "\\Windows\\x"},
      {ResolveDotSegments, "\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
      {ResolveDotSegments, "\\\\srv\\share\\..\\b", ""},
      {ResolveDotSegments, "\\..\\x", ""},
      {CommandProgram, "  \"C:\\Program Files\\x.exe\" /a", "C:\\Program Files\\x.exe"},
      {CommandProgram, "x.exe /a", "x.exe"},
      {CommandArguments, "x.exe /a \"two words\"", "/a two words"},
      {CommandArguments, "\"C:\\Program Files\\x.exe\" /a", "/a"},
      {CommandArguments, "x.exe", ""},
      {CutAtNul, "", ""},
      // The device namespace names the places of ordinary paths.
      {WithoutDevicePrefix, "\\\\.\\C:\\", "C:\\"},
      {WithoutDevicePrefix, "\\\\?\\C:\\Users\\u", "C:\\Users\\u"},
      {WithoutDevicePrefix, "//?/c:/x", "c:/x"},
      {WithoutDevicePrefix, "\\\\?\\unc\\srv\\share\\x", "\\\\srv\\share\\x"},
      {WithoutDevicePrefix, "\\\\server\\share", "\\\\server\\share"},
      {WithoutDevicePrefix, "\\\\?", "\\\\?"},
  };
  for (const PathCase& c : cases) {
    // The comparison is by content, since the result is a std::string. The message gives only the
    // input, which rows of different functions may share, such as "C:\\".
    EXPECT_EQ(c.expected, c.operation(c.input)) << c.input;
  }
  // The explicit length 5 keeps the NUL and "cd" in the input; built from the literal alone, the
  // string would already be "ab" and prove nothing.
  EXPECT_EQ("ab", CutAtNul(std::string("ab\0cd", 5)));
}

TEST(PathTexts, ValidFileNames) {
  EXPECT_FALSE(IsValidFileName(""));
  EXPECT_FALSE(IsValidFileName("a:b"));
  // Going through std::string leaves out the literal's closing NUL, so just the nine listed
  // characters are tried.
  for (const char c : std::string("\\/:*?\"<>|")) {
    EXPECT_FALSE(IsValidFileName(std::string("a") + c)) << c;
  }
  // The limit is inclusive: 260 characters pass and 261 do not.
  EXPECT_TRUE(IsValidFileName(std::string(260, 'a')));
  EXPECT_FALSE(IsValidFileName(std::string(261, 'a')));
  // Characters, not bytes, count.
  std::string accented;
  // Each step adds one character of two UTF-8 bytes, giving 260 characters in 520 bytes.
  for (int i = 0; i < 260; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(IsValidFileName(accented));
}

TEST(PathTexts, SplitCommandLineKeepsQuotesAndEmptyParts) {
  using List = std::vector<std::string>;
  EXPECT_EQ(List{}, SplitCommandLine("", ' '));
  // Two blanks in a row enclose an empty part, which is kept. The extra parentheses stop the macro
  // from splitting the list at its commas.
  EXPECT_EQ((List{"/min", "", "/wash"}), SplitCommandLine("/min  /wash", ' '));
  EXPECT_EQ((List{"\"a b\"", "c"}), SplitCommandLine("\"a b\" c", ' '));
  // One separator yields two empty parts, whereas an empty line yields no parts at all.
  EXPECT_EQ((List{"", ""}), SplitCommandLine(" ", ' '));
}

TEST(PathTexts, NumericHelpers) {
  EXPECT_EQ("0f", PadLeft("f", '0', 2));
  // The width is a minimum: longer text comes back uncut.
  EXPECT_EQ("abc", PadLeft("abc", '0', 2));
  EXPECT_EQ(3, CeilDiv(7, 3));
  EXPECT_EQ(2, CeilDiv(6, 3));
  // The result is the last valid index, so an empty vector gives -1 and three elements give 2.
  EXPECT_EQ(-1, UpperBound(std::vector<int>{}));
  EXPECT_EQ(2, UpperBound(std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace nimbra
