// Whether there is a display server to open the window on, and what the
// program says when there is none or the one named cannot be opened. Qt
// aborts then, with advice to reinstall the program, which does not help;
// the program says in one line what is missing instead, and exits with
// status 1.
#pragma once

#include <QtGlobal>

// True when DISPLAY or WAYLAND_DISPLAY names a display, in a Wayland session
// (whose default socket Qt then tries), or when a platform or
// display is chosen through QT_QPA_PLATFORM or Qt's own -platform and -display
// arguments: Qt then opens it or reports the failure itself.
[[nodiscard]] bool HasDisplayToOpen(int argc, char* argv[]);

// Says on stderr, in one line, that there is no display to open the window on.
void ReportNoDisplay();

// From its construction until opened() or its end, holds Qt's messages back.
// Should Qt fail to open any display meanwhile, where the environment or Qt's
// arguments name one, the program says instead in one line on stderr which
// display it could not open, "morvane2: could not open the X11 display :5",
// and exits with status 1. Otherwise Qt's messages are passed on as they
// were, and where no display is named Qt reports the failure itself.
// Construct it before the application object, with the arguments it gets:
//   UnopenedDisplayReport report(argc, argv);
//   QApplication app(argc, argv);
//   report.opened();
class UnopenedDisplayReport {
 public:
  UnopenedDisplayReport(int argc, char* argv[]);
  ~UnopenedDisplayReport();

  // Passes on the messages held back and lets later ones through.
  void opened();

 private:
  Q_DISABLE_COPY_MOVE(UnopenedDisplayReport)
};
