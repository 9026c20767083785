// Start-up: the program-wide values, the command line, the single-instance test and the option
// that starts the program together with Windows.
#pragma once

#include <string>

#include "app/program.h"

namespace nimbra {

// "1.00.425": major, minor as two digits, revision without leading zeros.
std::string VersionText(int major, int minor, int revision);
// The switches named by the command-line arguments (anything unknown is ignored).
StartupSwitches ParseCommandLine(const std::string& arguments);
// Computes the values, parses the command line and creates the data folders. A non-empty
// `baseName` stands for the program file's name (the console companion uses "nimbra", so both
// programs share one settings file).
void InitProgram(Program& program, const std::string& baseName = {});
// What the program loads before its first window shows: the settings, the language's texts, the
// saved hot-key combinations armed with their stop hint (a wash started by /wash can be stopped),
// the deletion modes and the help folders; then the activity log's start line.
void LoadProgramState(Program& program, int deleteModeCount);
// kAnotherRuns when another instance of the same program file runs already. A failure
// (kFailed) leaves the program without the guard rather than stopping it.
System::InstanceClaim ClaimSingleInstance(Program& program);

// The registry key of the programs Windows starts, and its store of disabled entries.
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kDisabledRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run-";
inline constexpr const char* kRunValueName = "Nimbra";

// Writes or removes the program's own Run entry after the option's value.
void ApplyStartWithWindows(Program& program);
// The option's change handler: a changed value is stored and applied.
void SetStartWithWindows(Program& program, bool checked);
// Sets the option from the registry without writing anything but the entry it found.
void SyncStartWithWindows(Program& program);
// Raises or lowers the flag shared by all dialogs.
void SetModalDialogOpen(Program& program, bool open);

}  // namespace nimbra
