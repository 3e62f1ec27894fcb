"""What a screen reader sees of the running program, through AT-SPI.

Checks the frame, the text box by its accessible name with its text, the File
menu with its two items in order and their shortcuts (the key binding in the
"mnemonic;path;accelerator" form), the text's font and colours, every text call at offsets outside, within
and past the text of the opening window, each answering within a deadline,
after which the window still repaints and takes a key, offsets, counts, the
caret, selections and text-changed events in characters with emoji, a
combining mark and U+2028 in the text, walks by "after" and "before" that
visit every unit once and end, the extents of characters in a scrolled
text and in a line, left to right and right to left, against the pixels drawn
there and the character at points inside them, the text box's context menu that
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

# A call that takes longer fails the test: far beyond any answer's time on a
# loaded machine, far short of a hang.
CALL_DEADLINE_MS = 5000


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


def grab(x, y, width, height):
    """The screen's pixels in the rectangle."""
    return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


BOUNDARIES = {"char": pyatspi.TEXT_BOUNDARY_CHAR,
              "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
              "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
              "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
              "line end": pyatspi.TEXT_BOUNDARY_LINE_END}


def ask(what, call, *args):
    """The call's answer; a call that does not answer within the deadline fails the test."""
    try:
        return call(*args)
    except GLib.Error as error:
        fail(f"{what} did not answer: {error.message}")


def check_text_calls(text_box):
    """On the opening window ("The Text", all of it selected), every boundary
    call at offsets outside, within, at the end of and past the text answers
    in time; one outside the text answers as at the caret, on every Qt. Then
    the window still repaints and takes a key."""
    pyatspi.setTimeout(CALL_DEADLINE_MS, 15000)
    text = text_box.queryText()
    caret = text.caretOffset
    calls = {"at": text.getTextAtOffset, "before": text.getTextBeforeOffset,
             "after": text.getTextAfterOffset}
    answered = 0
    for name, boundary in BOUNDARIES.items():
        for call_name, call in calls.items():
            at_caret = ask(f"{call_name} the caret by {name}", call, caret, boundary)
            for offset in (-2, -1, 0, 3, 8, 9, 100, 2**31 - 1):
                answer = ask(f"{call_name} {offset} by {name}", call, offset, boundary)
                answered += 1
                if offset < 0 or offset > 8:
                    expected = tuple(at_caret)
                    if tuple(answer) != expected:
                        fail(f"{call_name} {offset} by {name} gave {tuple(answer)}, "
                             f"not {expected}")
    for start, end in ((-1, 3), (0, -1), (0, 2**31 - 1), (8, 9), (-2, -1)):
        ask(f"the text from {start} to {end}", text.getText, start, end)
    ask("the attributes at -1", text.getAttributeRun, -1, False)
    ask("the character at -1", text.getCharacterAtOffset, -1)
    ask("the character extents at -1", text.getCharacterExtents, -1, pyatspi.DESKTOP_COORDS)

    box = text_box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    before = grab(box.x, box.y, box.width, box.height)
    press("z")
    wait_for(lambda: True if text.getText(0, -1) == "z" else None, "the key z to replace the text")
    wait_for(lambda: True if grab(box.x, box.y, box.width, box.height) != before else None,
             "the window to repaint after the key", 5)
    print(f"{answered} boundary calls at offsets -2 to 2^31-1 answered within "
          f"{CALL_DEADLINE_MS} ms; the window then repainted and took a key")


# A text to walk: sentences, paragraphs, an empty one, an emoji, a paragraph
# that wraps, and a closing line break.
WALKED_TEXT = ("Attack at dawn. Retreat at noon!\nWhy? Because.\n\n  "
               + " ".join(["lorem ipsum dolor sit amet"] * 12) + " \U0001F600 end.\n")


def walked_units(text, boundary, count):
    """The units a walk by the boundary visits, from the unit at each offset:
    every unit but an empty one (an empty line is a unit), and none that
    starts inside the one before it."""
    lines = boundary in (pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END)
    units = []
    for offset in range(count + 1):
        _, start, end = text.getTextAtOffset(offset, boundary)
        if start == end and not lines:
            continue
        if units and (start < units[-1][1] or (start, end) == units[-1]):
            continue
        units.append((start, end))
    return units


def walk(text, boundary, units, forward):
    """The units a client visits from the first by "after", or from the last
    by "before", until there is none; at most one past every unit."""
    call = text.getTextAfterOffset if forward else text.getTextBeforeOffset
    _, start, end = text.getTextAtOffset(0 if forward else text.characterCount, boundary)
    visited = []
    if start != end or (units and (start, end) == units[0 if forward else -1]):
        visited.append((start, end))
    while len(visited) <= len(units):
        unit, start, end = call(start, boundary)
        if start < 0:
            break
        if unit != text.getText(start, end):
            fail(f"the unit from {start} to {end} reads {unit!r}, the text there "
                 f"{text.getText(start, end)!r}")
        visited.append((start, end))
    return visited if forward else visited[::-1]


def check_walks(text_box):
    """By every boundary AT-SPI has, a walk forward by "after" and back by
    "before" visits every unit the text has there once, in order, and ends."""
    text = text_box.queryText()
    text_box.queryEditableText().setTextContents(WALKED_TEXT)
    wait_for(lambda: True if text.getText(0, -1) == WALKED_TEXT else None, "the text to walk")
    count = text.characterCount
    seen = {}
    for name, boundary in BOUNDARIES.items():
        units = walked_units(text, boundary, count)
        for forward in (True, False):
            visited = walk(text, boundary, units, forward)
            if visited != units:
                fail(f"a walk by {name} {'after' if forward else 'before'} visits {visited}, "
                     f"not the units {units}")
        seen[name] = len(units)
    print(f"walks by after and before visit every unit once and end: {seen}")


def check_attributes(text_box):
    """The opening text's attributes: the box's font as set, and its colours."""
    attributes, start, end = text_box.queryText().getAttributeRun(3, False)
    if isinstance(attributes, str):
        attributes = [pair.strip() for pair in attributes.split(";") if pair.strip()]
    found = dict(pair.split(":", 1) for pair in attributes)
    expected = {"family-name": '"Times New Roman"', "size": "14.25", "style": "normal",
                "fg-color": "0,0,0", "bg-color": "255,255,255", "vertical-align": "baseline",
                "justification": "left"}
    if found != expected or (start, end) != (0, 8):
        fail(f"the opening text's attributes read {found} from {start} to {end}, "
             f"not {expected} from 0 to 8")
    print(f"attributes: {found}")


def check_characters(text_box):
    """With characters beyond U+FFFF, a combining mark and a line separator in
    the text, AT-SPI reads offsets, the count, the caret and selections in
    characters."""
    text = text_box.queryText()
    for content, characters in (("\U0001F600\U0001F600abc", ["\U0001F600", "\U0001F600", "a", "b", "c"]),
                                ("e\u0301\U0001F600\u2028x", ["e", "\u0301", "\U0001F600", "\u2028", "x"])):
        text_box.queryEditableText().setTextContents(content)
        wait_for(lambda: True if text.getText(0, -1) == content else None, f"the text {content!r}")
        if text.characterCount != len(characters):
            fail(f"{content!r} has {text.characterCount} characters for AT-SPI, not {len(characters)}")
        seen = [text.getText(i, i + 1) for i in range(len(characters))]
        if seen != characters:
            fail(f"{content!r} reads {seen} character by character")
        press("ctrl+End")
        wait_for(lambda: True if text.caretOffset == len(characters) else None,
                 f"the caret at {len(characters)} after ctrl+End in {content!r}")
        text.setSelection(0, 2, 4)
        if text.getSelection(0) != (2, 4):
            fail(f"a selection set from 2 to 4 in {content!r} reads {text.getSelection(0)}")
        if text.getText(2, 4) != "".join(characters[2:4]):
            fail(f"characters 2 to 4 of {content!r} read {text.getText(2, 4)!r}")
    last = text.getTextAtOffset(4, pyatspi.TEXT_BOUNDARY_CHAR)
    if tuple(last) != ("x", 4, 5) or text.getCharacterAtOffset(4) != ord("x"):
        fail(f"the last character reads {tuple(last)}, {text.getCharacterAtOffset(4)}")
    check_text_events(text_box)
    print("emoji, a combining mark and U+2028: counts, characters, the caret and selections "
          "in characters")


def check_text_events(text_box):
    """Typing and deleting after emoji: the text-changed events give their
    place and the deleted length in characters."""
    text = text_box.queryText()
    content = "\U0001F600\U0001F600abc"
    text_box.queryEditableText().setTextContents(content)
    wait_for(lambda: True if text.getText(0, -1) == content else None, f"the text {content!r}")
    seen = []

    def on_change(event):
        if event.source == text_box:
            seen.append((event.type.minor, event.detail1, event.detail2, event.any_data))

    events = ("object:text-changed:insert", "object:text-changed:delete")
    pyatspi.Registry.registerEventListener(on_change, *events)
    context = GLib.MainContext.default()

    def heard(count):
        while context.iteration(False):
            pass
        return True if len(seen) >= count else None

    press("ctrl+End")
    press("z")
    wait_for(lambda: heard(1), "the text-changed event of z typed after the emoji")
    text.setCaretOffset(2)
    press("BackSpace")
    wait_for(lambda: heard(2), "the text-changed event of Backspace after the emoji")
    pyatspi.Registry.deregisterEventListener(on_change, *events)
    expected = [("insert", 5, 1, "z"), ("delete", 1, 1, " ")]
    if seen != expected:
        fail(f"typing z at the end of {content!r} and Backspace after its emoji sent {seen}, "
             f"not {expected}")
    if text.getText(0, -1) != "\U0001F600abcz":
        fail(f"the text reads {text.getText(0, -1)!r} after z and Backspace")
    print(f"text-changed events in characters: {seen}")


def inked_columns(x, y, width, height):
    """The screen's columns in the rectangle that hold a dark pixel, but for
    those dark from top to bottom: the box's frame and the caret, not text,
    whose letters are shorter than its lines."""
    pixels = grab(x, y, width, height)
    columns = set()
    for column in range(width):
        dark = 0
        for row in range(height):
            at = 3 * (row * width + column)
            red, green, blue = pixels[at], pixels[at + 1], pixels[at + 2]
            dark += 0.299 * red + 0.587 * green + 0.114 * blue < 128
        if 0 < dark < height:
            columns.add(x + column)
    return columns


def across_quarters(x, y, width, height):
    """The points a quarter and three quarters across the rectangle, halfway
    down: either side of a character's middle, where the nearest caret is
    the one before it on one side and the one after it on the other."""
    return [(x + width // 4, y + height // 2), (x + width * 3 // 4, y + height // 2)]


# One paragraph of many lines of the words between two of the letter, and a
# short line; left to right and right to left.
EXTENTS_ROWS = (("left to right", "lorem ipsum dolor sit amet", "W", "The Text"),
                ("right to left", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", "\u05e9",
                 "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"))


def check_character_extents(text_box):
    """Left to right and right to left: the extents of the first and the last
    character, before and after scrolling to the end of a paragraph of many
    lines, hold the character's pixels on screen, inside the text box, and
    the character at a quarter and three quarters across them is itself. In
    a short line, with the caret at its end, the first character's extents
    hold the line's first inked column in reading order (the rightmost right
    to left), the character at either side of each one's middle is itself,
    and beyond the line's end there is none."""
    text = text_box.queryText()
    box = text_box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    seen = []

    def extents_of(offset, keys):
        x, y, width, height = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        seen.append((offset, (x, y, width, height)))
        for px, py in across_quarters(x, y, width, height):
            found = text.getOffsetAtPoint(px, py, pyatspi.DESKTOP_COORDS)
            if found != offset:
                fail(f"after {keys} the character at {(px, py)}, inside character {offset}'s "
                     f"extents {(x, y, width, height)}, is {found}")
        return x, y, width, height

    for name, words, letter, line in EXTENTS_ROWS:
        long_text = letter + " " + " ".join([words] * 120) + " " + letter
        text_box.queryEditableText().setTextContents(long_text)
        last = len(long_text) - 1
        for keys, offset in (("ctrl+Home", 0), ("ctrl+End", last)):
            press(keys)
            caret = offset if offset == 0 else len(long_text)
            wait_for(lambda: True if text.caretOffset == caret else None, f"the caret at {caret}")
            x, y, width, height = extents_of(offset, f"{keys} {name}")
            inside = (box.x <= x and x + width <= box.x + box.width and
                      box.y <= y and y + height <= box.y + box.height)
            if not inside:
                fail(f"after {keys} {name} character {offset} is reported at "
                     f"{(x, y, width, height)}, outside the text box at "
                     f"{(box.x, box.y, box.width, box.height)}")
            if width <= 0 or height <= 0 or not wait_for(
                    lambda: True if ink_in(x, y, width, height) else None,
                    f"the pixels of character {offset} at {(x, y, width, height)} after {keys} "
                    f"{name}", 5):
                fail(f"{name} character {offset} is not drawn at {(x, y, width, height)}")

        text_box.queryEditableText().setTextContents(line)
        press("ctrl+End")
        wait_for(lambda: True if text.caretOffset == len(line) else None,
                 f"the caret at the end of {line!r}")
        rects = [extents_of(offset, f"ctrl+End in {line!r}") for offset in range(len(line))]
        x, y, width, height = rects[0]
        columns = wait_for(lambda: inked_columns(box.x, y, box.width, height) or None,
                           f"the pixels of {line!r}", 5)
        first = max(columns) if name == "right to left" else min(columns)
        if not x <= first < x + width:
            fail(f"the first character of {line!r} is reported at {(x, y, width, height)}, "
                 f"the line's first inked column in reading order is {first}")
        beyond = (min(r[0] for r in rects) - 2 if name == "right to left"
                  else max(r[0] + r[2] for r in rects) + 1)
        found = text.getOffsetAtPoint(beyond, y + height // 2, pyatspi.DESKTOP_COORDS)
        if found != -1:
            fail(f"beyond the end of {line!r}, at x {beyond}, the character is {found}, not -1")
    print(f"character extents in a scrolled text box at {(box.x, box.y, box.width, box.height)} "
          f"and in a line, left to right and right to left: {seen}")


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
    check_attributes(text_box)
    check_text_calls(text_box)
    check_characters(text_box)
    check_walks(text_box)
    check_character_extents(text_box)
    check_context_menu(app, text_box)
    check_overflow_report(app, text_box, sys.argv[1])


if __name__ == "__main__":
    main()
