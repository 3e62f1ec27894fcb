#include <QApplication>
#include <cstdlib>

#include "window/Form1.h"
#include "window/appinfo.h"
#include "window/display.h"

int main(int argc, char* argv[]) {
  if (!HasDisplayToOpen(argc, argv)) {
    ReportNoDisplay();
    return EXIT_FAILURE;
  }
  QApplication app(argc, argv);
  // Matches the running window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
  QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
  Form1 window;
  window.show();
  return app.exec();
}
