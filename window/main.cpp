/*
 * Sets up the application and its accessibility, then shows the window and runs the event loop
 * until exit.
 */
#include "window/Form1.h"
#include "window/accessibility/Accessibility.h"
#include "window/appinfo.h"
#include "window/platform/PlatformApplication.h"

int main(int argc, char* argv[]) {
  PlatformApplication app(argc, argv);
  // Matches the running window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
  QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
  InstallAccessibleInterfaces();
  // Declared after app, so it is destroyed first, while the application object still exists.
  Form1 window;
  window.show();
  return app.exec();
}
