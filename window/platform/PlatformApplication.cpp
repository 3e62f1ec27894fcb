#include "window/platform/PlatformApplication.h"

PlatformApplication::PlatformApplication(int& argc, char** argv)
    : StartReport(argc, argv), QApplication(argc, argv) {
  opened();
}
