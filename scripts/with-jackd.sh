#!/usr/bin/env bash
# Runs a command with a private JACK server (dummy back end, 44100 Hz, periods
# of 512 frames, synchronous) and stops the server afterwards. The command
# finds the server through JACK_DEFAULT_SERVER. Its log goes to
# $JACKD_LOG_DIR (make test gives the build folder), else to a temporary
# folder, where it is removed unless the server or the command failed; never
# into the source tree. Returns the command's status.
#   scripts/with-jackd.sh ctest --test-dir build
set -uo pipefail

if (($# == 0)); then
    echo "usage: with-jackd.sh COMMAND [ARGS...]" >&2
    exit 2
fi

# libjack names a client's socket in /dev/shm without the server's name, and
# the audio and MIDI libraries open clients under fixed names: clients of two
# servers on one machine (another test run, another JACK program) refuse each
# other. Where the machine allows a mount namespace, the run gets a /dev/shm
# of its own; else it shares the machine's.
if [[ -z "${ZV_JACK_PRIVATE_SHM:-}" ]] && unshare --mount --propagation private true 2>/dev/null; then
    export ZV_JACK_PRIVATE_SHM=1
    exec unshare --mount --propagation private bash -c \
        'mount -t tmpfs -o mode=1777 zv-jack-shm /dev/shm 2>/dev/null; exec "$0" "$@"' "$0" "$@"
fi

name="zv-test-$$-$RANDOM$RANDOM"
log_dir="${JACKD_LOG_DIR:-${TMPDIR:-/tmp}}"
mkdir -p "$log_dir"
log="$log_dir/jackd-$name.log"

# JACK keeps its servers in a table of eight slots, and a server that dies
# without unregistering (killed, or its test cut short) holds its slot for
# good, until no server can start. With no server running, every entry there
# is stale: clear JACK's shared files as a restart of the machine would.
if command -v pgrep >/dev/null && ! pgrep -x jackd >/dev/null; then
    find /dev/shm -maxdepth 1 -user "$(id -u)" ! -type d \( -name 'jack-*' -o -name 'jack_*' \) -delete 2>/dev/null
fi

export JACK_DEFAULT_SERVER="$name"
export JACK_NO_START_SERVER=1

# In synchronous mode the server waits for its clients before the next
# cycle: the dummy back end has no hardware deadline, so a client that is
# late on a busy machine (none runs real-time here) delays the cycle instead
# of losing its audio and MIDI for it.
jackd --no-realtime --sync -n "$name" -d dummy -r 44100 -p 512 >"$log" 2>&1 &
server=$!

stop_server() {
    local status=$?
    if kill -0 "$server" 2>/dev/null; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    if ((status == 0)) && [[ -z "${JACKD_LOG_DIR:-}" ]]; then
        rm -f "$log"
    elif ((status != 0)); then
        echo "with-jackd: the JACK server's log: $log" >&2
    fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ! jack_wait -w -t 10 >/dev/null 2>&1; then
    echo "with-jackd: the JACK server \"$name\" did not come up; its log:" >&2
    cat "$log" >&2
    exit 1
fi

"$@"
