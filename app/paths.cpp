// Path and command-line texts.
#include "app/paths.h"

#include <algorithm>

#include "app/text.h"

namespace nimbra {
namespace {

// Works on paths and command lines as plain text, without asking the file system. The two
// trailing-slash functions pass through Normalised, which turns "//server//x" into "\\server\x";
// the functions that take a path apart look for "\" alone, so they expect that form already.
// CommandProgram and CommandArguments trim the line and cut it at the same FirstTokenEnd, so
// together they cover the whole line.
std::string Normalised(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const char d = c == '/' ? '\\' : c;
    // Repeated separators are one, but the two that open a share path ("\\server") stay.
    if (d == '\\' && !out.empty() && out.back() == '\\' && out != "\\") continue;
    out.push_back(d);
  }
  return out;
}

// The end of the first token of a trimmed command line.
size_t FirstTokenEnd(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
      // A token that starts with a quote ends at its closing quote.
      if (!quoted && line[0] == '"') return i + 1;
    } else if (line[i] == ' ' && !quoted) {
      // Quotes inside a token that does not start with one merely shield blanks: C:\"a b"\x y ends
      // at the blank before y.
      return i;
    }
  }
  return line.size();
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '"') out.push_back(c);
  }
  return out;
}

}  // namespace

size_t CharacterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the bytes counted are those that
    // start one: 0xC3 0xA9 counts as 1.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string WithTrailingSlash(std::string_view path) {
  std::string out = Normalised(path);
  if (out.empty() || out.back() != '\\') out.push_back('\\');
  return out;
}

std::string WithoutTrailingSlash(std::string_view path) {
  std::string out = Normalised(path);
  // A drive root loses its separator too: "C:\" becomes "C:", and "\" becomes empty.
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string ParentFolder(std::string_view path) {
  const size_t at = path.rfind('\\');
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string FileNameOf(std::string_view path) {
  const size_t at = path.rfind('\\');
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string BaseNameOf(std::string_view path) {
  std::string name = FileNameOf(path);
  const size_t dot = name.rfind('.');
  // The last dot counts even at the start of the name: "a.tar.gz" gives "a.tar", ".config" gives
  // an empty text.
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string ExtensionOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('\\');
  if (dot == std::string_view::npos) return std::string();
  // A dot in a folder name is no extension, as in "C:\v1.2\readme".
  if (slash != std::string_view::npos && dot < slash) return std::string();
  return std::string(path.substr(dot + 1));
}

bool IsValidFileName(std::string_view name) {
  const size_t length = CharacterCount(name);
  if (length < 1 || length > 260) return false;
  return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

std::string WithoutDevicePrefix(std::string_view path) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() < 4 || !separator(path[0]) || !separator(path[1]) ||
      (path[2] != '?' && path[2] != '.') || !separator(path[3])) {
    return std::string(path);
  }
  std::string rest(path.substr(4));
  if (rest.size() >= 4 && EqualsNoCase(rest.substr(0, 3), "UNC") && separator(rest[3])) {
    return "\\\\" + rest.substr(4);
  }
  return rest;
}

bool IsAbsolutePath(std::string_view path) {
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  return path.rfind("\\\\", 0) == 0;
}

std::string ResolveDotSegments(std::string_view path) {
  // The root stays as written, since without it the result would count from the current folder:
  // "\\server\share" of a share path, "\" of a rooted one, "X:" of a drive path.
  std::string root;
  std::string_view rest = path;
  if (rest.rfind("\\\\", 0) == 0) {
    size_t end = rest.find('\\', 2);
    // The second search finds the end of the share name: "\\server\share\a\..\b" keeps
    // "\\server\share" as root and resolves "\a\..\b", giving "\\server\share\b".
    if (end != std::string_view::npos) end = rest.find('\\', end + 1);
    if (end == std::string_view::npos) end = rest.size();
    root = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
  } else if (rest.rfind('\\', 0) == 0) {
    root = "\\";
  } else if (rest.size() >= 2 && rest[1] == ':' && (rest.size() == 2 || rest[2] == '\\')) {
    root = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  std::vector<std::string> kept;
  for (const std::string& part : SplitText(rest, '\\')) {
    if (part == "." || part.empty()) continue;
    if (part == "..") {
      // Never above the first component, the root of a drive or the share.
      if (kept.empty()) return std::string();
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string out = root;
  for (size_t i = 0; i < kept.size(); ++i) {
    // The root "\" already ends in a separator, while "C:" needs one before the first component;
    // with no root the result starts with the component itself.
    if (i > 0 || (!out.empty() && out.back() != '\\')) out.push_back('\\');
    out += kept[i];
  }
  return out;
}

std::string CommandProgram(std::string_view commandLine) {
  const std::string line = Trim(commandLine);
  return WithoutQuotes(std::string_view(line).substr(0, FirstTokenEnd(line)));
}

std::string CommandArguments(std::string_view commandLine) {
  const std::string line = Trim(commandLine);
  // The inner cut leaves the blank that ended the first token, so the result is trimmed again.
  return Trim(WithoutQuotes(std::string_view(line).substr(FirstTokenEnd(line))));
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine, char separator) {
  std::vector<std::string> parts;
  if (commandLine.empty()) return parts;
  std::string current;
  bool quoted = false;
  for (const char c : commandLine) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  // The text after the last separator is a part even when empty: "a,b," split at "," gives "a",
  // "b" and "".
  parts.push_back(current);
  return parts;
}

std::string PadLeft(std::string_view text, char padChar, size_t width) {
  const size_t length = CharacterCount(text);
  std::string out;
  // Comparing first keeps the unsigned subtraction from wrapping; a text longer than the width
  // comes back uncut.
  if (length < width) out.assign(width - length, padChar);
  out += text;
  return out;
}

std::string CutAtNul(std::string_view text) {
  const size_t at = text.find('\0');
  return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

// With b = 3, 7 gives 9 / 3 = 3 and 6 gives 8 / 3 = 2.
long long CeilDiv(long long a, long long b) { return (a + b - 1) / b; }

}  // namespace nimbra
