// QApplication with StartReport and WaylandExitRoundTrip around it (Qt 6.4,
// 6.8 and 6.11): see PlatformApplication.h.
#include "window/platform/PlatformApplication.h"

PlatformApplication::PlatformApplication(int& argc, char** argv)
    : StartReport(argc, argv), QApplication(argc, argv) {
  opened();
}
