#!/usr/bin/env bash
# `./dev` on a machine where another install holds the package manager's lock: it waits for the lock, saying so, and
# gives up once its time is over. The package manager, the package database and ninja are stand-ins, so nothing is
# installed or built.
set -euo pipefail
dev=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/checkout/build/test" "$scratch/bin"
cp "$dev" "$scratch/checkout/dev"
echo q7-missing-package >"$scratch/checkout/packages.txt"
touch "$scratch/checkout/build/test/build.ninja"
# Nothing is installed; the package manager is locked for as many of its runs as the file `locked` says.
printf '#!/bin/sh\n' >"$scratch/bin/dpkg-query"
cat >"$scratch/bin/apt-get" <<'TEXT'
#!/bin/sh
echo "$*" >>"$(dirname "$0")/runs"
left=$(cat "$(dirname "$0")/locked")
if [ "$left" -gt 0 ]; then
    echo $((left - 1)) >"$(dirname "$0")/locked"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
TEXT
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
printf '#!/bin/sh\n' >"$scratch/bin/ninja"
chmod +x "$scratch/bin/"*

failures=0
# case: runs of the package manager that find the lock held, the longest wait, whether ./dev succeeds, how often it
# runs the package manager, what it says.
while IFS='|' read -r locked wait succeeds expected_runs says; do
    echo "$locked" >"$scratch/bin/locked"
    rm -f "$scratch/bin/runs"
    status=0
    output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" Q7_LOCK_WAIT=$wait ./dev build 2>&1) || status=$?
    runs=$(wc -l <"$scratch/bin/runs")
    if { [ "$succeeds" = yes ] && [ "$status" != 0 ]; } || { [ "$succeeds" = no ] && [ "$status" = 0 ]; } ||
        [ "$runs" != "$expected_runs" ] || ! grep -qF "$says" <<<"$output"; then
        echo "FAILED: locked $locked times, waiting $wait s: exit $status after $runs runs, not $expected_runs;" \
            "expected '$says' in:"
        echo "$output"
        failures=$((failures + 1))
    fi
done <<'CASES'
0|60|yes|2|Installing: q7-missing-package
1|60|yes|3|dev: waiting for the package manager, which another install holds, for 60 s at most: E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)
2|60|yes|4|Installing: q7-missing-package
9|1|no|2|dev: could not install: q7-missing-package
CASES
exit "$failures"
