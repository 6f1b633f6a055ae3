#!/bin/sh
# Renders the kick and checks the file with sox: 44100 Hz, 2 channels, 3 s.
set -eu
tool=$1
out=$2
rm -f "$out"
"$tool" "$out"
rate=$(sox --i -r "$out")
channels=$(sox --i -c "$out")
seconds=$(sox --i -D "$out")
bits=$(sox --i -b "$out")
echo "rate=$rate channels=$channels seconds=$seconds bits=$bits"
[ "$rate" = 44100 ] && [ "$channels" = 2 ] && [ "$bits" = 24 ] || exit 1
case "$seconds" in
    3.000000) ;;
    *) exit 1 ;;
esac
# Not silence: sox reports the peak level (the kick peaks near 0.7, a quarter
# of that in the file).
peak=$(sox "$out" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "peak=$peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }'
