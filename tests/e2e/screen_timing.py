"""Times real input until the screen shows its effect.

  screen_timing.py paint WINDOW PID TIMEOUT HEIGHT XDOTOOL_ARG...
      Runs xdotool with the arguments and prints two times in seconds from
      just before it: the window's first repaint at least HEIGHT pixels tall,
      and the last repaint larger than a caret before the window stays quiet
      for QUIET seconds while process PID uses less than half a core. With
      HEIGHT 0 no repaint is needed: it waits for the quiet and prints the
      times of the repaints it saw, or 0.
  screen_timing.py report TIMEOUT XDOTOOL_ARG...
      Runs xdotool with the arguments and prints the time in seconds until
      another top-level window maps, and that window's id.

Keys go to xdotool as keycodes (lib.sh's key_codes), so that each sends the
key it names on any keymap. Repaints come from the X DAMAGE extension; a caret's blink repaints a strip
a few pixels wide, which is not counted. Fails (status 1) at TIMEOUT.
"""
import os
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

QUIET = 0.5
# Smaller repaints are the caret's.
MIN_SIDE = 16


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def cpu_seconds(pid):
    """CPU time process PID has used, from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def next_event(screen, deadline):
    """The next X event, or None once the deadline has passed."""
    while not screen.pending_events():
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.002)
    return screen.next_event()


def run_xdotool(screen, args):
    """Runs xdotool once every event before it is read; returns when it started."""
    screen.sync()
    while screen.pending_events():
        screen.next_event()
    started = time.monotonic()
    subprocess.run(["xdotool", *args], check=True)
    return started


def paint(screen, window_id, pid, timeout, height, args):
    window = screen.create_resource_object("window", window_id)
    window.damage_create(damage.DamageReportRawRectangles)
    started = run_xdotool(screen, args)
    deadline = started + timeout
    first = None
    last = quiet_from = started
    cpu = cpu_seconds(pid)
    while True:
        wait_until = deadline if first is None and height else min(deadline, quiet_from + QUIET)
        event = next_event(screen, wait_until)
        if event is None:
            if first is None and height or time.monotonic() >= deadline:
                break
            # Quiet on screen, but still busy: the program has not caught up yet.
            used, cpu = cpu_seconds(pid) - cpu, cpu_seconds(pid)
            if used < QUIET / 2:
                break
            quiet_from = time.monotonic()
            continue
        if event.type != screen.extension_event.DamageNotify:
            continue
        if event.area.width < MIN_SIDE or event.area.height < MIN_SIDE:
            continue
        if first is None and event.area.height < height:
            continue
        last = quiet_from = time.monotonic()
        cpu = cpu_seconds(pid)
        first = first or last
    if (first is None and height) or time.monotonic() >= deadline:
        fail(f"the window did not repaint and settle within {timeout} s of xdotool {' '.join(args)}")
    first = first or started
    print(f"{first - started:.3f} {last - started:.3f}")


def report(screen, timeout, args):
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    started = run_xdotool(screen, args)
    deadline = started + timeout
    while True:
        event = next_event(screen, deadline)
        if event is None:
            fail(f"no window mapped within {timeout} s of xdotool {' '.join(args)}")
        if event.type == X.MapNotify:
            print(f"{time.monotonic() - started:.3f} {event.window.id}")
            return


def main():
    screen = display.Display()
    if not screen.has_extension("DAMAGE"):
        fail("the X server has no DAMAGE extension")
    screen.damage_query_version()
    mode = sys.argv[1]
    if mode == "paint":
        paint(screen, int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]),
              sys.argv[6:])
    elif mode == "report":
        report(screen, float(sys.argv[2]), sys.argv[3:])
    else:
        fail(f"unknown mode {mode}")


main()
