# Helpers for the end-to-end tests: a private X server, the program in it and
# the real keyboard and clipboard. Source it, then call begin_x_session.
# Python helpers run under Debian's /usr/bin/python3, which has python3-xlib.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The test's deadline, in seconds since the epoch: every wait ends by it, so
# that a test that runs out of time names the step it was waiting for rather
# than being killed by CTest. CTest passes the seconds a test may take, less
# a margin, in MORVANE_TEST_SECONDS; a script run by hand gets 300 s. It is
# exported, so that a script the test runs in a session of its own keeps it.
: "${MORVANE_TEST_DEADLINE:=$((EPOCHSECONDS + ${MORVANE_TEST_SECONDS:-300}))}"
export MORVANE_TEST_DEADLINE

# Makes a scratch folder, $work, sets the environment the tests rely on and
# starts a private X server; folder and server go when the script exits, and
# so does the program if it still runs ($app_pid).
begin_x_session() {
  work=$(mktemp -d)
  trap 'end_x_session' EXIT
  set_test_environment
  start_watchdog
  start_xvfb
}

end_x_session() {
  kill "${app_pid:-}" "${bus_pid:-}" 2>/dev/null || true
  stop_watchdog
  stop_xvfb
  rm -rf "$work"
}

# What the tests see does not depend on the desktop they are started from nor
# on the tests that run beside them: the X11 platform, the Fusion style, no
# scale factor (a test that scales sets its own), a fixed locale, no desktop's
# theme, input method, session bus or user settings, and folders of the
# test's own for what a user's home, cache and runtime folder would hold. The
# runtime folder is where D-Bus's accessibility bus and a compositor put their
# sockets; with none set, the accessibility bus takes ~/.cache/at-spi/bus, one
# path that every test's bus would replace.
set_test_environment() {
  local name
  for name in $(compgen -e); do
    case $name in
      QT_* | LC_* | LANGUAGE | DISPLAY | XAUTHORITY | WAYLAND_* | XDG_SESSION_* | \
        XDG_CURRENT_DESKTOP | DESKTOP_SESSION | KDE_* | GNOME_* | GTK_* | GDK_* | XMODIFIERS | \
        XCURSOR_* | XDG_CONFIG_DIRS | XDG_DATA_DIRS | XDG_STATE_HOME | DBUS_SESSION_BUS_ADDRESS | \
        AT_SPI_* | SESSION_MANAGER | SWAYSOCK | I3SOCK) unset "$name" ;;
    esac
  done
  export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion LANG=C.UTF-8 LC_ALL=C.UTF-8
  mkdir -m 700 "$work/home" "$work/cache" "$work/config" "$work/data" "$work/state" \
    "$work/runtime" "$work/tmp"
  export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work/tmp"
}

# Starts a D-Bus session bus of the test's own, as a desktop has one, with its
# socket in the test's runtime folder, and exports its address; it ends with
# the test, and with it the accessibility bus it starts on demand. Start it
# once the X server runs: the accessibility bus announces itself on the
# display it finds.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
    --print-address=3 3>"$work/bus-address" 2>"$work/dbus.log" &
  bus_pid=$!
  wait_until 10 "the D-Bus session bus to start" bus_started
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

bus_started() {
  [ -s "$work/bus-address" ] && return 0
  kill -0 "$bus_pid" 2>/dev/null || fail "the D-Bus session bus did not start: $(cat "$work/dbus.log")"
  return 1
}

# Ends the test at its deadline, should a step outlast it without a wait of
# its own ending first, naming the last step a wait began.
start_watchdog() {
  local script=$$
  (
    # The sleep holds none of the test's output open, which CTest reads to
    # its end, and ends with the watchdog.
    sleep $((MORVANE_TEST_DEADLINE - EPOCHSECONDS + 5)) </dev/null >/dev/null 2>&1 &
    trap 'kill $!; exit 0' TERM
    wait $!
    echo "FAIL: the test's deadline passed during: $(cat "$work/step" 2>/dev/null || echo "its start")" >&2
    pkill -TERM -P "$script"
    kill -TERM "$script" 2>/dev/null
  ) &
  watchdog_pid=$!
  trap 'exit 1' TERM
}

stop_watchdog() { kill "${watchdog_pid:-}" 2>/dev/null || true; }

# The end of a wait of SECONDS seconds begun now, in seconds since the epoch:
# at most the test's deadline.
wait_end() {
  local end=$((EPOCHSECONDS + $1))
  echo $((end < MORVANE_TEST_DEADLINE ? end : MORVANE_TEST_DEADLINE))
}

# Prints the seconds left until END (from wait_end) and notes WHAT as the
# step; fails naming WHAT when none are left. Usage: seconds_left END WHAT
seconds_left() {
  note_step "$2"
  [ "$1" -gt "$EPOCHSECONDS" ] || fail "the test's deadline passed before waiting for $2"
  echo $(($1 - EPOCHSECONDS))
}

# Fails the test for a wait that ran out at END (from wait_end) while
# waiting for WHAT. Usage: wait_ran_out SECONDS END WHAT
wait_ran_out() {
  [ "$2" -lt "$MORVANE_TEST_DEADLINE" ] || fail "the test's deadline passed waiting for $3"
  fail "timed out after $1 s waiting for $3"
}

# Notes the step that begins, for the watchdog to name.
note_step() { [ -z "${work:-}" ] || printf '%s\n' "$1" >"$work/step" 2>/dev/null || true; }

# Runs a check until it succeeds, a few times a second; after SECONDS, or at
# the test's deadline, fails the test naming WHAT. Usage: wait_until SECONDS WHAT CHECK...
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local end
  end=$(wait_end "$seconds")
  note_step "$what"
  until "$@"; do
    [ "$EPOCHSECONDS" -lt "$end" ] || wait_ran_out "$seconds" "$end" "$what"
    sleep 0.05
  done
}

# Starts Xvfb on a free display and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until 10 "Xvfb to start" xvfb_started
  export DISPLAY=":$(cat "$work/display")"
}

xvfb_started() {
  [ -s "$work/display" ] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  return 1
}

stop_xvfb() { kill "$xvfb_pid" 2>/dev/null || true; }

# Waits for the visible top-level window titled TITLE ("Morvane 2" unless
# given) and prints its id. Usage: wait_for_window [TITLE]
wait_for_window() {
  local seconds title=${1:-Morvane 2}
  seconds=$(seconds_left "$(wait_end 30)" "the window to show") || return
  timeout "$seconds" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1
}

# Prints the keycodes of each key or chord given (xdotool's names: F10,
# ctrl+a, Z), one line each, looked up on the X server's keymap: a test sends
# the key it names and no modifier that a keysym's level on some keymap needs.
# Each chord is looked up once a session. Usage: key_codes CHORD...
key_codes() {
  local chord cache lookup
  lookup=$(dirname "${BASH_SOURCE[0]}")/keycodes.py
  for chord in "$@"; do
    cache=${work:+$work/keycodes/$chord}
    if [ -z "$cache" ]; then
      /usr/bin/python3 "$lookup" "$chord" || return
      continue
    fi
    if [ ! -s "$cache" ]; then
      mkdir -p "$work/keycodes"
      /usr/bin/python3 "$lookup" "$chord" >"$cache.new" || return
      mv "$cache.new" "$cache"
    fi
    cat "$cache"
  done
}

# Presses and releases each key or chord given, in turn. Usage: send_keys CHORD...
# xdotool reads a number as a keycode only where no key is named so: a
# one-digit code (Escape's 9) would send that digit instead, so it is refused.
send_keys() {
  local codes
  codes=$(key_codes "$@") || fail "no keycodes for $*"
  [[ " ${codes//+/ } " != *" "[0-9]" "* ]] ||
    fail "send_keys $*: keycodes '$codes' include one xdotool reads as a digit; send it by name"
  # shellcheck disable=SC2086 # one word a chord
  xdotool key $codes
}

has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

# No window manager runs, so the input focus is given by hand.
focus_window() {
  xdotool windowfocus --sync "$1"
  wait_until 10 "the input focus on window $1" has_focus "$1"
}

# Asks the window to close, as a window manager's close button does.
close_window() {
  note_step "the close request to window $1"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1"
}

# Prints the stacks of the running program's threads; where gdb may not
# attach (a kernel that lets only a parent trace), each thread's name and
# the kernel function it waits in.
thread_stacks() {
  local task
  timeout 60 gdb -q -batch -nx -iex 'set debuginfod enabled off' -p "$app_pid" \
    -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' && return
  echo "(gdb could not attach to process $app_pid)"
  for task in /proc/"$app_pid"/task/*; do
    echo "thread ${task##*/} $(cat "$task/comm" 2>/dev/null) waits in $(cat "$task/wchan" 2>/dev/null)"
  done
}

# The program's windows still mapped: those its process sets as its own, and
# the $window a test closed, which is another process's child's where a tool
# such as strace runs the program.
mapped_windows() {
  {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true
    if [ -n "${window:-}" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$window"
    fi
  } | sort -u
}

# Waits for the program ($app_pid) to end after its one close request; fails
# unless it ends within 20 s with status 0, saying whether its windows still
# show and what its threads wait in. A close request is not asked twice: a
# program that a window manager's close button does not end is a fault.
# Usage: wait_for_exit WHAT
wait_for_exit() {
  local status=0 seconds end
  end=$(wait_end 20)
  seconds=$(seconds_left "$end" "$1 to end after the close request")
  if ! timeout "$seconds" tail --pid="$app_pid" -s 0.05 -f /dev/null; then
    [ "$end" -lt "$MORVANE_TEST_DEADLINE" ] || echo "(the test's deadline passed)" >&2
    fail "$1 did not end within $seconds s of the close request (windows still shown:" \
      "$(mapped_windows | wc -w)); its threads:"$'\n'"$(thread_stacks)"
  fi
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "$1 ended with status $status"
}

# Reads the clipboard; an owner that does not answer within 10 s fails the
# read rather than stalling the test.
read_clipboard() { timeout 10 xclip -selection clipboard -o "$@" 2>/dev/null; }
clipboard_holds() { read_clipboard | cmp -s - <(printf '%s' "$1"); }
clipboard_differs() {
  local held
  held=$(read_clipboard) && [ "$held" != "$1" ]
}

# Puts text on the clipboard, once it is there for others to read. xclip stays
# behind to serve it until another program takes the clipboard; it must not
# hold the caller's output open, which $(copy_text) reads to its end.
set_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard -i >/dev/null
  wait_until 10 "the clipboard to hold the text put on it" clipboard_holds "$1"
}

# Puts text on the clipboard and pastes it over the whole text box, then waits
# until the paste is done, before anything else takes the clipboard (a slow
# program would paste that instead): the program reads a paste before it
# handles the next key, so once a copy right after it has made the program the
# clipboard's owner (Qt offers text/plain, xclip does not), the paste is in.
paste_text() {
  set_clipboard "$1"
  send_keys ctrl+a ctrl+v ctrl+a ctrl+c
  wait_until 10 "the program to take the clipboard after the paste" program_owns_clipboard
  clipboard_holds "$1" || fail "the pasted text copies back as '$(read_clipboard)'"
}
program_owns_clipboard() { read_clipboard -t TARGETS | grep -qx text/plain; }

# Copies the whole text box through the clipboard and prints it.
copy_text() {
  send_keys ctrl+a
  copy_selection
}

# Copies what is selected in the text box through the clipboard and prints it.
# A marker put on the clipboard first keeps an earlier copy from being read as
# this one; so an empty selection, which copies nothing, cannot be read this way.
copy_selection() {
  local marker="(clipboard before the copy, $RANDOM$RANDOM)"
  set_clipboard "$marker"
  send_keys ctrl+c
  wait_until 10 "the text box to copy its text to the clipboard" clipboard_differs "$marker"
  read_clipboard
}

# Presses a key and waits until the text box holds what is expected.
expect_after_key() {
  send_keys "$1"
  expect_text "$2" "after $1"
}

# Waits until the text box holds what is expected. Usage: expect_text EXPECTED [WHEN]
expect_text() {
  local expected=$1 when=${2:-now} shown="" end
  end=$(wait_end 10)
  while :; do
    note_step "$when the text to be '$expected'"
    shown=$(copy_text)
    [ "$shown" = "$expected" ] && return 0
    [ "$EPOCHSECONDS" -lt "$end" ] || fail "$when the text is '$shown', not '$expected'"
    sleep 0.05
  done
}

# Saves a screenshot of the window to FILE (PNG) once two grabs in a row show
# the same pixels and CHECK, run on the grab's PPM file, accepts it: what has
# changed is on screen. Usage: still_screenshot WINDOW FILE [CHECK...]
still_screenshot() {
  local window=$1 file=$2
  shift 2
  local grab="$work/grab.ppm" last="$work/grab-last.ppm" end
  end=$(wait_end 10)
  rm -f "$last"
  note_step "a still picture of window $window for $(basename "$file")"
  while :; do
    import -window "$window" "$grab"
    if [ -f "$last" ] && cmp -s "$grab" "$last" && { [ $# -eq 0 ] || "$@" "$grab"; }; then
      convert "$grab" "$file"
      return 0
    fi
    [ "$EPOCHSECONDS" -lt "$end" ] ||
      fail "by $(date -d "@$end" +%T) window $window showed no still picture${1:+ that $1 accepts} for $(basename "$file")"
    mv "$grab" "$last"
    sleep 0.05
  done
}

# What the key at E's place types alone under the et layout, as the installed
# xkb-data has it: U+FE69 in 2.35 (Debian 12); from 2.42 (Debian 13) on, a
# dead key (dead_e), which types nothing by itself, no compose sequence of
# the C.UTF-8 locale starting with it. Prints nothing for the dead key.
typed_at_e_under_et() {
  grep -qE '<AD03>.*dead_e' /usr/share/X11/xkb/symbols/et || echo '﹩'
}

# Makes LAYOUT (and VARIANT, such as dvorak) the X server's only keyboard
# layout, as setxkbmap does; key and chord names are looked up again on it.
# Usage: set_layout LAYOUT [VARIANT]
set_layout() {
  setxkbmap -layout "$1" -variant "${2:-}" || fail "setxkbmap could not set layout $1 ${2:-}"
  rm -rf "$work/keycodes"
}

# Gray level (0-255) of the pixel at X Y of the window $window as it shows
# now, or of the picture FILE. Usage: pixel X Y [FILE]
pixel() {
  if [ $# -gt 2 ]; then
    convert "$3" -crop "1x1+$1+$2" -depth 8 txt:-
  else
    import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:-
  fi | awk 'NR == 2 { print $3 }'
}

# Starts the program with the settings given, waits for its window and gives
# it the focus; sets $app_pid and $window. Usage: open_window [VAR=VALUE...]
open_window() {
  env "$@" "$program" &
  app_pid=$!
  window=$(wait_for_window) || fail "no window titled Morvane 2${1:+ with $*}"
  focus_window "$window"
}

# Presses and releases Alt, which must highlight File in the menu bar: sets
# $plain, File's pixel before (in the picture FILE where given), and
# $highlighted, after. Usage: alt_highlights_file WHAT [FILE], WHAT naming
# the step should File stay as it was.
alt_highlights_file() {
  plain=$(file_pixel "${@:2}")
  send_keys alt
  wait_until 10 "$1: releasing Alt to highlight File (its pixel still $plain)" file_changed
  highlighted=$(file_pixel)
}

# Gray level (0-255) of the pixel at X Y of the picture FILE, as one number.
# Usage: gray_level FILE X Y
gray_level() { convert "$1" -crop "1x1+$2+$3" -colorspace gray -format '%[fx:int(255*u)]' info:; }

# The first row, going down column 100 of a picture of the window, of the
# text box's frame: darker than anything the menu bar draws there. Prints
# nothing and fails where the picture shows none. Usage: frame_top FILE
frame_top() {
  local row
  for ((row = 0; row < 100; row++)); do
    [ "$(gray_level "$1" 100 "$row")" -le 190 ] && { echo "$row"; return 0; }
  done
  return 1
}

# A pixel of File's caption in the menu bar, which changes as File is
# highlighted: its gray level now, or in the picture FILE, and whether it
# differs from $plain, the level before. Usage: file_pixel [FILE]; file_changed
file_pixel() { pixel 6 8 "$@"; }
file_changed() { [ "$(file_pixel)" != "$plain" ]; }
