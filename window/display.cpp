#include "window/display.h"

#include <QtGlobal>
#include <cstdio>

bool HasDisplayToOpen() {
  // Qt treats an empty variable as an unset one.
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void ReportNoDisplay() {
  std::fputs(
      "morvane2: found no display to open its window on: "
      "neither DISPLAY nor WAYLAND_DISPLAY names one\n",
      stderr);
}
