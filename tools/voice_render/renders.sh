#!/bin/sh
# Saves the all-on and kick renders of the voice engine, or compares fresh
# renders with saved ones (max relative difference 1e-9): run "save" before
# an optimisation and "check" after it. Slow, so not part of the tests.
#   tools/voice_render/renders.sh save|check DIR [build-dir]
set -eu
[ $# -ge 2 ] || { echo "usage: $0 save|check DIR [build-dir]" >&2; exit 2; }
mode=$1
dir=$2
tool=${3:-build-release}/tools/voice_render/zv_voice_render
mkdir -p "$dir"
status=0
for load in all_on kick; do
    case "$mode" in
        save) "$tool" render "$load" "$dir/$load.bin" ;;
        check)
            "$tool" render "$load" "$dir/$load.new.bin"
            echo "== $load"
            "$tool" compare "$dir/$load.bin" "$dir/$load.new.bin" || status=1
            ;;
        *) echo "usage: $0 save|check DIR [build-dir]" >&2; exit 2 ;;
    esac
done
exit $status
