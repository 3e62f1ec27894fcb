"""Reads what Orca spoke from its debug log.

  orca_speech.py lines LOG FROM
      Prints the utterances logged from line FROM on (1-based), one a line.
  orca_speech.py wait LOG FROM SECONDS PATTERN...
      Waits until the utterances logged from line FROM on hold, in order, one
      matching each regular expression (a whole-utterance match), then prints
      them all and the number of the log's next line on the last line. Fails
      (status 1), printing what was spoken, when SECONDS pass first.

Orca logs each utterance as a line "SPEECH OUTPUT: 'text'" with, for some,
the voice after it; a key it echoes is logged as "SPEECH OUTPUT: 'key '".
"""
import re
import sys
import time

# The voice follows the closing quote, as a dict or a list of one, sometimes
# after a space or a voice's name; the text itself may hold quotes.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:voice=\w+\s*)?[\[{]")


def utterances(log, start):
    """(utterance, line number after it) of every SPEECH OUTPUT line from START."""
    found = []
    with open(log, encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            if number < start:
                continue
            match = UTTERANCE.search(line)
            if match:
                found.append((match.group(1).strip(), number + 1))
    return found


def matched(spoken, patterns):
    """The index after the last utterance that completes the patterns, or None."""
    wanted = [re.compile(p) for p in patterns]
    at = 0
    for index, (text, _) in enumerate(spoken):
        if at < len(wanted) and wanted[at].fullmatch(text):
            at += 1
            if at == len(wanted):
                return index + 1
    return None


def main():
    command, log, start = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if command == "lines":
        for text, _ in utterances(log, start):
            print(text)
        return
    seconds, patterns = float(sys.argv[4]), sys.argv[5:]
    deadline = time.monotonic() + seconds
    while True:
        spoken = utterances(log, start)
        end = matched(spoken, patterns)
        if end is not None:
            for text, _ in spoken[:end]:
                print(text)
            print(spoken[end - 1][1])
            return
        if time.monotonic() >= deadline:
            heard = "; ".join(repr(text) for text, _ in spoken) or "nothing"
            print(f"FAIL: within {seconds:g} s Orca did not speak {patterns}; it spoke {heard}",
                  file=sys.stderr)
            sys.exit(1)
        time.sleep(0.05)


if __name__ == "__main__":
    main()
