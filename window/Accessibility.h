// The program's own accessible interfaces, where Qt's fall short.
#pragma once

// Installs, once, the factory that gives the text boxes and the menu items
// with a shortcut their interfaces (AccessibleTextBox, AccessibleMenuItem).
// Call it before any interface of theirs is asked for.
void InstallAccessibleInterfaces();
