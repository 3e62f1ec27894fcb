// Whether there is a display server to open the window on. Without one Qt
// aborts with advice to reinstall the program, which does not help; the
// program says what is missing instead.
#pragma once

// True when DISPLAY or WAYLAND_DISPLAY names a display, or when
// QT_QPA_PLATFORM chooses a platform, which Qt then opens or reports itself.
[[nodiscard]] bool HasDisplayToOpen();

// Says on stderr, in one line, that there is no display to open the window on.
void ReportNoDisplay();
