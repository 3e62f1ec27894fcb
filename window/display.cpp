#include "window/display.h"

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
