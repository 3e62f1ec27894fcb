// The program's own accessible interfaces, where Qt's fall short; each
// interface's header says what of Qt's own it works around, on which Qt
// versions, and its version gate. Built on every platform: the text box's
// interface answers Qt's AT-SPI bridge and its UI Automation bridge alike.
// The menu items' interface and the text events' conversion mend only what
// the AT-SPI bridge sends, and are built off Windows alone: Qt's UI
// Automation bridge gives a menu item's shortcut as Qt's own item's
// Accelerator text, and tells of a text edit with no position
// (qwindowsuiamainprovider.cpp's GetPropertyValue and notifyTextChange, Qt
// 6.8.2).
#pragma once

// Installs the factory that gives the program's text boxes (TextBox) and,
// off Windows, the menu items with a shortcut their interfaces
// (AccessibleTextBox, AccessibleMenuItem), and off Windows the conversion of
// the text boxes' text events (AccessibleTextEvents.h); any other widget,
// item or text box keeps Qt's own. Call it from main before any interface of theirs is asked for: an
// object keeps the interface it first gets for its lifetime. A second call
// changes nothing.
void InstallAccessibleInterfaces();
