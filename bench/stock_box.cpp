// A stock QPlainTextEdit placed, sized and set up as the window's text box,
// in a window of the same shape: what the toolkit alone does with a key.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Stock text box"));
  window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Item"));
  auto* client = new QWidget;
  window.setCentralWidget(client);
  auto* box = new QPlainTextEdit(client);
  box->setGeometry(0, 0, 513, 345);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(14.25);
  box->setFont(font);
  box->setPlainText(QStringLiteral("The Text"));
  box->selectAll();
  box->setFocus();
  window.resize(512, 345 + window.menuBar()->sizeHint().height());
  window.show();
  return app.exec();
}
