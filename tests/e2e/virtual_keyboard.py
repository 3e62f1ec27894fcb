"""One virtual keyboard (zwp_virtual_keyboard_v1) on a Wayland compositor's
seat for as long as it runs, with the standard evdev/us keymap, as a real
keyboard stays plugged in. Reads chords from stdin, a line at a time
("ctrl+e", "ctrl+a ctrl+c", "h i space"), presses and releases them, waits until the compositor has
taken them in (a display sync) and answers "ok". Keys are named by their place
on the US layout: under another layout "e" is the key that gives e on a US
keyboard. A line "layout LAYOUT[/VARIANT]" ("ru", "us/dvorak") makes that the
keyboard's only layout from then on; "layout ru,us" gives it both, the first
in use.

Speaks the Wayland wire protocol itself, so it needs nothing beyond Python.
Usage: virtual_keyboard.py SOCKET_PATH
"""
import array
import os
import socket
import struct
import sys
import time

KEYMAP = (
    'xkb_keymap { xkb_keycodes { include "evdev+aliases(qwerty)" };'
    ' xkb_types { include "complete" }; xkb_compat { include "complete" };'
    ' xkb_symbols { include "pc+%s+inet(evdev)" }; };\0'
)


def keymap(layouts):
    """The keymap for LAYOUT[/VARIANT][,LAYOUT[/VARIANT]...], the first in use,
    in xkb's symbols syntax: us(dvorak), ru+us:2."""
    symbols = []
    for group, layout in enumerate(layouts.split(","), start=1):
        name, _, variant = layout.partition("/")
        symbol = f"{name}({variant})" if variant else name
        symbols.append(symbol + (f":{group}" if group > 1 else ""))
    return KEYMAP % "+".join(symbols)
# evdev key codes, and the modifiers' masks in that keymap.
KEYS = {"ctrl": 29, "shift": 42, "space": 57}
KEYS.update(zip("qwertyuiop", range(16, 26)))
KEYS.update(zip("asdfghjkl", range(30, 39)))
KEYS.update(zip("zxcvbnm", range(44, 51)))
MODIFIERS = {"ctrl": 4, "shift": 1}


class Connection:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = 2
        self.globals = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, target, opcode, payload=b"", fds=()):
        header = struct.pack("=II", target, ((8 + len(payload)) << 16) | opcode)
        ancillary = []
        if fds:
            ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))]
        self.sock.sendmsg([header + payload], ancillary)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                sender, word = struct.unpack("=II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                yield sender, word & 0xFFFF, body
            data = self.sock.recv(65536)
            if not data:
                raise SystemExit("the compositor closed the connection")
            self.buffer += data

    def roundtrip(self, registry=None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("=I", callback))  # wl_display.sync
        for sender, opcode, body in self.events():
            if sender == 1 and opcode == 0:  # wl_display.error
                raise SystemExit(f"protocol error: {body!r}")
            if sender == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack("=II", body[:8])
                interface = body[8:8 + length - 1].decode()
                self.globals[interface] = name
            if sender == callback and opcode == 0:  # wl_callback.done
                return


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def main():
    wayland = Connection(sys.argv[1])
    registry = wayland.new_id()
    wayland.send(1, 1, struct.pack("=I", registry))  # wl_display.get_registry
    wayland.roundtrip(registry)
    bound = {}
    for interface in ("wl_seat", "zwp_virtual_keyboard_manager_v1"):
        if interface not in wayland.globals:
            raise SystemExit(f"the compositor offers no {interface}")
        bound[interface] = wayland.new_id()
        wayland.send(registry, 0, struct.pack("=I", wayland.globals[interface]) +
                     string(interface) + struct.pack("=II", 1, bound[interface]))
    keyboard = wayland.new_id()
    wayland.send(bound["zwp_virtual_keyboard_manager_v1"], 0,
                 struct.pack("=II", bound["wl_seat"], keyboard))
    def set_keymap(layout):
        text = keymap(layout).encode()
        memory = os.memfd_create("keymap")
        os.write(memory, text)
        wayland.send(keyboard, 0, struct.pack("=II", 1, len(text)), fds=[memory])
        os.close(memory)

    set_keymap("us")
    wayland.roundtrip()
    print("ok", flush=True)

    start = time.monotonic()

    def key(code, state):
        millis = int((time.monotonic() - start) * 1000)
        wayland.send(keyboard, 1, struct.pack("=III", millis, code, state))

    def modifiers(mask):
        wayland.send(keyboard, 2, struct.pack("=IIII", mask, 0, 0, 0))

    for line in sys.stdin:
        if line.startswith("layout "):
            set_keymap(line.split()[1])
            wayland.roundtrip()
            print("ok", flush=True)
            continue
        for chord in line.split():
            *held, last = chord.split("+")
            mask = 0
            for name in held:
                key(KEYS[name], 1)
                mask |= MODIFIERS[name]
                modifiers(mask)
            key(KEYS[last], 1)
            key(KEYS[last], 0)
            for name in reversed(held):
                key(KEYS[name], 0)
                mask &= ~MODIFIERS[name]
                modifiers(mask)
        wayland.roundtrip()
        print("ok", flush=True)


main()
