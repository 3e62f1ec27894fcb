#include "window/display.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string_view>

namespace {

// Qt reads these arguments with one dash or two.
bool ChoosesPlatformOrDisplay(std::string_view argument) {
  if (argument.starts_with("--")) argument.remove_prefix(1);
  return argument == "-platform" || argument == "-display";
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
