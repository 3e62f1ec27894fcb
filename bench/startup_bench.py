"""Start-up time and resident memory of programs, measured from outside.

For each program and round: the time from starting the process to the X
server mapping its top-level window, and the process's resident memory a
moment after. Rounds alternate between the programs, so both see the same
machine. Needs DISPLAY; run it under Debian's /usr/bin/python3 (python3-xlib).

Usage: startup_bench.py ROUNDS PROGRAM [PROGRAM ...]
"""
import statistics
import subprocess
import sys
import time

from Xlib import X, display

SETTLE_SECONDS = 0.5


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def start_once(screen, program):
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    while screen.pending_events():
        screen.next_event()
    started = time.perf_counter()
    process = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    try:
        while True:
            event = screen.next_event()
            if event.type == X.MapNotify and event.event == root:
                shown = time.perf_counter()
                break
        time.sleep(SETTLE_SECONDS)
        return (shown - started) * 1000, resident_kib(process.pid)
    finally:
        process.terminate()
        process.wait()


def main():
    rounds = int(sys.argv[1])
    programs = sys.argv[2:]
    screen = display.Display()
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
