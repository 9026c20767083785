// The wash-script file: where scripts live, how their lines are split into command words and
// arguments, the header the Scripts page shows, and the text of a new script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

class Program;

// `ScriptsFolder` + name + ".txt".
std::string ScriptFilePath(const Program& program, const std::string& name);

// The lines of a script text: CR LF, a lone CR and a lone LF each end a line; a last line without
// a line end counts too, an empty text has no line.
std::vector<std::string> SplitScriptLines(std::string_view text);

// One line as the runner sees it.
struct ScriptLine {
  bool comment = false;  // the trimmed line begins with "//"
  std::string word;      // lower-cased when an argument follows, else as written
  std::string argument;  // everything after the first space (its own leading spaces kept)
};

// Trims spaces (not tabs) at both ends, then splits at the first space.
ScriptLine ParseScriptLine(std::string_view line);

// What keeps a line from running as the user meant it: a word that is no command, or a deleting
// command without its argument. Comments, blank lines and the header lines are fine.
enum class ScriptLineFault { kNone, kUnknownCommand, kNoArgument };
ScriptLineFault FindScriptLineFault(const ScriptLine& line);
// The explanation of a fault of the line at `position` (from 1), naming the command.
std::string ScriptLineFaultText(const Program& program, const ScriptLine& line, int position);
// The explanations of every faulty line of a script text, in line order.
std::vector<std::string> CheckScriptText(const Program& program, std::string_view text);

// A script a person writes is some kilobytes; one beyond this is not read (kFileTooLarge).
constexpr uint64_t kMaxScriptFileBytes = 16u << 20;
// No command needs a longer line (a path holds at most 32767 characters, a logged text is
// read by a person): a script with a longer line is not run.
constexpr size_t kMaxScriptLineLength = 256u << 10;

// Reads a script file as text (system code page); the result code of the read.
int ReadScriptText(Program& program, const std::string& path, std::string* text);

struct ScriptHeader {
  std::string author;
  std::string version;
  std::string description;
};

// The "author", "version" and "description" lines of a script file; a field never seen reads
// `Unknown`. A file that cannot be read gives what was read so far.
ScriptHeader ReadScriptHeader(Program& program, const std::string& file);

// The text of a new script: header lines with the user's name, the version and the time, a log
// line and a comment, each ended by CR LF.
std::string NewScriptText(Program& program);

}  // namespace nimbra
