// The runner of the wash scripts.
#include "scripts/script_runner.h"

#include <algorithm>
#include <vector>

#include "app/hot_keys.h"
#include "app/paths.h"
#include "app/program.h"
#include "app/text.h"
#include "scripts/script_commands.h"
#include "scripts/script_file.h"
#include "wash/wash_run.h"

namespace nimbra {
namespace {

// "\n" starts a new line and "\\" shows one backslash; any other "\" stays.
std::string AlertText(const std::string& argument) {
  std::string text;
  for (size_t i = 0; i < argument.size(); ++i) {
    if (argument.compare(i, 2, "\\\\") == 0) {
      text += '\\';
      ++i;
    } else if (argument.compare(i, 2, "\\n") == 0) {
      text += "\r\n";
      ++i;
    } else {
      text += argument[i];
    }
  }
  return text;
}

bool IsDeletingCommand(const std::string& word) {
  return word == "file" || word == "folder" || word == "regval" || word == "regkey";
}

class ScriptRunner {
 public:
  ScriptRunner(Program& program, const std::string& name, bool quiet)
      : program_(program), name_(name), quiet_(quiet) {
    folderState_.scriptName = name;
  }

  ScriptOutcome Run() {
    const ScriptVariables variables = ComputeScriptVariables(program_, name_);
    Status& status = program_.reporter.GetStatus();
    status.SetStatus(StatusWorking);
    std::string text;
    const int read = ReadScriptText(program_, ScriptFilePath(program_, name_), &text);
    if (read != kOk) {
      program_.reporter.ReportReadError(read, ScriptFilePath(program_, name_), quiet_);
    } else {
      outcome_.read = true;
      const std::vector<std::string> lines = SplitScriptLines(text);
      if (RefuseLongLine(lines)) {
        ++outcome_.errors;
      } else {
        ClearAbortPresses();
        RunLines(lines, variables);
      }
    }
    status.SetStatus(StatusReady);
    program_.reporter.AddLogLine(Insert("Script_Executed"));
    return outcome_;
  }

 private:
  std::string Insert(const char* key) const {
    return ReplaceAll(program_.strings.Text(key), "%1", name_);
  }

  void ClearAbortPresses() {
    ClearKeyPresses(program_.system, program_.hotKeys.AbortHotKey.key, true);
  }

  // True when the abort key is down and the user confirms ending the script.
  bool AbortConfirmed() {
    if (!IsAbortKeyDown(program_.system, program_.hotKeys)) return false;
    const int answer = program_.reporter.ShowMessage(
        Insert("Script_Abort"), kMbYesNo | kMbIconQuestion, {}, WashQuestionOwner(program_));
    if (answer == kIdYes) return true;
    ClearAbortPresses();
    return false;
  }

  // A line beyond the limit is refused before anything runs, with its length, so that no part of
  // the script is carried out without the rest.
  bool RefuseLongLine(const std::vector<std::string>& lines) {
    for (size_t index = 0; index < lines.size(); ++index) {
      if (lines[index].size() <= kMaxScriptLineLength) continue;
      // Characters, not the bytes of their UTF-8 form.
      const auto length = std::count_if(lines[index].begin(), lines[index].end(),
                                        [](char c) { return (c & 0xC0) != 0x80; });
      if (static_cast<size_t>(length) <= kMaxScriptLineLength) continue;
      const std::string why =
          FillInserts(program_.strings.Text("Script_LongLine"),
                      {std::to_string(length), std::to_string(kMaxScriptLineLength)});
      ReportRefusedLine(static_cast<int>(index + 1), why);
      return true;
    }
    return false;
  }

  void RunLines(const std::vector<std::string>& lines, const ScriptVariables& variables) {
    int position = 0;
    for (const std::string& line : lines) {
      if (AbortConfirmed()) {
        outcome_.aborted = true;
        return;
      }
      ++position;
      const ScriptLine parsed = ParseScriptLine(line);
      if (parsed.comment) continue;
      if (FindScriptLineFault(parsed) != ScriptLineFault::kNone) {
        if (!ReportFault(parsed, position)) {
          outcome_.aborted = true;
          return;
        }
        continue;
      }
      VariableProblems problems;
      const std::string argument = ReplaceScriptVariables(parsed.argument, variables, &problems);
      if (parsed.word == "log") {
        program_.reporter.AddLogLine(Insert("Script_Logging") + ": " + argument);
      } else if (parsed.word == "alert") {
        program_.reporter.ShowMessage(AlertText(argument), kMbOk | kMbIconInformation,
                                      Insert("Script_AlertHdr"), kForegroundWindow);
      } else if (IsDeletingCommand(parsed.word)) {
        // A variable without a value would move the path somewhere else ("%appdata\x" becoming
        // "\x" on the current drive), an unknown one would stay as text that leads from the
        // current folder, and a NUL would cut it short at the system: none names what the script
        // meant.
        const bool runnable =
            !problems.usedEmpty && !problems.unknown && argument.find('\0') == std::string::npos;
        if (!RunCommand(parsed.word, argument, runnable, position)) {
          outcome_.aborted = true;
          return;
        }
      }
    }
  }

  // A line that is no command as written: an error that says what is wrong, false when the
  // script is to end. Running it again would find the same, so Retry goes on like Ignore.
  bool ReportFault(const ScriptLine& parsed, int position) {
    ++outcome_.errors;
    return ReportRefusedLine(position, ScriptLineFaultText(program_, parsed, position)) != kIdAbort;
  }

  // Error 1 of a line that cannot run at all, with the reason.
  int ReportRefusedLine(int position, const std::string& why) {
    const int answer =
        program_.reporter.ReportScriptError(kScriptCannotRun, name_, position, why, quiet_);
    // A quiet report logs no details: the reason gets a line of its own.
    if (quiet_) program_.reporter.AddLogLine(why);
    return answer;
  }

  int CarryOut(const std::string& word, const std::string& argument, std::string* details) {
    if (word == "file") return RunFileCommand(program_, argument, details);
    if (word == "folder") return RunFolderCommand(program_, folderState_, argument, details);
    if (word == "regval") return RunRegValCommand(program_, argument, details);
    return RunRegKeyCommand(program_, argument, details);
  }

  // Runs a command until it succeeds or the user ignores its failure; false when the script
  // is to end.
  bool RunCommand(const std::string& word, const std::string& argument, bool runnable,
                  int position) {
    for (;;) {
      std::string details;
      folderState_.ScriptAborted = false;
      const int code = runnable ? CarryOut(word, argument, &details) : kScriptCannotRun;
      if (folderState_.ScriptAborted) return false;
      if (code == kScriptOk) return true;
      // A command refused as a whole shows what it was given, variables replaced.
      if (code == kScriptCannotRun) AppendScriptDetail(&details, CutAtNul(argument));
      ++outcome_.errors;
      const int answer = program_.reporter.ReportScriptError(
          code, name_, position, FinishScriptDetails(std::move(details)), quiet_);
      if (answer == kIdAbort) return false;
      if (answer != kIdRetry) return true;
    }
  }

  Program& program_;
  const std::string name_;
  const bool quiet_;
  FolderCommandState folderState_;
  ScriptOutcome outcome_;
};

}  // namespace

ScriptOutcome RunScript(Program& program, const std::string& name, bool quiet) {
  return ScriptRunner(program, name, quiet).Run();
}

void InstallWashScripts(Program& program) {
  program.wash.runScript = [](Program& running, const std::string& name) {
    RunScript(running, name, true);
  };
}

}  // namespace nimbra
