#!/usr/bin/env bash
# `./dev` on a disk that a build may not fill: before it builds, it works out what the build has left to do and stops
# in one line where that may not fit, and builds where it does; `./dev room` does so for several builds together, as
# CI's run asks before its first. A disk that fills after that look, during the build, ends it with one line last, of
# what ran out and how much the build still needs, and runs no tests; so does a configure, and any other command that
# fails with the disk all but full. Here ninja, cmake and ctest are stand-ins, whose dry run lists the steps that a
# case gives and whose build fails as a case says, and the disk's free room is played by Q7_DISK_FREE_MB, so nothing
# is built and no disk fills. The drills on a real disk follow, given the baker (usage: DiskRoomTest.sh DEV [BAKER]).
set -euo pipefail
dev=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/checkout/build/test" "$scratch/checkout/build/release" "$scratch/bin"
cp "$dev" "$scratch/checkout/dev"
: >"$scratch/checkout/packages.txt"
touch "$scratch/checkout/build/test/build.ninja" "$scratch/checkout/build/release/build.ninja"
# A dry run lists the objects and programs of the file `steps`, one path a line; a build or a test run is written down.
cat >"$scratch/bin/ninja" <<'TEXT'
#!/bin/sh
for arg in "$@"; do
    if [ "$arg" = -n ]; then
        sed -e 's/^\(.*\.o\)$/Building CXX object \1/' -e 's/^\(bin\/.*\)$/Linking CXX executable \1/' \
            "$(dirname "$0")/steps"
        exit 0
    fi
done
echo ninja >>"$(dirname "$0")/runs"
# The build fails as the file `fails` says: a step that met a full disk, or a step's own error.
case $(cat "$(dirname "$0")/fails" 2>/dev/null) in
    full)
        echo '[1/40] Building CXX object src/File0.o'
        echo 'FAILED: bin/program0'
        echo 'mold: fatal: failed to write to an output file. Disk full?'
        echo 'ninja: build stopped: subcommand failed.'
        exit 1 ;;
    compiler)
        echo 'FAILED: src/File1.o'
        echo "error: unable to open output file 'src/File1.o': 'No space left on device'"
        exit 1 ;;
    error)
        echo 'FAILED: src/File1.o'
        echo "src/File1.cpp:3:1: error: unknown type name 'x'"
        exit 1 ;;
esac
TEXT
printf '#!/bin/sh\necho ctest >>"$(dirname "$0")/runs"\n' >"$scratch/bin/ctest"
chmod +x "$scratch/bin/"*

# steps OBJECTS PROGRAMS: that many steps in src/, of which the first THERE have their files in the build folder.
steps() {
    local objects=$1 programs=$2 there=${3:-0} index
    : >"$scratch/bin/steps"
    rm -rf "$scratch/checkout/build/test/src" "$scratch/checkout/build/test/bin"
    mkdir -p "$scratch/checkout/build/test/src" "$scratch/checkout/build/test/bin"
    for ((index = 0; index < objects; index++)); do
        echo "src/File$index.o" >>"$scratch/bin/steps"
        ((index >= there)) || touch "$scratch/checkout/build/test/src/File$index.o"
    done
    for ((index = 0; index < programs; index++)); do
        echo "bin/program$index" >>"$scratch/bin/steps"
    done
}

failures=0
# case: the command, objects and programs left to build, how many of the objects are there already, the free room in
# MB, how the build fails (empty: it does not), whether ./dev succeeds, what it runs (ninja: the build, ctest: the
# tests), its one line (empty: none), which is all that it says when it stops before the build and what it says last
# when it stops after.
while IFS='|' read -r command objects programs there free fails succeeds runs says; do
    steps "$objects" "$programs" "$there"
    rm -f "$scratch/bin/runs"
    touch "$scratch/bin/runs"
    printf '%s' "$fails" >"$scratch/bin/fails"
    status=0
    # shellcheck disable=SC2086 # the command's words
    output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" Q7_DISK_FREE_MB=$free ./dev $command 2>&1) ||
        status=$?
    ran=$(xargs <"$scratch/bin/runs")
    lines=$(grep -c '^dev: build/.* \(may not fit on\|ran out of room on\) the disk' <<<"$output" || true)
    if { [ "$succeeds" = yes ] && [ "$status" != 0 ]; } || { [ "$succeeds" = no ] && [ "$status" = 0 ]; } ||
        [ "$ran" != "$runs" ] || [ "$lines" != "$([ -n "$says" ] && echo 1 || echo 0)" ] ||
        { [ "$succeeds" = no ] && [ -z "$fails" ] && [ "$(wc -l <<<"$output")" != 1 ]; } ||
        ! tail -n 1 <<<"$output" | grep -qF -- "$says"; then
        echo "FAILED: ./dev $command with $objects objects and $programs programs left ($there there), $free MB free," \
            "the build failing by '$fails':" \
            "exit $status, ran '$ran', not '$runs'; $lines lines of room; expected '$says' in:"
        echo "$output"
        failures=$((failures + 1))
    fi
done <<'CASES'
test|2000|50|0|3000||no||dev: build/test may not fit on the disk: it needs about 9.1 GB more (8.6 GB for the build, 0.5 GB for the compiler cache) and the disk has 2.9 GB free
test|2000|50|0|20000||yes|ninja ctest|
build|2000|50|0|9000||no||dev: build/test may not fit on the disk
build|2000|0|2000|1000||yes|ninja|
build|2000|1|1990|1000||yes|ninja|
build|2000|5|1990|1000||no||needs about 1.1 GB more
build|0|0|0|0||yes|ninja|
build ui_tests|10|1|0|600||no||needs about 0.7 GB more
build ui_tests|10|1|0|800||yes|ninja|
room test release:q7,q7-sandbox|2000|50|0|9500||no||dev: build/test and build/release may not fit on the disk: they need about 9.9 GB more
room test release:q7,q7-sandbox|2000|50|0|10500||yes||
test|2000|50|0|20000|full|no|ninja|dev: build/test ran out of room on the disk: it still needs about 9.1 GB more (8.6 GB for the build, 0.5 GB for the compiler cache) and the disk has 19.5 GB free; make room, then run it again: it builds only what is missing
test|2000|50|0|20000|compiler|no|ninja|dev: build/test ran out of room on the disk: it still needs about 9.1 GB more
build ui_tests|10|1|0|800|full|no|ninja|dev: build/test ran out of room on the disk: it still needs about 0.7 GB more
test|2000|50|0|20000|error|no|ninja|
CASES

# The optimised build's steps are smaller: the client and the sandbox from nothing.
steps 0 0
printf 'src/File%d.o\n' $(seq 1 1700) >"$scratch/bin/steps"
printf 'bin/q7\nbin/q7-sandbox\nbin/q7-bake\n' >>"$scratch/bin/steps"
for free in 200 400; do
    rm -f "$scratch/bin/runs"
    touch "$scratch/bin/runs"
    status=0
    output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" Q7_DISK_FREE_MB=$free Q7_PRESET=release \
        ./dev build q7 2>&1) || status=$?
    if { [ "$free" = 200 ] && { [ "$status" = 0 ] || ! grep -qF 'build/release may not fit' <<<"$output"; }; } ||
        { [ "$free" = 400 ] && [ "$(xargs <"$scratch/bin/runs")" != ninja ]; }; then
        echo "FAILED: the optimised build with $free MB free: exit $status, ran '$(xargs <"$scratch/bin/runs")':"
        echo "$output"
        failures=$((failures + 1))
    fi
done
# The benchmarks on a full disk: their log cannot be written (played by /dev/full in the place of the file that the
# log is written to, which refuses every write as a full disk does), and a program's failed writes go unseen, as the
# stand-in's do. The run fails in one line, and bench.json keeps the figures of
# the run before, where a bench.json without ratios was written and the run ended well.
steps 0 0
rm -f "$scratch/bin/fails" "$scratch/bin/steps"
touch "$scratch/bin/steps"
mkdir -p "$scratch/checkout/build/release/bin"
printf '#!/bin/sh\necho "ratio proto_decode 0.4 0.6" 2>/dev/null\nexit 0\n' >"$scratch/checkout/build/release/bin/protocol_bench"
chmod +x "$scratch/checkout/build/release/bin/protocol_bench"
echo '{ "proto_decode": 0.5 }' >"$scratch/checkout/build/bench.json"
ln -sf /dev/full "$scratch/checkout/build/bench.log.tmp"
status=0
output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" ./dev bench protocol 2>&1) || status=$?
if [ "$status" = 0 ] || [ "$(cat "$scratch/checkout/build/bench.json")" != '{ "proto_decode": 0.5 }' ] ||
    ! tail -n 1 <<<"$output" | grep -qF 'dev: could not write build/bench.log'; then
    echo "FAILED: the benchmarks with no room for their log: exit $status, bench.json" \
        "'$(cat "$scratch/checkout/build/bench.json")':"
    echo "$output"
    failures=$((failures + 1))
fi
# A configure that runs out of room says what the build needs, as a build does: with no manifest there is no dry run,
# so it is the room of all of the preset's targets from nothing. cmake is a stand-in that fails as a full disk makes it.
rm -f "$scratch/checkout/build/test/build.ninja"
printf '#!/bin/sh\necho "error: unable to open output file: No space left on device" >&2\nexit 1\n' >"$scratch/bin/cmake"
chmod +x "$scratch/bin/cmake"
status=0
output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" Q7_DISK_FREE_MB=2000 ./dev build 2>&1) || status=$?
says='dev: configuring build/test ran out of room on the disk: it needs about 10.8 GB for a build of all of its targets'
says+=' from nothing (10.1 GB for the build, 0.6 GB for the compiler cache) and the disk has 2.0 GB free; make room, then'
says+=' run it again'
if [ "$status" != 28 ] || [ "$(tail -n 1 <<<"$output")" != "$says" ] || [ -e "$scratch/checkout/build/test/build.ninja" ]
then
    echo "FAILED: a configure that ran out of room: exit $status, expected '$says' last in:"
    echo "$output"
    failures=$((failures + 1))
fi
touch "$scratch/checkout/build/test/build.ninja"
# Any other command that fails on a disk that is all but full ends with one line that says so: the tests, whose ctest
# is a stand-in that fails, and the fuzz targets, whose log cannot be written (played by /dev/full again) where one
# cut short would read as a target that found nothing.
printf '#!/bin/sh\necho "1/1 Test #1: Writes ...***Failed"\nexit 8\n' >"$scratch/bin/ctest"
mkdir -p "$scratch/checkout/build/fuzz/bin" "$scratch/checkout/build/fuzz/logs" "$scratch/checkout/tests/fuzz"
touch "$scratch/checkout/build/fuzz/build.ninja" "$scratch/checkout/tests/fuzz/FrameFuzz.cpp"
printf '#!/bin/sh\necho "stat::number_of_executed_units: 5"\n' >"$scratch/checkout/build/fuzz/bin/FrameFuzz"
chmod +x "$scratch/checkout/build/fuzz/bin/FrameFuzz"
ln -sf /dev/full "$scratch/checkout/build/fuzz/logs/Frame.log"
# The tests and the benchmarks also stop before they run where the temporary folder has less room than they take there
# (Q7_JOBS tests at once, each some 50 MB), in one line, with the status of a full disk.
while IFS='|' read -r command free succeeds says; do
    status=0
    # shellcheck disable=SC2086 # the command's words
    output=$(cd "$scratch/checkout" && PATH="$scratch/bin:$PATH" Q7_DISK_FREE_MB=$free timeout 60 env $command 2>&1) ||
        status=$?
    if { [ "$succeeds" = yes ] && [ "$status" != 0 ]; } || { [ "$succeeds" = no ] && [ "$status" = 0 ]; } ||
        ! tail -n 1 <<<"$output" | grep -qF -- "$says" ||
        [ "$(grep -c 'room' <<<"$output")" != "$(grep -c 'room' <<<"$says")" ] ||
        { [[ $says == *"temporary folder"* ]] && { [ "$status" != 28 ] || [ "$(wc -l <<<"$output")" != 1 ]; }; }; then
        echo "FAILED: $command with $free MB free: exit $status, expected '$says' last in:"
        echo "$output"
        failures=$((failures + 1))
    fi
done <<'CASES'
Q7_JOBS=1 ./dev test|125|no|dev: ./dev test ran out of room on the disk of build, which has 0.1 GB free; make room, then run it again
Q7_JOBS=1 ./dev test|5000|no|Failed
Q7_JOBS=15 TMPDIR=/tmp ./dev test|500|no|dev: ./dev test needs about 0.7 GB free in the temporary folder /tmp and its disk has 0.5 GB free; make room, or set TMPDIR to a folder on a disk with room, then run it again
Q7_JOBS=15 TMPDIR=/var/tmp ./dev test base|600|no|dev: ./dev test needs about 0.7 GB free in the temporary folder /var/tmp and its disk has 0.6 GB free; make room
TMPDIR=/tmp ./dev bench protocol|300|no|dev: ./dev bench needs about 0.6 GB free in the temporary folder /tmp and its disk has 0.3 GB free; make room
./dev fuzz 1 Frame|5000|no|dev: could not write the fuzz targets' logs in build/fuzz/logs, and the disk has 4.9 GB free; make room
CASES

# The same on a real disk that fills, as another program fills it, during the configure, the build, the tests and CI's
# run, with the real tools (FullDiskDrills.sh), in a mount namespace of this run's own where the machine gives one.
if [ -n "${2:-}" ]; then
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        unshare --user --map-root-user --mount bash "$(dirname "$(readlink -f "$0")")/FullDiskDrills.sh" "$dev" "$2" ||
            failures=$((failures + 1))
    else
        echo "the drills on a real disk are skipped: this machine gives a user no mount namespace of their own"
        [ "$failures" != 0 ] || exit 77
    fi
fi
exit "$failures"
