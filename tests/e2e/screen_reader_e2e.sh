#!/usr/bin/env bash
# What the Orca screen reader speaks while a user works the program with real
# keys: the window at start, typed characters echoed, F10 naming File before
# its first item, each item's shortcut on arrival, the announcement of the new
# text after Ctrl+E and Ctrl+D and after a command chosen from the menu, and
# the overflow report as an alert in full; with "where-am-i", Orca's Where Am
# I on a menu item instead. Prints what Orca spoke at each step.
# Orca 51 names roles where earlier ones did not ("File menu") and ends fewer
# utterances with a full stop; the expected speech is that of the Orca
# installed. Where Am I is skipped (status 77) where Orca holds no grab of its
# key in this session.
# Usage: screen_reader_e2e.sh PROGRAM [where-am-i]
#
# Orca refuses to start while another Orca of the same user runs (it asks
# pgrep), so Orca, the program and their D-Bus session run in a PID namespace
# of their own, where Orca sees no other test's Orca; everything started there
# ends with it. The X server runs outside, where it sees the other tests' X
# servers and takes a display of its own. Speech goes through
# speech-dispatcher to its generic module, which writes each text to a file:
# the usual synthesizer stalls without a sound device. What Orca spoke is read
# from its debug log, which orca-customizations.py makes line-buffered.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
case ${SCREEN_READER_TEST_STAGE:-} in
  "")
    begin_x_session
    export work
    as_user=()
    [ "$(id -u)" -eq 0 ] || as_user=(--user --map-current-user)
    # The namespace's own /proc, for pgrep to list its processes only, is
    # mounted where no other namespace sees it: in a chroot, whose root is no
    # mount point, only /proc itself can be made private.
    SCREEN_READER_TEST_STAGE=namespace unshare "${as_user[@]}" --pid --fork --mount \
      --propagation unchanged --kill-child -- bash -c '
        mount --make-rprivate / 2>/dev/null || mount --make-private /proc
        mount -t proc proc /proc
        exec bash "$0" "$@"' "$0" "$@"
    exit ;;
esac
program=$1
# In the namespace: the test's home, runtime and cache folders are the ones
# begin_x_session made and exported; a D-Bus session of its own there.
start_session_bus
mkdir -p "$work/orca" "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<END
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "alsa"
AudioALSADevice "null"
END
# shellcheck disable=SC2016 # $DATA is the module's, filled in for each text
printf '%s\n' "GenericExecuteSynth \"printf '%s\\\\n' \\'\$DATA\\' >>$work/spoken.txt\"" \
  'AddVoice "en" "MALE1" "default"' >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf"
cat >"$work/orca/orca-customizations.py" <<END
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
END
log=$work/orca.log

# Waits until Orca has spoken what REGEX matches (on the utterances since the
# last step, joined by " | ") and prints them. Usage: expect_speech STEP REGEX
next_line=1
expect_speech() {
  local heard
  heard=$(/usr/bin/python3 "$here/orca_speech.py" wait "$log" "$next_line" 20 "$2") ||
    fail "$1"
  next_line=$(tail -n 1 <<<"$heard")
  echo "$1:"
  sed '$d; s/^/  /' <<<"$heard"
}

report_closed() {
  [ "$(xdotool search --onlyvisible --name '^Morvane 2$' | grep -cvx "$window")" -eq 0 ]
}

# What the installed Orca says. Orca 51 names the menu's role and, unlike
# earlier releases, adds no full stop to an utterance that has none.
orca_release=$(orca --version | grep -oE '[0-9]+' | head -n 1)
if [ "$orca_release" -ge 51 ]; then
  file_menu="File menu" stop=""
else
  file_menu="File\\." stop="\\."
fi
# How a command's announcement is spoken: from Qt 6.8 on an announcement,
# spoken as it is; before, a notification's name, which Orca says after its
# role and, before Orca 51, ends with a full stop where it has none.
# Usage: announced WORDS [STOP]: STOP is the text's own final full stop, if any.
announced() {
  local words=$1 own=${2:-}
  if [ "$qt_announces" = yes ]; then
    echo "(^| \\| )$words$own( \\||$)"
  else
    echo "(^| \\| )notification $words${own:-$stop}( \\||$)"
  fi
}
qt_announces=$(/usr/bin/python3 -c 'import sys; v = tuple(map(int, sys.argv[1].split("."))); print("yes" if v >= (6, 8) else "no")' "${MORVANE_QT_VERSION:?the Qt version the program was built with}")

# Orca, then the program, focused, as the window opens.
start_session() {
  orca -u "$work/orca" --debug-file "$log" >"$work/orca.out" 2>&1 &
  wait_until 30 "Orca to start" grep -qs "SPEECH OUTPUT: 'Screen reader on" "$log"
  expect_speech "Orca starts" "Screen reader on"
  "$program" 2>"$work/program.log" &
  app_pid=$!
  window=$(wait_for_window) || fail "no window"
  focus_window "$window"
  expect_speech "start" "Morvane 2( frame)?.* \| Text text\.? \| The Text selected\.?"
}

# F10 names File alone, with no item after it. Orca echoes the key before or
# after it names the menu; the step before may still end first.
open_file_menu() {
  send_keys F10
  expect_speech "F10" "(^| \| )(F10 \| $file_menu|$file_menu \| F10)$"
}

run_session() {
  start_session
  send_keys h e l l o
  # The selected opening text is replaced by the first letter, which Orca may
  # say among the echoes.
  expect_speech "typing hello" "^h \|(.* \|)? e \|(.* \|)? l \|(.* \|)? l \|(.* \|)? o"
  paste_text "attack at dawn"
  expect_speech "pasting attack at dawn" "."
  send_keys ctrl+e
  expect_speech "Ctrl+E" "$(announced 'Encrypted\. MCGGDUDBQYRDOR')"
  send_keys ctrl+d
  expect_speech "Ctrl+D" "$(announced 'Decrypted\. ATTACK AT DAWN')"
  open_file_menu
  send_keys Down
  expect_speech "Down" "Encrypt Text\.?( \|)? Ctrl\+E"
  send_keys Down
  expect_speech "Down" "Decrypt Text\.?( \|)? Ctrl\+D"
  send_keys Up
  expect_speech "Up" "Encrypt Text\.?( \|)? Ctrl\+E"
  send_keys Return
  expect_speech "Return" "$(announced 'Encrypted\. MCGGDUDBQYRDOR')"
  open_file_menu
  send_keys Return
  expect_speech "Return, with no item highlighted" "Encrypt Text\.?( \|)? Ctrl\+E"
  send_keys Return
  expect_speech "Return on Encrypt Text" "$(announced 'Encrypted\. AQRLKFFBSJIMWZ')"
  # The announcement stops at the end of the new text's first sentence, or
  # else at a word within about 80 characters: its utterance ends there,
  # whatever key echo comes after it. (Which words, exactly, the in-process
  # test of the announcement checks.)
  paste_text "Hi there. How are you?"
  expect_speech "pasting a text of two sentences" "."
  send_keys ctrl+e
  expect_speech "Ctrl+E, to the first sentence's end" "$(announced "Encrypted\\. [A-Z ,']*" "[.?!]")"
  send_keys ctrl+d
  expect_speech "Ctrl+D, first sentence only" "$(announced 'Decrypted\. HI THERE' '\.')"
  paste_text "$(printf 'word %.0s' {1..40})"
  expect_speech "pasting 40 words" "."
  send_keys ctrl+e ctrl+d
  expect_speech "Ctrl+E, Ctrl+D, cut at a word" "$(announced 'Decrypted\. WORD( WORD){15}')"
  paste_text "$(printf 'a%.0s' {1..7000})"
  expect_speech "pasting 7,000 characters" "."
  send_keys ctrl+e
  expect_speech "Ctrl+E on 7,000 characters" "Encrypt Text failed: overflow\. The text has 7,000 characters, line breaks counting as two; at most 6,553 can be processed\..* OK"
  send_keys Return
  wait_until 10 "Return to close the report" report_closed
  # No window manager gives the input focus back to the window.
  focus_window "$window"
  expect_speech "dismissing the report" "Text text"
  close_window "$window"
  wait_for_exit "the program"
  }

# Orca's Where Am I (keypad Enter) on a menu item says the item, its shortcut
# and its place. Orca 48 also lets the key through to the menu, which runs the
# item: the program is closed after it. Orca 51 takes its commands' keys
# through key grabs; where AT-SPI gives it none, as in a session without a
# desktop, it lets them through unasked, and Where Am I cannot be asked.
where_am_i_session() {
  start_session
  open_file_menu
  send_keys Down
  expect_speech "Down" "Encrypt Text\.?( \|)? Ctrl\+E"
  if grep -qs "AT-SPI returned grab id 0 for BINDING: KP_Enter mods=0 " "$log"; then
    echo "SKIP: Where Am I: Orca $orca_release holds no grab of keypad Enter in this session"
    exit 77
  fi
  send_keys KP_Enter
  expect_speech "Where Am I" "Encrypt Text\. \| Ctrl\+E\. \| 1 of [0-9]"
  close_window "$window"
  wait_for_exit "the program"
  echo "PASS: Where Am I on a menu item says the item, its shortcut and its place"
}

case ${2:-} in
  "") run_session ;;
  where-am-i) where_am_i_session ;;
  *) fail "no such session: $2" ;;
esac
