#!/usr/bin/env bash
# `./dev` on a machine where another install holds the package manager's lock: it waits for the lock, saying so once,
# and gives up once its time is over. The package manager, the package database, ninja and `sleep` are stand-ins, so
# nothing is installed or built and no time passes: the pauses are counted, and the result is the same on a machine of
# any speed.
set -euo pipefail
dev=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/checkout/build/test" "$scratch/bin"
cp "$dev" "$scratch/checkout/dev"
echo q7-missing-package >"$scratch/checkout/packages.txt"
touch "$scratch/checkout/build/test/build.ninja"
# Nothing is installed; the package manager is locked for as many of its runs as the file `locked` says, or fails for
# another reason when it says `broken`.
printf '#!/bin/sh\n' >"$scratch/bin/dpkg-query"
cat >"$scratch/bin/apt-get" <<'TEXT'
#!/bin/sh
echo "$*" >>"$(dirname "$0")/runs"
left=$(cat "$(dirname "$0")/locked")
if [ "$left" = broken ]; then
    echo "E: Unable to locate package q7-missing-package" >&2
    exit 100
fi
if [ "$left" -gt 0 ]; then
    echo $((left - 1)) >"$(dirname "$0")/locked"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
TEXT
# A pause is written down and returns at once.
printf '#!/bin/sh\necho "$1" >>"$(dirname "$0")/pauses"\n' >"$scratch/bin/sleep"
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
printf '#!/bin/sh\n' >"$scratch/bin/ninja"
chmod +x "$scratch/bin/"*

failures=0
# case: runs of the package manager that find the lock held, the limit of the pauses in seconds, whether ./dev
# succeeds, how often it runs the package manager, the pauses between them (3x5: three of five seconds), what it says.
while IFS='|' read -r locked wait succeeds expected_runs expected_pauses says; do
    echo "$locked" >"$scratch/bin/locked"
    rm -f "$scratch/bin/runs" "$scratch/bin/pauses"
    touch "$scratch/bin/runs" "$scratch/bin/pauses"
    status=0
    output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" Q7_LOCK_WAIT=$wait ./dev build 2>&1) || status=$?
    runs=$(wc -l <"$scratch/bin/runs")
    pauses=$(uniq -c <"$scratch/bin/pauses" | awk '{ printf "%s%dx%s", sep, $1, $2; sep = " " }')
    waits=$(grep -c '^dev: waiting for the package manager' <<<"$output" || true)
    if { [ "$succeeds" = yes ] && [ "$status" != 0 ]; } || { [ "$succeeds" = no ] && [ "$status" = 0 ]; } ||
        [ "$runs" != "$expected_runs" ] || [ "$pauses" != "$expected_pauses" ] ||
        [ "$waits" != "$([ -n "$expected_pauses" ] && echo 1 || echo 0)" ] || ! grep -qF "$says" <<<"$output"; then
        echo "FAILED: locked $locked times, waiting $wait s: exit $status after $runs runs, not $expected_runs;" \
            "pauses '$pauses', not '$expected_pauses'; said that it waits $waits times; expected '$says' in:"
        echo "$output"
        failures=$((failures + 1))
    fi
done <<'CASES'
0|60|yes|2||Installing: q7-missing-package
1|60|yes|3|1x5|dev: waiting for the package manager, which another install holds, for 60 s at most: E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)
2|60|yes|4|2x5|Installing: q7-missing-package
9|1|no|2|1x1|dev: could not install: q7-missing-package
9|12|no|4|2x5 1x2|dev: could not install: q7-missing-package
9|600|yes|11|9x5|Installing: q7-missing-package
200|600|no|121|120x5|dev: could not install: q7-missing-package
broken|60|no|1||E: Unable to locate package q7-missing-package
CASES
exit "$failures"
