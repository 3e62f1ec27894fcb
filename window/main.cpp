#include "window/Form1.h"
#include "window/accessibility/Accessibility.h"
#include "window/appinfo.h"
#ifdef _WIN32
#include <QApplication>
#else
#include "window/platform/PlatformApplication.h"
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
  // Qt's Windows platform starts and ends without the X11 and Wayland faults
  // that PlatformApplication mends.
  QApplication app(argc, argv);
#else
  PlatformApplication app(argc, argv);
#endif
  // Matches the running window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
  QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
  InstallAccessibleInterfaces();
  Form1 window;
  window.show();
  return app.exec();
}
