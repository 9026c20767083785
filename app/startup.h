// Start-up: the version text, the command line, the single-instance test and the option that
// starts the program together with Windows.
#pragma once

#include <string>

#include "app/program.h"

namespace nimbra {

// "1.00.425": major, minor as two digits, revision without leading zeros.
std::string VersionText(int major, int minor, int revision);
// The switches named by the command-line arguments (anything unknown is ignored).
StartupSwitches ParseCommandLine(const std::string& arguments);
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
