"""What a screen reader sees of the running program, through AT-SPI.

Checks the frame, the text box by its accessible name with its text, the File
menu with its two items in order and their shortcuts, and the text of an
overflow report, which it then dismisses through its OK button. Run under
Debian's /usr/bin/python3 (python3-pyatspi), in the program's D-Bus session,
with the keycodes of Ctrl+E on the X server's keymap as its argument.
"""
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
    expected = [("Encrypt Text", ["Ctrl+E"]), ("Decrypt Text", ["Ctrl+D"])]
    if seen != expected:
        fail(f"File menu holds {seen}, not {expected}")
    print(f"frame 'Morvane 2'; text box 'Text' reads 'The Text'; File menu: {seen}")
    return text_box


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
    check_overflow_report(app, text_box, sys.argv[1])


if __name__ == "__main__":
    main()
