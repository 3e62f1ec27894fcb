"""What a screen reader sees of the running program, through AT-SPI.

Checks the frame, the text box by its accessible name with its text, the File
menu with its two items in order and their shortcuts (the key binding in the
"mnemonic;path;accelerator" form), the extents of characters in a scrolled
text against the pixels drawn there, the text box's context menu that
Shift+F10 opens, and the text of an overflow report, which it then dismisses
through its OK button. Run under Debian's /usr/bin/python3 (python3-pyatspi),
in the program's D-Bus session, with the keycodes of Ctrl+E on the X server's
keymap as its argument.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail(f"no {what}")


def children(accessible):
    return [child for child in accessible if child is not None]


def descendant(accessible, role, name=None):
    return pyatspi.findDescendant(
        accessible, lambda a: a.getRole() == role and (name is None or a.name == name))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in children(desktop) if a.name == "morvane2"), None)


def check_window(app):
    frames = [c for c in children(app) if c.getRole() == pyatspi.ROLE_FRAME]
    if [f.name for f in frames] != ["Morvane 2"]:
        fail(f"frames {[f.name for f in frames]}")
    frame = frames[0]

    text_box = descendant(frame, pyatspi.ROLE_TEXT, "Text")
    if text_box is None:
        fail("no text box named 'Text'")
    shown = text_box.queryText().getText(0, -1)
    if shown != "The Text":
        fail(f"the text box reads {shown!r}")

    menu_bar = descendant(frame, pyatspi.ROLE_MENU_BAR)
    menus = [m.name for m in children(menu_bar)]
    if menus != ["File"]:
        fail(f"menu bar holds {menus}")
    items = [i for i in pyatspi.findAllDescendants(menu_bar[0],
                                                   lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM)]
    seen = []
    for item in items:
        action = item.queryAction()
        keys = [action.getKeyBinding(i) for i in range(action.nActions)]
        seen.append((item.name, [k for k in keys if k]))
    expected = [("Encrypt Text", [";;Ctrl+E"]), ("Decrypt Text", [";;Ctrl+D"])]
    if seen != expected:
        fail(f"File menu holds {seen}, not {expected}")
    print(f"frame 'Morvane 2'; text box 'Text' reads 'The Text'; File menu: {seen}")
    return text_box


def press(chord):
    """Sends the key or chord by the keycodes the X server's keymap gives it."""
    lookup = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keycodes.py")
    codes = subprocess.run([sys.executable, lookup, chord], check=True, capture_output=True,
                           text=True).stdout.split()
    subprocess.run(["xdotool", "key", *codes], check=True)


def ink_in(x, y, width, height):
    """Whether the screen shows a dark pixel (text, not the white page) in the rectangle."""
    grab = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                           "-colorspace", "Gray", "-depth", "8", "txt:-"], check=True,
                          capture_output=True, text=True).stdout
    levels = [int(line.split("gray(")[1].split(")")[0].split(".")[0].rstrip("%"))
              for line in grab.splitlines()[1:] if "gray(" in line]
    return bool(levels) and min(levels) < 128


def check_character_extents(text_box):
    """The extents of the first and the last character, before and after
    scrolling to the end of a paragraph of many lines, hold the character's
    pixels on screen, inside the text box."""
    words = " ".join(["lorem ipsum dolor sit amet"] * 120)
    long_text = "W" + words + " W"
    text_box.queryEditableText().setTextContents(long_text)
    text = text_box.queryText()
    box = text_box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    last = len(long_text) - 1
    seen = []
    for keys, offset in (("ctrl+Home", 0), ("ctrl+End", last)):
        press(keys)
        caret = offset if offset == 0 else len(long_text)
        wait_for(lambda: True if text.caretOffset == caret else None, f"the caret at {caret}")
        extents = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        x, y, width, height = extents
        seen.append((offset, (x, y, width, height)))
        inside = (box.x <= x and x + width <= box.x + box.width and
                  box.y <= y and y + height <= box.y + box.height)
        if not inside:
            fail(f"after {keys} character {offset} is reported at {(x, y, width, height)}, "
                 f"outside the text box at {(box.x, box.y, box.width, box.height)}")
        if width <= 0 or height <= 0 or not wait_for(
                lambda: True if ink_in(x, y, width, height) else None,
                f"the pixels of character {offset} at {(x, y, width, height)} after {keys}", 5):
            fail(f"character {offset} is not drawn at {(x, y, width, height)}")
    print(f"character extents in a scrolled text box at {(box.x, box.y, box.width, box.height)}: "
          f"{seen}")


def check_context_menu(app, text_box):
    """Shift+F10 opens the text box's own context menu, with nothing added;
    Up and Return there run its last item, Select All."""
    before = text_box.queryText().getText(0, -1)

    # Qt lists no popup among the application's children; a popup menu is
    # seen in the event of its showing.
    shown_menus = []
    hidden_menus = []

    def on_showing(event):
        if event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
            (shown_menus if event.detail1 else hidden_menus).append(event.source)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    context = GLib.MainContext.default()

    def menu(seen):
        while context.iteration(False):
            pass
        return seen[0] if seen else None

    press("shift+F10")
    shown = wait_for(lambda: menu(shown_menus), "context menu after Shift+F10")
    # Qt's standard items carry their shortcut in the caption after a tab.
    items = [item.name.split("\t")[0] for item in children(shown)
             if item.getRole() == pyatspi.ROLE_MENU_ITEM]
    expected = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]
    if items != expected:
        fail(f"Shift+F10 opened a menu of {items}, not the text box's {expected}")
    press("Up")
    press("Return")
    text = text_box.queryText()
    wait_for(lambda: True if text.getNSelections() == 1 and
             text.getSelection(0) == (0, len(before)) else None,
             "Select All from the context menu to select the whole text")
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    if text.getText(0, -1) != before:
        fail("the context menu changed the text")
    print(f"Shift+F10: context menu {items}")


def check_overflow_report(app, text_box, encrypt_keys):
    long_text = "a" * 7000
    text_box.queryEditableText().setTextContents(long_text)
    subprocess.run(["xdotool", "key", encrypt_keys], check=True)

    def report():
        for window in children(app):
            try:
                if window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    return window
            except GLib.Error:  # closed while being listed
                continue
        return None

    box = wait_for(report, "overflow report")
    if box.name != "Morvane 2":
        fail(f"the report is titled {box.name!r}")
    labels = pyatspi.findAllDescendants(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
    words = " ".join(label.name for label in labels)
    if "Encrypt Text failed: overflow" not in words or "7" not in words:
        fail(f"the report reads {words!r}")
    print(f"overflow report: {words!r}")

    ok = descendant(box, pyatspi.ROLE_PUSH_BUTTON)
    ok.queryAction().doAction(0)
    wait_for(lambda: None if report() else True, "closing of the report")
    if text_box.queryText().getText(0, -1) != long_text:
        fail("the refused text was changed")


def main():
    app = wait_for(application, "accessible application 'morvane2'")
    text_box = check_window(app)
    check_character_extents(text_box)
    check_context_menu(app, text_box)
    check_overflow_report(app, text_box, sys.argv[1])


if __name__ == "__main__":
    main()
