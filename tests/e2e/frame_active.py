"""Waits until the program's window is active, or inactive, as Qt sees it.

  frame_active.py yes|no SECONDS

Reads the "active" state of the frame of the accessible application
"morvane2" through AT-SPI; fails (status 1) when SECONDS pass first. Run
under Debian's /usr/bin/python3 (python3-pyatspi), in the program's D-Bus
session, with the program's accessibility on.
"""
import sys
import time

import pyatspi
from gi.repository import GLib


def frame_state():
    """Whether the frame is active, or None while the program is not seen."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != "morvane2":
            continue
        app.clear_cache()
        for frame in app:
            if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME:
                return frame.getState().contains(pyatspi.STATE_ACTIVE)
    return None


def main():
    wanted = sys.argv[1] == "yes"
    deadline = time.monotonic() + float(sys.argv[2])
    while time.monotonic() < deadline:
        try:
            if frame_state() == wanted:
                return
        except GLib.Error:
            pass
        time.sleep(0.05)
    print(f"FAIL: the window did not become {'active' if wanted else 'inactive'} "
          f"within {sys.argv[2]} s", file=sys.stderr)
    sys.exit(1)


if __name__ == "__main__":
    main()
