// The wash-script file: paths, lines, header and the text of a new script.
#include "scripts/script_file.h"

#include <cstdio>

#include "app/file_io.h"
#include "app/program.h"
#include "app/text.h"

namespace nimbra {
namespace {

constexpr const char* kCrLf = "\r\n";

// Only the space character counts, so a tab at either end stays. Text that is empty or all spaces
// returns early, which makes the second search certain to find something.
std::string_view TrimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string ScriptFilePath(const Program& program, const std::string& name) {
  return program.values.ScriptsFolder + name + ".txt";
}

// Each pass takes the text up to the next line end and skips one character, or two for CR LF.
// "a\r\n\nb" gives "a", "" and "b". After a last line without a line end, start lies one past the
// size, which ends the loop.
std::vector<std::string> SplitScriptLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

// "  Wait  5 " is trimmed to "Wait  5" and gives the word "wait" and the argument " 5". A lone
// "Wait" keeps its capital, so code that compares words must allow for that. A comment line leaves
// both fields empty.
ScriptLine ParseScriptLine(std::string_view line) {
  ScriptLine parsed;
  const std::string_view trimmed = TrimSpaces(line);
  if (trimmed.substr(0, 2) == "//") {
    parsed.comment = true;
    return parsed;
  }
  const size_t space = trimmed.find(' ');
  if (space == std::string_view::npos) {
    parsed.word = std::string(trimmed);
    return parsed;
  }
  parsed.word = LowerCase(trimmed.substr(0, space));
  parsed.argument = std::string(trimmed.substr(space + 1));
  return parsed;
}

ScriptLineFault FindScriptLineFault(const ScriptLine& line) {
  if (line.comment || line.word.empty()) return ScriptLineFault::kNone;
  // A word alone on its line is kept as written; the runner takes only the lower-case one.
  const std::string word = LowerCase(line.word);
  for (const char* deleting : {"file", "folder", "regval", "regkey"}) {
    if (word != deleting) continue;
    return line.argument.find_first_not_of(' ') == std::string::npos ? ScriptLineFault::kNoArgument
                                                                     : ScriptLineFault::kNone;
  }
  for (const char* known : {"alert", "log", "author", "version", "description"}) {
    if (word == known) return ScriptLineFault::kNone;
  }
  return ScriptLineFault::kUnknownCommand;
}

std::string ScriptLineFaultText(const Program& program, const ScriptLine& line, int position) {
  const StringTable& strings = program.strings;
  switch (FindScriptLineFault(line)) {
    case ScriptLineFault::kUnknownCommand:
      return FillInserts(strings.Text("Script_UnknownCommand"),
                         {std::to_string(position), line.word});
    case ScriptLineFault::kNoArgument:
      // The help text of the command says what the argument is.
      return FillInserts(strings.Text("Script_NoArgument"),
                         {std::to_string(position), line.word,
                          strings.Text("Script_" + LowerCase(line.word))});
    case ScriptLineFault::kNone:
      break;
  }
  return {};
}

std::vector<std::string> CheckScriptText(const Program& program, std::string_view text) {
  std::vector<std::string> faults;
  const std::vector<std::string> lines = SplitScriptLines(text);
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string fault =
        ScriptLineFaultText(program, ParseScriptLine(lines[index]), static_cast<int>(index + 1));
    if (!fault.empty()) faults.push_back(fault);
  }
  return faults;
}

int ReadScriptText(Program& program, const std::string& path, std::string* text) {
  std::string bytes;
  const int result = ReadWholeFile(program.system, path, &bytes, kMaxScriptFileBytes);
  *text = result == kOk ? program.system.FromAnsi(bytes) : std::string();
  return result;
}

// Every field starts as the "Unknown" text and is replaced when its line turns up. Until all three
// have been seen, a repeated line overwrites the earlier one: two "author" lines before the first
// "version" leave the second author.
ScriptHeader ReadScriptHeader(Program& program, const std::string& file) {
  const std::string unknown = program.strings.Text("Unknown");
  ScriptHeader header{unknown, unknown, unknown};
  std::string text;
  if (ReadScriptText(program, file, &text) != kOk) return header;
  bool seenAuthor = false;
  bool seenVersion = false;
  bool seenDescription = false;
  for (const std::string& line : SplitScriptLines(text)) {
    // Stops the search early, so later lines with the same words no longer change the header.
    if (seenAuthor && seenVersion && seenDescription) break;
    const ScriptLine parsed = ParseScriptLine(line);
    if (parsed.comment) continue;
    if (parsed.word == "author") {
      header.author = parsed.argument;
      seenAuthor = true;
    } else if (parsed.word == "version") {
      header.version = parsed.argument;
      seenVersion = true;
    } else if (parsed.word == "description") {
      header.description = parsed.argument;
      seenDescription = true;
    }
  }
  return header;
}

std::string NewScriptText(Program& program) {
  const std::string user = program.system.UserName();
  // The clock is read once, so that all parts of the stamp belong to the same moment.
  const LocalTime now = program.system.Now();
  const std::string stamp = TwoDigits(now.day) + "." + TwoDigits(now.month) + "." +
                            std::to_string(now.year) + " " + TwoDigits(now.hour) + ":" +
                            TwoDigits(now.minute) + ":" + TwoDigits(now.second);
  const std::string lines[] = {
      "author " + user,
      "version " + program.values.VersionText,
      "description Created [" + stamp + "] by " + user,
      "",
      "log Script \"%name\" started...",
      "",
      "// put commands here",
  };
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

}  // namespace nimbra
