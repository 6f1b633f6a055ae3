#!/usr/bin/env bash
# xvfb-run on a display number of its own: xvfb-run-fresh.sh [-s SERVER_ARGS] COMMAND...
#
# xvfb-run stops its X server without waiting for it to end. A server that is
# still ending removes its display's lock and socket files, so a new server
# that has just taken the same number (-a takes the lowest free one) loses
# them and no program can reach it any more. A random number far from the
# ones just used keeps each window test on a server of its own.
#
# The command starts once the server answers: under a loaded test run a
# program started the moment xvfb-run hands over could still find no display.
#
# The server does not reset when its last client leaves (-noreset): a
# program that connects while it resets is refused, and that happens
# between two tests of one binary, or right after the probe above.
set -u
args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ] && [ $# -ge 2 ]; then
    args="$2"
    shift 2
fi
server=(-s "$args -noreset")
for _ in $(seq 100); do
    n=$((200 + RANDOM % 9000))
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        exec xvfb-run -n "$n" "${server[@]}" bash -c '
            for _ in $(seq 100); do
                xdotool getdisplaygeometry >/dev/null 2>&1 && break
                sleep 0.1
            done
            exec "$@"' xvfb-run-fresh "$@"
    fi
done
echo "xvfb-run-fresh.sh: no free display number" >&2
exit 1
