// The program's own accessible interfaces, where Qt's fall short; each
// interface's header says what of Qt's own it works around, on which Qt
// versions, and its version gate.
#pragma once

// Installs the factory that gives the program's text boxes (TextBox) and the
// menu items with a shortcut their interfaces (AccessibleTextBox,
// AccessibleMenuItem), and the conversion of the text boxes' text events
// (AccessibleTextEvents.h); any other widget, item or text box keeps Qt's
// own. Call it from main before any interface of theirs is asked for: an
// object keeps the interface it first gets for its lifetime. A second call
// changes nothing.
void InstallAccessibleInterfaces();
