#include <QApplication>

#include "window/Form1.h"
#include "window/accessibility/Accessibility.h"
#include "window/appinfo.h"
#include "window/platform/StartReport.h"
#include "window/platform/WaylandExitRoundTrip.h"

int main(int argc, char* argv[]) {
  StartReport report(argc, argv);
  if (!report.hasDisplayToOpen()) return report.noDisplay();
  QApplication app(argc, argv);
  report.opened();
  // Matches the running window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
  QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
  // Ends after the window, before the application: see WaylandExitRoundTrip.h.
  WaylandExitRoundTrip roundTrip;
  InstallAccessibleInterfaces();
  Form1 window;
  window.show();
  return app.exec();
}
