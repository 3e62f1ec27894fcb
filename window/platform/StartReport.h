// What the program says when it cannot open its window: there is no display
// to open it on, the display named cannot be opened, or Qt fails to start for
// another reason. Qt aborts then, with a core dump and advice to reinstall the
// program, which does not help; the program says instead, in a line or two,
// what went wrong, and exits with status 1.
// Seen on Qt 6.4, 6.8 and 6.11 (not reported: Qt means its abort for an
// installation that lacks its platform plugins). No version gate: the note
// that Qt 6.5 and later add to every failed X11 start, that the platform
// needs xcb-cursor0, is left out where the X server did not answer (seen on
// 6.8), and Qt 6.4 never writes it.
//
// Qt's abort shows only in a process of its own: process.display
// (tests/process/display_test.sh) starts the program in each of these ways.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Reads, once, which displays the environment and Qt's -platform and -display
// arguments name. Where none is, it says so on stderr in one line and exits
// with status 1. Otherwise it holds Qt's messages back from its construction
// until opened() or its end. Should Qt fail to start meanwhile, it says on
// stderr either which named display it could not open, when Qt could not
// connect to it ("morvane2: could not open the X11 display :5"), or Qt's own
// reason without its advice to reinstall, and exits with status 1. Otherwise
// Qt's messages are passed on as they were. Construct it before the
// application object, with the arguments it gets, as PlatformApplication
// does:
//   StartReport report(argc, argv);
//   QApplication app(argc, argv);
//   report.opened();
class StartReport {
 public:
  // A display is named when DISPLAY or WAYLAND_DISPLAY names one, in a Wayland
  // session (whose default socket Qt then tries), or when a platform or
  // display is chosen through QT_QPA_PLATFORM or Qt's -platform and -display
  // arguments.
  StartReport(int argc, char* argv[]);
  ~StartReport();

  // Passes on the messages held back and lets later ones through.
  void opened();

 private:
  Q_DISABLE_COPY_MOVE(StartReport)

  // A display that Qt tries, and how its platform's message that it could
  // not connect begins (in whatever logging category a Qt release puts it).
  struct NamedDisplay {
    QString description;  // "the X11 display :5"
    QString refusal;      // "could not connect to display"
  };

  // A message held back, with what its context points to.
  struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
  };

  [[noreturn]] static void ExitForNoDisplay();
  static void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text);
  [[noreturn]] void failStart(const QString& fatal);
  [[nodiscard]] bool refused(const NamedDisplay& display) const;
  void passOn(const HeldMessage& message) const;
  void stopHolding();

  QList<NamedDisplay> named;
  bool holding = false;
  QtMessageHandler qtHandler = nullptr;
  QList<HeldMessage> held;
  // The report that holds Qt's messages: a message handler is a plain function.
  static StartReport* holder;
};
