"""Sends WM_DELETE_WINDOW to a window, as a window manager's close button does.

It waits for the X server to answer a request sent after it (sync) before it
exits: a loaded X server that first looks at the connection after the client
has gone sees the data and the hang-up together and closes the connection
without reading what was sent, so a request only flushed is lost.
"""
import sys

from Xlib import X, display, protocol

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
message = protocol.event.ClientMessage(
    window=window,
    client_type=screen.intern_atom("WM_PROTOCOLS"),
    data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
)
window.send_event(message, event_mask=X.NoEventMask)
screen.sync()
