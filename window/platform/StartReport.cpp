// Says in a line or two why the window could not open, where Qt aborts (Qt
// 6.4, 6.8 and 6.11, not reported; no version gate): see StartReport.h.
#include "window/platform/StartReport.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

StartReport* StartReport::holder = nullptr;

namespace {

// Qt reads these arguments with one dash or two.
bool IsQtArgument(std::string_view argument, std::string_view name) {
  if (argument.starts_with("--")) argument.remove_prefix(1);
  return argument == name;
}

// The value that follows Qt's argument NAME, else the environment variable's;
// null when neither is given.
QString ArgumentOrVariable(int argc, char* argv[], std::string_view name, const char* variable) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (IsQtArgument(argv[i], name)) return QString::fromLocal8Bit(argv[i + 1]);
  }
  return qEnvironmentVariable(variable);
}

// Where a message held back points: null where the original did.
const char* Held(const QByteArray& copy) { return copy.isNull() ? nullptr : copy.constData(); }

// The sentence with which Qt's fatal message on a failed start goes on to
// advise reinstalling the program, then lists its platform plugins.
constexpr QLatin1StringView Advice(" Reinstalling the application may fix this problem.");

// How Qt's X11 platform says it could not connect to the X server, and the
// note Qt adds from 6.5 on whenever that platform fails to load.
constexpr QLatin1StringView X11Refusal("could not connect to display");
constexpr QLatin1StringView CursorLibraryNote("From 6.5.0, xcb-cursor0");

}  // namespace

StartReport::StartReport(int argc, char* argv[]) {
  // Qt treats an empty variable as an unset one. A platform is named with its
  // options after a colon, "xcb:option"; Qt tries Wayland first, then X11,
  // unless a platform is chosen.
  const QString chosen = ArgumentOrVariable(argc, argv, "-platform", "QT_QPA_PLATFORM");
  QStringList platforms;
  for (const QString& platform : chosen.split(u';', Qt::SkipEmptyParts)) {
    platforms << platform.section(u':', 0, 0);
  }
  const bool wayland = platforms.isEmpty() ||
                       std::any_of(platforms.cbegin(), platforms.cend(), [](const QString& platform) {
                         return platform.startsWith(QLatin1String("wayland"));
                       });
  const bool x11 = platforms.isEmpty() || platforms.contains(QLatin1String("xcb"));
  const QString waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
  const bool waylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
  const QString x11Display = ArgumentOrVariable(argc, argv, "-display", "DISPLAY");
  const QString waylandRefusal = QStringLiteral("Failed to create wl_display");
  if (wayland && !waylandDisplay.isEmpty()) {
    named.append({QStringLiteral("the Wayland display %1").arg(waylandDisplay), waylandRefusal});
  } else if (wayland && waylandSession) {
    named.append({QStringLiteral("the Wayland session's default display wayland-0"), waylandRefusal});
  }
  if (x11 && !x11Display.isEmpty()) {
    named.append({QStringLiteral("the X11 display %1").arg(x11Display), X11Refusal});
  }
  bool choosesPlatformOrDisplay = false;
  for (int i = 1; i < argc; ++i) {
    choosesPlatformOrDisplay = choosesPlatformOrDisplay || IsQtArgument(argv[i], "-platform") ||
                               IsQtArgument(argv[i], "-display");
  }
  const bool toOpen = choosesPlatformOrDisplay || !chosen.isEmpty() || !x11Display.isEmpty() ||
                      !waylandDisplay.isEmpty() || waylandSession;
  if (!toOpen) ExitForNoDisplay();
  holder = this;
  holding = true;
  qtHandler = qInstallMessageHandler(HoldBack);
}

StartReport::~StartReport() { opened(); }

void StartReport::ExitForNoDisplay() {
  std::fputs(
      "morvane2: found no display to open its window on: "
      "neither DISPLAY nor WAYLAND_DISPLAY names one\n",
      stderr);
  std::exit(EXIT_FAILURE);
}

void StartReport::opened() {
  if (holding) stopHolding();
}

void StartReport::HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) holder->failStart(text);
  holder->held.append({type, context.file, context.function, context.category, context.line, text});
}

bool StartReport::refused(const NamedDisplay& display) const {
  return std::any_of(held.cbegin(), held.cend(), [&display](const HeldMessage& message) {
    return message.text.startsWith(display.refusal);
  });
}

void StartReport::failStart(const QString& fatal) {
  QStringList refusedDisplays;
  for (const NamedDisplay& display : std::as_const(named)) {
    if (refused(display)) refusedDisplays << display.description;
  }
  if (!refusedDisplays.isEmpty()) {
    const QString line = refusedDisplays.size() == 1
                             ? QStringLiteral("morvane2: could not open %1\n").arg(refusedDisplays.first())
                             : QStringLiteral("morvane2: could open neither %1\n")
                                   .arg(refusedDisplays.join(QLatin1String(" nor ")));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::exit(EXIT_FAILURE);
  }
  // Qt's reason as it wrote it: its warnings, then its fatal message without
  // the advice. The note that a plugin "could not be loaded even though it
  // was found", an information, only repeats the warning before it. From
  // Qt 6.5 on, a failed X11 platform also says that it needs xcb-cursor0,
  // whatever the failure, and with the library installed: where Qt could not
  // connect to the X server, that is not the reason (seen on Qt 6.8).
  qInstallMessageHandler(qtHandler);
  holding = false;
  const bool x11Refused = std::any_of(held.cbegin(), held.cend(), [](const HeldMessage& message) {
    return message.text.startsWith(X11Refusal);
  });
  for (const HeldMessage& message : std::as_const(held)) {
    if (message.type == QtInfoMsg) continue;
    if (x11Refused && message.text.startsWith(CursorLibraryNote)) continue;
    passOn(message);
  }
  const qsizetype advice = fatal.indexOf(Advice);
  std::fprintf(stderr, "%s\n", qPrintable(advice < 0 ? fatal : fatal.left(advice)));
  std::exit(EXIT_FAILURE);
}

// Passes a message held back on to Qt's handler, or prints it as Qt's own
// one does.
void StartReport::passOn(const HeldMessage& message) const {
  const QMessageLogContext context(Held(message.file), message.line, Held(message.function),
                                   Held(message.category));
  if (qtHandler) {
    qtHandler(message.type, context, message.text);
  } else {
    const QString line = qFormatLogMessage(message.type, context, message.text);
    std::fprintf(stderr, "%s\n", qPrintable(line));
  }
}

// Puts Qt's handler back and passes on what was held.
void StartReport::stopHolding() {
  holding = false;
  holder = nullptr;
  qInstallMessageHandler(qtHandler);
  for (const HeldMessage& message : std::as_const(held)) passOn(message);
  held.clear();
}
