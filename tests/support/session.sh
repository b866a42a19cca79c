# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Sourced by the launchers of the tests that run in servers of their own:
# gives the run a private runtime directory, starts helper processes with
# their output in logs there, waits for each to come up or fails saying so
# with its log, ends what it started by its id, and keeps the logs of a
# failed run in the working directory.
#
#   session_runtime NAME            a private XDG_RUNTIME_DIR, removed at exit;
#                                   a failed run's logs go to ./NAME-logs
#   session_start NAME COMMAND...   starts COMMAND in the background, output in
#                                   $XDG_RUNTIME_DIR/NAME.log; ended at exit
#   session_track NAME PID          ends PID at exit, a process started
#                                   otherwise
#   session_wait NAME WHAT CHECK... runs CHECK until it succeeds, for up to ten
#                                   seconds; fails with NAME's log otherwise
#   session_xvfb ARG...             starts Xvfb with ARGs on a free display, its
#                                   output in $XDG_RUNTIME_DIR/xvfb.log, and
#                                   exports DISPLAY and XAUTHORITY for it once
#                                   it accepts clients; ended at exit; once a
#                                   runtime, after session_runtime
#   session_xft_dpi DPI             sets the density a desktop gives X clients
#                                   (Xft.dpi: 96 at 100 %, 144 at 150 %) in
#                                   the server's resources, after session_xvfb
#
# Each takes over the EXIT trap of the shell that calls it.

session_pids=()
declare -A session_pid_of=()

session_end() {
    local status=$? index
    for ((index = ${#session_pids[@]} - 1; index >= 0; index--)); do
        kill "${session_pids[index]}" 2>/dev/null || true
        wait "${session_pids[index]}" 2>/dev/null || true
    done
    if [ -n "${session_dir:-}" ]; then
        # Logs left by an earlier failure would speak of another run.
        rm -rf "$session_logs"
        if [ "$status" -ne 0 ] && compgen -G "$session_dir/*.log" >/dev/null; then
            mkdir -p "$session_logs"
            cp "$session_dir"/*.log "$session_logs"/
            echo "the logs of the failed run are in $session_logs" >&2
        fi
        rm -rf "$session_dir"
    fi
    exit "$status"
}

session_runtime() {
    session_dir=$(mktemp -d)
    session_logs=$PWD/$1-logs
    chmod 700 "$session_dir"
    export XDG_RUNTIME_DIR=$session_dir
    trap session_end EXIT
}

session_track() {
    session_pids+=("$2")
    session_pid_of[$1]=$2
    trap session_end EXIT
}

session_start() {
    local name=$1
    shift
    "$@" >"$XDG_RUNTIME_DIR/$name.log" 2>&1 &
    session_track "$name" $!
}

session_wait() {
    local name=$1 what=$2 pid=${session_pid_of[$1]}
    shift 2
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    session_fail "$name" "$what"
}

session_fail() {
    echo "$1 did not start: $2" >&2
    cat "$XDG_RUNTIME_DIR/$1.log" >&2
    exit 1
}

# The server picks its display itself (-displayfd), so two runs can never
# take the same one, and names it only once it accepts clients; it is ended
# and waited for by its id, so that the run leaves no server, lock file or
# socket behind. The cookie is the run's own: the server reads every cookie
# in its file whatever display the entry names, and the clients' file names
# the display the server chose. -noreset: a server that resets when its last
# client leaves drops the clients still in their handshake with it, so a
# readiness check that connects and leaves while a window manager or the
# program is connecting would take that one's display away, and the reset
# would also clear what clients left on the root window.
session_xvfb() {
    local display cookie ready=$XDG_RUNTIME_DIR/xvfb-display
    cookie=$(mcookie)
    : >"$XDG_RUNTIME_DIR/xvfb-auth"
    xauth -q -f "$XDG_RUNTIME_DIR/xvfb-auth" add :0 . "$cookie"
    mkfifo "$ready"
    Xvfb -displayfd 3 -auth "$XDG_RUNTIME_DIR/xvfb-auth" -noreset "$@" \
        3>"$ready" >"$XDG_RUNTIME_DIR/xvfb.log" 2>&1 &
    session_track xvfb $!
    # The server closes its end once it has written the number, and on an
    # early death without it.
    if ! read -r -t 10 display <"$ready" || [ -z "$display" ]; then
        session_fail xvfb "no display named"
    fi
    export XAUTHORITY=$XDG_RUNTIME_DIR/Xauthority DISPLAY=:$display
    : >"$XAUTHORITY"
    xauth -q add "$DISPLAY" . "$cookie"
}

# Where a desktop keeps its density for X clients, and where Qt reads it, the
# server's resources. Set before any client that reads it connects; the
# server never resets, so they outlive xrdb.
session_xft_dpi() {
    echo "Xft.dpi: $1" | xrdb -nocpp -merge ||
        session_fail xvfb "no resources set"
}
