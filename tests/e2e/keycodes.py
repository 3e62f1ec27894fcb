"""Prints the keycodes that send exactly the given keys on the X server's keymap.

  keycodes.py CHORD...
      CHORD is a key or chord in xdotool's form (F10, Return, ctrl+a,
      shift+Home, Z). Prints one line per chord: its keycodes joined by '+',
      as `xdotool key` takes them.

Each keysym is looked up on the key that gives it unmodified, or else with
Shift alone (an upper-case letter, which then adds Shift's keycode). A keycode
says which key goes down, nothing more: xdotool's own look-up of a keysym may
pick a level that needs another modifier and send that too (Alt with F10 on
xkb-data 2.48, whose function keys have the CTRL+ALT key type). Fails
(status 1) on a name that is no keysym or that no key gives at those levels.
"""
import sys

from Xlib import X, XK, display

# xdotool's short names for the modifiers.
ALIASES = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L",
           "meta": "Meta_L"}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def keycodes(screen, name):
    """The keycodes to press, in order, for the keysym NAME."""
    keysym = XK.string_to_keysym(ALIASES.get(name.lower(), name))
    if keysym == X.NoSymbol:
        fail(f"no keysym named {name!r}")
    # (keycode, index) pairs, lowest index first: index 0 is the key alone,
    # index 1 the key with Shift, in the first group.
    found = dict(reversed(list((index, code) for code, index in screen.keysym_to_keycodes(keysym))))
    if 0 in found:
        return [found[0]]
    if 1 in found:
        return keycodes(screen, "Shift_L") + [found[1]]
    fail(f"no key gives {name} alone or with Shift on this keymap")


def main():
    screen = display.Display()
    for chord in sys.argv[1:]:
        codes = [code for name in chord.split("+") for code in keycodes(screen, name)]
        print("+".join(str(code) for code in codes))


main()
