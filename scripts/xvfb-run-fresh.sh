#!/usr/bin/env bash
# Runs a command on a private X server of its own and stops the server
# afterwards: xvfb-run-fresh.sh [-s SERVER_ARGS] COMMAND...
# Returns the command's status; 1 with the server's own words when the server
# cannot start.
#
# The server picks its display number itself (-displayfd): it takes the
# number's lock before it listens, so two servers started at once never
# share a number, and it writes the number only once it takes connections,
# so the command needs no probe. It is stopped and waited for before this
# script returns: a server still ending would remove its display's lock and
# socket files under a new server that took the same number.
#
# The server does not reset when its last client leaves (-noreset): a
# program that connects while it resets is refused, and that happens
# between two tests of one binary.
set -u
args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ] && [ $# -ge 2 ]; then
    args="$2"
    shift 2
fi
if (($# == 0)); then
    echo "usage: xvfb-run-fresh.sh [-s SERVER_ARGS] COMMAND..." >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-run-fresh.XXXXXX") || exit 1
server=""
stop_server() {
    if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The words are the server's arguments, split as xvfb-run splits them.
# shellcheck disable=SC2086
Xvfb -displayfd 3 -noreset $args 3>"$work/display" >"$work/log" 2>&1 &
server=$!

# A generous ceiling against a server that neither starts nor fails.
for _ in $(seq 600); do
    if grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        echo "xvfb-run-fresh.sh: the X server ended before it took connections; its output:" >&2
        cat "$work/log" >&2
        exit 1
    fi
    sleep 0.05
done
if ! grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then
    echo "xvfb-run-fresh.sh: the X server took no connections within 30 s; its output:" >&2
    cat "$work/log" >&2
    exit 1
fi

# The server's access list admits local clients; an authority file of the
# caller's would only name another server.
export DISPLAY=":$(cat "$work/display")"
unset XAUTHORITY
"$@"
