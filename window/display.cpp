#include "window/display.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Qt reads these arguments with one dash or two.
bool IsQtArgument(std::string_view argument, std::string_view name) {
  if (argument.starts_with("--")) argument.remove_prefix(1);
  return argument == name;
}

bool ChoosesPlatformOrDisplay(std::string_view argument) {
  return IsQtArgument(argument, "-platform") || IsQtArgument(argument, "-display");
}

// The value that follows Qt's argument NAME, else the environment variable's.
QString ArgumentOrVariable(int argc, char* argv[], std::string_view name, const char* variable) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (IsQtArgument(argv[i], name)) return QString::fromLocal8Bit(argv[i + 1]);
  }
  return qEnvironmentVariable(variable);
}

// The displays named for the platforms Qt tries, in the order it tries
// them: Wayland first, then X11, unless a platform is chosen.
QStringList NamedDisplays(int argc, char* argv[]) {
  // A platform is named with its options after a colon: "xcb:option".
  QStringList platforms;
  const QString chosen = ArgumentOrVariable(argc, argv, "-platform", "QT_QPA_PLATFORM");
  for (const QString& platform : chosen.split(u';', Qt::SkipEmptyParts)) {
    platforms << platform.section(u':', 0, 0);
  }
  const bool wayland = platforms.isEmpty() ||
                       std::any_of(platforms.cbegin(), platforms.cend(), [](const QString& platform) {
                         return platform.startsWith(QLatin1String("wayland"));
                       });
  const bool x11 = platforms.isEmpty() || platforms.contains(QLatin1String("xcb"));
  QStringList displays;
  if (wayland) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      displays << QStringLiteral("the Wayland display %1").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
    } else if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
      displays << QStringLiteral("the Wayland session's default display wayland-0");
    }
  }
  const QString x11Display = ArgumentOrVariable(argc, argv, "-display", "DISPLAY");
  if (x11 && !x11Display.isEmpty()) displays << QStringLiteral("the X11 display %1").arg(x11Display);
  return displays;
}

// A message held back, with what its context points to.
struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString text;
};

QtMessageHandler qtHandler = nullptr;
bool holding = false;
QList<HeldMessage> held;
QByteArray unopenedLine;

// A held copy's pointer: null where the original was.
const char* Held(const QByteArray& copy) { return copy.isNull() ? nullptr : copy.constData(); }

// Passes a message on to Qt's handler, or prints it as Qt's own one does.
void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (qtHandler) {
    qtHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

// Puts Qt's handler back and passes on what was held.
void StopHolding() {
  holding = false;
  qInstallMessageHandler(qtHandler);
  for (const HeldMessage& message : std::as_const(held)) {
    const QMessageLogContext context(Held(message.file), message.line, Held(message.function),
                                     Held(message.category));
    PassOn(message.type, context, message.text);
  }
  held.clear();
}

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  held.append({type, context.file, context.function, context.category, context.line, text});
  if (type != QtFatalMsg) return;
  // Qt's last word when no platform it tries can open its display.
  if (!unopenedLine.isEmpty()) {
    std::fputs(unopenedLine.constData(), stderr);
    std::exit(EXIT_FAILURE);
  }
  StopHolding();
}

}  // namespace

bool HasDisplayToOpen(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (ChoosesPlatformOrDisplay(argv[i])) return true;
  }
  // Qt treats an empty variable as an unset one. In a Wayland session without
  // WAYLAND_DISPLAY, Qt connects to the session's default socket.
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

void ReportNoDisplay() {
  std::fputs(
      "morvane2: found no display to open its window on: "
      "neither DISPLAY nor WAYLAND_DISPLAY names one\n",
      stderr);
}

UnopenedDisplayReport::UnopenedDisplayReport(int argc, char* argv[]) {
  const QStringList displays = NamedDisplays(argc, argv);
  if (!displays.isEmpty()) {
    const QString line = displays.size() == 1
                             ? QStringLiteral("morvane2: could not open %1\n").arg(displays.first())
                             : QStringLiteral("morvane2: could open neither %1\n")
                                   .arg(displays.join(QLatin1String(" nor ")));
    unopenedLine = line.toLocal8Bit();
  }
  holding = true;
  qtHandler = qInstallMessageHandler(HoldBack);
}

UnopenedDisplayReport::~UnopenedDisplayReport() { opened(); }

void UnopenedDisplayReport::opened() {
  if (holding) StopHolding();
}
