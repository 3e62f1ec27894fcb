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
// Qt 6.4 and 6.8 alike, most often when the program shares a busy CPU.
// wl_display_roundtrip() returns only once the compositor has answered every
// request made before it and each read prepared meanwhile has been done or
// cancelled, so that no read is left for Qt's shutdown to leak.
#pragma once

#include <QtGlobal>

// Makes one round trip on Qt's Wayland connection when it is destroyed, if
// the application runs on Wayland; on any other platform it does nothing.
// Declare it after the application object and before the windows, so that it
// ends after the windows and before the application:
//   QApplication app(argc, argv);
//   WaylandExitRoundTrip roundTrip;
//   Form1 window;
class WaylandExitRoundTrip {
 public:
  WaylandExitRoundTrip() = default;
  ~WaylandExitRoundTrip();

 private:
  Q_DISABLE_COPY_MOVE(WaylandExitRoundTrip)
};
