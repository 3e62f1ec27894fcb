"""Start-up time and resident memory of programs, measured from outside.

For each program and round: the time from starting the process to the X
server mapping its top-level window, and the process's resident memory once
that window shows its first frame. Rounds alternate between the programs, so
both see the same machine. Needs DISPLAY and the X server's DAMAGE extension;
run it under Debian's /usr/bin/python3 (python3-xlib).

Usage: startup_bench.py ROUNDS PROGRAM [PROGRAM ...]
"""
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

FRAME_DEADLINE_SECONDS = 10


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def next_event(screen, deadline):
    """The next X event, or an error once the deadline has passed."""
    while not screen.pending_events():
        left = deadline - time.monotonic()
        if left <= 0:
            raise RuntimeError("no first frame within "
                               f"{FRAME_DEADLINE_SECONDS} s of starting the program")
        select.select([screen.fileno()], [], [], left)
    return screen.next_event()


def start_once(screen, program):
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    while screen.pending_events():
        screen.next_event()
    started = time.perf_counter()
    deadline = time.monotonic() + FRAME_DEADLINE_SECONDS
    process = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    # Each new top-level window is watched from its creation on, so that no
    # drawing into it is missed; the first drawing into the mapped one is the
    # first frame. The X server drops each watch with its window.
    shown = None
    try:
        while True:
            event = next_event(screen, deadline)
            if event.type == X.CreateNotify and event.parent == root:
                event.window.damage_create(damage.DamageReportNonEmpty)
            elif event.type == X.MapNotify and event.event == root and shown is None:
                shown = time.perf_counter()
                mapped = event.window
            elif (event.type == screen.extension_event.DamageNotify and shown is not None
                  and event.drawable == mapped):
                return (shown - started) * 1000, resident_kib(process.pid)
    finally:
        process.terminate()
        process.wait()


def main():
    rounds = int(sys.argv[1])
    programs = sys.argv[2:]
    screen = display.Display()
    screen.damage_query_version()
    results = {program: ([], []) for program in programs}
    for _ in range(rounds):
        for program in programs:
            ms, kib = start_once(screen, program)
            results[program][0].append(ms)
            results[program][1].append(kib)
    base_ms = statistics.median(results[programs[-1]][0])
    base_kib = statistics.median(results[programs[-1]][1])
    print(f"start-up, {rounds} rounds, medians (ratios against the last program):")
    for program in programs:
        ms = statistics.median(results[program][0])
        kib = statistics.median(results[program][1])
        print(f"  {program.rsplit('/', 1)[-1]:16} shown after {ms:7.1f} ms ({ms / base_ms:.3f})"
              f"   resident {kib / 1024:6.1f} MiB ({kib / base_kib:.3f})")


if __name__ == "__main__":
    main()
