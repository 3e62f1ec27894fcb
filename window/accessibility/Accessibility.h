// The program's own accessible interfaces, where Qt's fall short.
#pragma once

// Installs, once, the factory that gives the program's text boxes (TextBox)
// and the menu items with a shortcut their interfaces (AccessibleTextBox,
// AccessibleMenuItem), and the conversion of the text boxes' text events
// (AccessibleTextEvents.h); any other plain text box keeps Qt's own. Call it
// before any interface of theirs is asked for.
void InstallAccessibleInterfaces();
