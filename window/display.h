// Whether there is a display server to open the window on. Without one Qt
// aborts with advice to reinstall the program, which does not help; the
// program says what is missing instead.
#pragma once

// True when DISPLAY or WAYLAND_DISPLAY names a display, in a Wayland session
// (whose default socket Qt then tries), or when a platform or
// display is chosen through QT_QPA_PLATFORM or Qt's own -platform and -display
// arguments: Qt then opens it or reports the failure itself.
[[nodiscard]] bool HasDisplayToOpen(int argc, char* argv[]);

// Says on stderr, in one line, that there is no display to open the window on.
void ReportNoDisplay();
