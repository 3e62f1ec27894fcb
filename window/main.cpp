#include <QApplication>

#include "window/Form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Matches the running window to its desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(MORVANE_APP_ID));
  Form1 window;
  window.show();
  return app.exec();
}
