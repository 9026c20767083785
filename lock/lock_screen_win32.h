// The lock screen: a window over the whole virtual screen, above every other, until the lock
// password is typed into it.
#pragma once

namespace nimbra {

class Program;

// The lock command of the main window's button, its menus, the tray menu and the lock
// combination: the screensaver or the lock screen, owned by the program's main window.
void LockComputer(Program& program);

}  // namespace nimbra
