// Path and command-line texts: pure text operations with "\" as the separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

// "/" made "\", a "\" appended when missing, runs of "\" collapsed.
std::string WithTrailingSlash(std::string_view path);
// "/" made "\", runs of "\" collapsed, then one trailing "\" removed.
std::string WithoutTrailingSlash(std::string_view path);
// The text before the last "\"; empty when there is none.
std::string ParentFolder(std::string_view path);
// The text after the last "\" (the whole path when there is none).
std::string FileNameOf(std::string_view path);
// FileNameOf without its last "." and what follows.
std::string BaseNameOf(std::string_view path);
// The text after the last "." when it follows the last "\"; else empty.
std::string ExtensionOf(std::string_view path);
// "C:\..." or "\\server\share\...": a place that does not depend on the current folder.
bool IsAbsolutePath(std::string_view path);
// The path in its ordinary form: "\\?\C:\x" and "\\.\C:\x" give "C:\x", "\\?\UNC\server\share"
// gives
// "\\server\share"; any other path is returned as it is.
std::string WithoutDevicePrefix(std::string_view path);
// The characters of a UTF-8 text (a name's limits count characters, not bytes).
size_t CharacterCount(std::string_view text);
// 1 to 260 characters, none of \ / : * ? " < > |.
bool IsValidFileName(std::string_view name);
// "." components dropped, ".." removing the component before it; no trailing "\"; the root
// ("\\server\share", "\", "X:") kept; empty when a ".." would climb above the first component
// or the root.
std::string ResolveDotSegments(std::string_view path);
// The program of a command line: its first token (blanks inside double quotes do not separate),
// quotes removed.
std::string CommandProgram(std::string_view commandLine);
// What follows the first token, quotes removed.
std::string CommandArguments(std::string_view commandLine);
// Splits at each separator outside double quotes; quotes stay; consecutive separators give empty
// parts; an empty text gives no part.
std::vector<std::string> SplitCommandLine(std::string_view commandLine, char separator);
std::string PadLeft(std::string_view text, char padChar, size_t width);
std::string CutAtNul(std::string_view text);

// The smallest integer not below a / b, for positive a and b.
long long CeilDiv(long long a, long long b);
// The last index of a list, -1 when it is empty.
template <typename List>
long long UpperBound(const List& list) {
  return static_cast<long long>(list.size()) - 1;
}

}  // namespace nimbra
