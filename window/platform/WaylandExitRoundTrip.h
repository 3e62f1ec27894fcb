// A last round trip on Qt's Wayland connection as the program ends, which
// keeps Qt's Wayland plugin from hanging in its own shutdown.
//
// Qt reads the connection from two threads. As the application object ends,
// the main thread's last flush can prepare a read (wl_display_prepare_read)
// on behalf of Qt's event thread and wake it; when that thread is stopped
// before it runs, the prepared read is never read nor cancelled. The
// compositor's last replies then wake Qt's frame-event thread, whose
// wl_display_read_events() waits for that read for ever, and the main thread
// waits for it: the window has gone but the process never ends. Found in
// Qt 6.4 and 6.8 alike, most often when the program shares a busy CPU (not
// reported). wl_display_roundtrip() returns only once the compositor has
// answered every request made before it and each read prepared meanwhile has
// been done or cancelled, so that no read is left for Qt's shutdown to leak.
//
// Version gate: from Qt 6.5 on the connection comes through Qt's public
// native interface; before, through a private header of QtGui, which
// window/CMakeLists.txt links (Qt6::GuiPrivate, Qt6_VERSION below 6.5) and
// which ties the build to that exact Qt release.
//
// The race shows only in a whole program on a compositor, under load:
// e2e.wayland_exit_stress closes the program on Wayland again and again.
#pragma once

#include <QtGlobal>

// Makes one round trip on Qt's Wayland connection when it is destroyed, if
// the application runs on Wayland; on any other platform it does nothing.
// It must end after the windows and before the application object, as
// PlatformApplication's member does.
class WaylandExitRoundTrip {
 public:
  WaylandExitRoundTrip() = default;
  ~WaylandExitRoundTrip();

 private:
  Q_DISABLE_COPY_MOVE(WaylandExitRoundTrip)
};
