# Helpers for the end-to-end tests: a private X server, the program in it and
# the real keyboard and clipboard. Source it, then call begin_x_session.
# Python helpers run under Debian's /usr/bin/python3, which has python3-xlib.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Makes a scratch folder, $work, sets the environment the tests rely on and
# starts a private X server; folder and server go when the script exits, and
# so does the program if it still runs ($app_pid).
begin_x_session() {
  work=$(mktemp -d)
  trap 'kill "${app_pid:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$work"' EXIT
  set_test_environment
  start_xvfb
}

# What the tests see does not depend on the desktop they are started from: the
# X11 platform, the Fusion style, no scale factor (a test that scales sets its
# own), a fixed locale, no desktop's theme, input method or user settings.
set_test_environment() {
  local name
  for name in $(compgen -e); do
    case $name in
      QT_* | LC_* | LANGUAGE | DISPLAY | XAUTHORITY | WAYLAND_* | XDG_SESSION_* | \
        XDG_CURRENT_DESKTOP | DESKTOP_SESSION | KDE_* | GNOME_* | GTK_* | GDK_* | XMODIFIERS | \
        XCURSOR_* | XDG_CONFIG_DIRS | XDG_DATA_DIRS) unset "$name" ;;
    esac
  done
  export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion LANG=C.UTF-8 LC_ALL=C.UTF-8
  # Empty folders instead of the user's own settings, fonts and icons.
  mkdir "$work/config" "$work/data"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
}

# Starts Xvfb on a free display and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
}

stop_xvfb() { kill "$xvfb_pid" 2>/dev/null || true; }

# Waits for the visible top-level window titled "Morvane 2" and prints its id.
wait_for_window() {
  timeout 30 xdotool search --sync --onlyvisible --name '^Morvane 2$' | head -n 1
}

# No window manager runs, so the input focus is given by hand.
focus_window() {
  xdotool windowfocus --sync "$1"
  sleep 0.3
}

# Asks the window to close, as a window manager's close button does.
close_window() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1"; }

# Puts text on the clipboard and pastes it over the whole text box.
paste_text() {
  printf '%s' "$1" | xclip -selection clipboard -i
  xdotool key ctrl+a ctrl+v
}

# Copies the whole text box through the clipboard and prints it.
copy_text() {
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  xclip -selection clipboard -o
}

# Presses a key and waits until the text box holds what is expected.
expect_after_key() {
  local key=$1 expected=$2 shown=""
  xdotool key "$key"
  for _ in $(seq 20); do
    shown=$(copy_text)
    [ "$shown" = "$expected" ] && return 0
  done
  fail "after $key the text is '$shown', not '$expected'"
}
