// The program's application object: a QApplication started and ended with
// the two mends of Qt's start and end that window/platform/ holds:
// - StartReport, made before QApplication, so that a start that fails, or
//   has no display to open, ends in a line or two and status 1 instead of
//   Qt's abort (Qt 6.4, 6.8 and 6.11; see StartReport.h);
// - WaylandExitRoundTrip, ended after every window and before QApplication,
//   so that Qt's Wayland plugin does not hang in its shutdown (Qt 6.4 and
//   6.8; see WaylandExitRoundTrip.h).
// The version gate of the round trip (Qt 6.5) is in its own file. Both
// faults show only in a process of their own: process.display and
// e2e.wayland_exit_stress cover them.
//
//   PlatformApplication app(argc, argv);
//   Form1 window;
//   window.show();
//   return app.exec();
#pragma once

#include <QApplication>

#include "window/platform/StartReport.h"
#include "window/platform/WaylandExitRoundTrip.h"

// StartReport is a base so that it is made before QApplication and ends after
// it; the round trip is a member, made after QApplication and ended before it.
class PlatformApplication : private StartReport, public QApplication {
 public:
  PlatformApplication(int& argc, char** argv);

 private:
  WaylandExitRoundTrip roundTrip;
};
