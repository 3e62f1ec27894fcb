# Helpers for the tests of the built program on Qt's native Wayland platform:
# sway's headless backend with its own socket and runtime folder, the program
# as its client, and the program's close through the compositor. Source it
# after lib.sh, then call begin_wayland_session.

# Polls a command until it succeeds, for at most 10 seconds and not past the
# test's deadline.
poll() {
  local end
  end=$(wait_end 10)
  note_step "$*"
  until "$@"; do
    [ "$EPOCHSECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Makes the scratch folder $work and the compositor's runtime folder $runtime
# (which holds its sockets and belongs to the user it runs as), starts sway
# there and sets $socket, SWAYSOCK, $client (the environment of the clients:
# the program and the tools) and $sanitizers (a sanitized build's options).
# Folders, compositor, program ($app_pid) and every process in $also_stop go
# when the script exits.
begin_wayland_session() {
  work=$(mktemp -d)
  also_stop=()
  trap 'end_wayland_session' EXIT
  # The script's own environment (locale, home, cache and runtime folders),
  # as the X11 tests set theirs; the compositor and the clients get theirs below.
  set_test_environment
  start_watchdog
  # The compositor's runtime folder, beside the clients' own.
  runtime=$work/compositor
  mkdir -m 700 "$runtime"
  # sway refuses to run as root; then it runs as nobody.
  local as_compositor=()
  if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$runtime"
    chmod 711 "$work"
    as_compositor=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  # Every window floats, so that it keeps the size it asks for.
  cat >"$runtime/config" <<'CONFIG'
xwayland disable
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable
CONFIG
  chmod 644 "$runtime/config"
  "${as_compositor[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$runtime/config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  poll compositor_ready || fail "sway did not start: $(cat "$work/sway.log")"
  socket=$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)
  export SWAYSOCK
  SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1)

  # The clients' environment, as the X11 tests set theirs
  # (set_test_environment) but for the platform. The socket's full path
  # reaches the compositor's folder; they keep their own.
  client=(env -i PATH="$PATH" HOME="$HOME" LANG=C.UTF-8 LC_ALL=C.UTF-8 TMPDIR="$TMPDIR"
    QT_STYLE_OVERRIDE=Fusion XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME"
    XDG_CACHE_HOME="$XDG_CACHE_HOME" XDG_STATE_HOME="$XDG_STATE_HOME"
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$socket")
  sanitizers=()
  local name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || sanitizers+=("$name=${!name}")
  done
}

compositor_ready() {
  kill -0 "$sway_pid" 2>/dev/null || fail "sway ended: $(cat "$work/sway.log")"
  compgen -G "$runtime/wayland-[0-9]" >/dev/null && compgen -G "$runtime/sway-ipc.*.sock" >/dev/null
}

end_wayland_session() {
  kill -9 ${app_pid:-} 2>/dev/null || true
  kill "${also_stop[@]}" ${sway_pid:-} 2>/dev/null || true
  stop_watchdog
  rm -rf "$work"
}

# Starts the program on Wayland, through the command given first if any
# (such as taskset), and waits until the compositor shows its window, which
# must float by the rule above (sway maps it tiled first); sets $app_pid and
# $x $y $width $height $floating $app_id $title. Usage: start_program [COMMAND...]
start_program() {
  "${client[@]}" "${sanitizers[@]}" QT_QPA_PLATFORM=wayland "$@" "$program" >"$work/program.log" 2>&1 &
  app_pid=$!
  poll view_floats || fail "no floating window from the program on Wayland (${view:-none}):" \
    "$(cat "$work/program.log")"
  IFS=$'\t' read -r x y width height floating app_id title <<<"$view"
}
view=
view_floats() {
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
  view=$(swaymsg -r -t get_tree | /usr/bin/python3 "$here/sway_view.py" "$app_pid")
  [[ "$view" == *$'\t'floating$'\t'* ]]
}
view_gone() { [ -z "$(swaymsg -r -t get_tree | /usr/bin/python3 "$here/sway_view.py" "$app_pid")" ]; }

# What a window's close button asks: xdg_toplevel.close from the compositor.
# Returns once the window has gone.
request_close() {
  swaymsg -q "[pid=$app_pid] kill"
  poll view_gone || fail "the window stayed after the close request"
}

# Waits at most 5 s for the program to end after its window has gone and
# sets $status to its exit status; returns 1 while it still runs then.
ended_in_time() {
  local deadline=$((${EPOCHREALTIME/./} + 5000000))
  while ! program_ended; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.02
  done
  status=0
  wait "$app_pid" || status=$?
  app_pid=
}
# Gone or a zombie; the shell reaps its children as they end.
program_ended() {
  local stat
  stat=$(cat "/proc/$app_pid/stat" 2>/dev/null) || return 0
  [ "$(cut -d' ' -f1 <<<"${stat##*) }")" = Z ]
}

# The end a close request must bring: within 5 s of the window's going, with
# status 0. Fails the test otherwise, with the stacks of a process left running.
expect_clean_exit() {
  ended_in_time ||
    fail "the program still ran 5 s after its window had gone; its threads:"$'\n'"$(thread_stacks)"
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
}
