// The load sequence shared by the windowed program and the console companion: the program-wide
// values, the command line, the data folders, then the settings and texts.
#pragma once

#include <string>

#include "app/program.h"

namespace nimbra {

// The deletion modes every list offers: Simple, Irrecoverable, Recycle Bin.
inline constexpr int kDeleteModeCount = 3;

// Computes the values, parses the command line and creates the data folders. A non-empty
// `baseName` stands for the program file's name (the console companion uses "nimbra", so both
// programs share one settings file).
void InitProgram(Program& program, const std::string& baseName = {});

enum class LoadFor {
  // The windowed program: the start-with-Windows option is applied, the hot-key lists are filled
  // (writing back the positions they select), the help folders are found and the activity log
  // gets its start line.
  kWindow,
  // The console companion: the same settings and texts, read without writing anything.
  kConsole,
};
// What the program loads before its first window shows: the settings, the language's texts, the
// saved hot-key combinations armed with their stop hint (a wash started by /wash can be stopped)
// and the deletion modes.
void LoadProgramState(Program& program, LoadFor purpose);

}  // namespace nimbra
