// A main window with one menu and a text box and nothing else: what the
// toolkit alone costs to start and to hold in memory.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Morvane 2"));
  window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Item"));
  window.setCentralWidget(new QPlainTextEdit(QStringLiteral("The Text")));
  window.resize(512, 364);
  window.show();
  return app.exec();
}
