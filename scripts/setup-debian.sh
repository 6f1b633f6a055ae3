#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are
# missing, so a machine that is already set up works offline.
set -euo pipefail

# An optional group name adds the packages of debian-packages-<group>.txt,
# so that tools only one command needs stay off other machines:
# setup-debian.sh fuzz
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here/debian-packages.txt")
if (($# > 0)); then
    if [[ ! "$1" =~ ^[a-z0-9-]+$ || ! -f "$here/debian-packages-$1.txt" ]]; then
        echo "setup-debian: unknown package group: $1" >&2
        exit 1
    fi
    lists+=("$here/debian-packages-$1.txt")
fi
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | sed 's/\s//g' | grep -v '^$')

missing=()
for pkg in "${wanted[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} > 0)); then
    if [[ "$(id -u)" -eq 0 ]]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
    else
        echo "setup-debian: missing packages: ${missing[*]}" >&2
        echo "setup-debian: cannot install them: not root and sudo is not available without a password" >&2
        exit 1
    fi
    echo "setup-debian: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! "${as_root[@]}" apt-get update -q ||
       ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        echo "setup-debian: missing packages: ${missing[*]}" >&2
        echo "setup-debian: apt-get failed" >&2
        exit 1
    fi
fi

# The number-text tests switch to a German locale to prove the decimal
# point never follows the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "setup-debian: generating the de_DE.UTF-8 locale"
    if [[ "$(id -u)" -eq 0 ]]; then
        localedef -i de_DE -f UTF-8 de_DE.UTF-8
    else
        sudo -n localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
fi
