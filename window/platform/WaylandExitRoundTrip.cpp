// Keeps Qt's Wayland plugin from hanging in its shutdown (Qt 6.4 and 6.8, not
// reported); the connection is public from Qt 6.5 on, private before: see
// WaylandExitRoundTrip.h.
#include "window/platform/WaylandExitRoundTrip.h"

#include <dlfcn.h>

#include <QGuiApplication>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QtGui/qguiapplication_platform.h>
#else
// Before 6.5 Qt gives the connection only through its platform's native
// interface, whose header is private: the build then depends on the exact Qt.
#include <qpa/qplatformnativeinterface.h>
#endif

struct wl_display;

namespace {

// Qt's own connection, or null when the application does not run on Wayland.
wl_display* QtWaylandDisplay() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
  return wayland ? wayland->display() : nullptr;
#else
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                : nullptr;
#endif
}

}  // namespace

WaylandExitRoundTrip::~WaylandExitRoundTrip() {
  wl_display* display = QtWaylandDisplay();
  if (!display) return;
  // libwayland-client is already loaded with Qt's Wayland plugin; the program
  // does not link it, so that it starts on X11 where the plugin is missing.
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return;
  using RoundTrip = int (*)(wl_display*);
  if (auto roundTrip = reinterpret_cast<RoundTrip>(dlsym(library, "wl_display_roundtrip"))) {
    roundTrip(display);
  }
  dlclose(library);
}
