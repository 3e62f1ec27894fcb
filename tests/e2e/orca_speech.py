"""Reads what Orca spoke from its debug log.

  orca_speech.py wait LOG FROM SECONDS REGEX
      Waits until the utterances logged from line FROM on (1-based), joined
      by " | ", hold a match of the regular expression, then prints them one
      a line and, last, the number of the log's next line. Fails (status 1)
      when SECONDS pass first, printing what was spoken.

Orca logs each utterance as a line "SPEECH OUTPUT: 'text'" with its voice
after it; a key it echoes is logged as "SPEECH OUTPUT: 'key '".
"""
import re
import sys
import time

# The voice follows the closing quote, as a dict or a list of one, sometimes
# after a space or a voice's name; the text itself may hold quotes.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:voice=\w+\s*)?[\[{]")


def utterances(log, start):
    """The utterances logged from line START on, and the number of the line after the last line read."""
    found = []
    number = start
    with open(log, encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            if number < start:
                continue
            match = UTTERANCE.search(line)
            if match:
                found.append(match.group(1).strip())
    return found, max(number + 1, start)


def main():
    _, log, start, seconds, pattern = sys.argv[1:6]
    wanted = re.compile(pattern)
    deadline = time.monotonic() + float(seconds)
    while True:
        spoken, next_line = utterances(log, int(start))
        if wanted.search(" | ".join(spoken)):
            print("\n".join(spoken))
            print(next_line)
            return
        if time.monotonic() >= deadline:
            heard = " | ".join(spoken) or "nothing"
            print(f"FAIL: within {seconds} s Orca did not speak /{pattern}/; it spoke: {heard}",
                  file=sys.stderr)
            sys.exit(1)
        time.sleep(0.05)


if __name__ == "__main__":
    main()
