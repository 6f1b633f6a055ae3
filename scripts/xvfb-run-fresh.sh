#!/usr/bin/env bash
# xvfb-run on a display number of its own: xvfb-run ARGS... COMMAND...
#
# xvfb-run stops its X server without waiting for it to end. A server that is
# still ending removes its display's lock and socket files, so a new server
# that has just taken the same number (-a takes the lowest free one) loses
# them and no program can reach it any more. A random number far from the
# ones just used keeps each window test on a server of its own.
set -u
for _ in $(seq 100); do
    n=$((200 + RANDOM % 9000))
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        exec xvfb-run -n "$n" "$@"
    fi
done
echo "xvfb-run-fresh.sh: no free display number" >&2
exit 1
