#!/usr/bin/env bash
# The drills of DiskRoomTest.sh on a real disk: a tmpfs of 160 MB, mounted in a mount namespace of this run's own (so
# also where the user is not root) and unmounted at the end. Each case fills the disk, as another program would, at
# the moment that it names: the real tools run on it, through `./dev` and CI's run as they stand. The build is a small
# project of three sources that takes the project's own compiler settings (cmake/Compiler.cmake: the compiler cache,
# the linker, the precompiled headers made at the configure), and a bake with the real baker of part of the real
# content, under the rule of cmake/Content.cmake (the stamp touched after the baker). A gate, which every compile,
# link, bake and test passes, holds the first command whose words match the case's pattern until the disk is full.
#
# Each case must end with the one line last and a status of 28, keep no temporary or cut file, and the run after it,
# with room, must give the very files of a run that never ran short.
# usage: FullDiskDrills.sh DEV BAKER (run by DiskRoomTest.sh, in a mount namespace of its own)
set -euo pipefail
dev=$(readlink -f "$1")
baker=$(readlink -f "$2")
source_dir=$(dirname "$dev")
scratch=$(mktemp -d)
ctl=$scratch/ctl
disk=$scratch/disk
mkdir -p "$ctl/bin" "$disk"
mount -t tmpfs -o size=160m q7-disk-drill "$disk"
# A drill that fails lets what its gate holds go on, and waits for it, before the disk goes.
trap 'touch "$ctl/filled"; wait; cd /; umount "$disk"; rm -rf "$scratch"' EXIT

# The gate: the first command whose words match the pattern in `at` says so in `waiting` and waits for `filled`.
cat >"$ctl/gate" <<'TEXT'
#!/bin/sh
if [ -s "$CTL/at" ]; then
    # shellcheck disable=SC2254 # the pattern is the case's
    case "$*" in
        $(cat "$CTL/at"))
            if mkdir "$CTL/taken" 2>/dev/null; then
                touch "$CTL/waiting"
                while [ ! -e "$CTL/filled" ]; do sleep 0.05; done
            fi ;;
    esac
fi
exec "$@"
TEXT
printf '#!/bin/sh\nexec "$CTL/gate" clang++-19 "$@"\n' >"$ctl/bin/clang++"
chmod +x "$ctl/gate" "$ctl/bin/clang++"
# The small project's tests take next to nothing in the temporary folder, where the project's take some 50 MB each.
export CTL=$ctl XDG_CACHE_HOME=$disk/cache TMPDIR=$disk/tmp Q7_JOBS=4 Q7_PRESET=release Q7_ROOM_FLOOR_MB=16 \
    Q7_ROOM_PER_TEST_MB=1
mkdir -p "$TMPDIR"

checkout=$disk/checkout
mkdir -p "$checkout/content"
cp "$dev" "$checkout/dev"
: >"$checkout/packages.txt"
cp -r "$source_dir/content/config" "$source_dir/content/engine" "$checkout/content/"
cat >"$checkout/CMakePresets.json" <<TEXT
{
  "version": 6,
  "configurePresets": [
    {
      "name": "release", "generator": "Ninja", "binaryDir": "\${sourceDir}/build/\${presetName}",
      "cacheVariables": { "CMAKE_CXX_COMPILER": "$ctl/bin/clang++", "Q7_VARIANT": "release" }
    }
  ]
}
TEXT
cat >"$checkout/CMakeLists.txt" <<TEXT
cmake_minimum_required(VERSION 3.25)
project(Drill CXX)
list(APPEND CMAKE_MODULE_PATH "$source_dir/cmake")
include(Compiler)
add_executable(program a.cpp b.cpp c.cpp)
# A test program whose 400 tests ctest discovers as the project's suites are (cmake/Tests.cmake), through the gate.
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(cases cases.cpp)
target_link_libraries(cases GTest::gtest_main)
set_target_properties(cases PROPERTIES CROSSCOMPILING_EMULATOR "$ctl/gate")
gtest_discover_tests(cases DISCOVERY_MODE PRE_TEST)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "\${PROJECT_SOURCE_DIR}/content/*")
add_custom_command(OUTPUT "\${PROJECT_BINARY_DIR}/content.stamp"
    COMMAND "$ctl/gate" "$baker" content "\${PROJECT_BINARY_DIR}/content"
    COMMAND "\${CMAKE_COMMAND}" -E touch "\${PROJECT_BINARY_DIR}/content.stamp"
    DEPENDS \${content_files} WORKING_DIRECTORY "\${PROJECT_SOURCE_DIR}" VERBATIM)
add_custom_target(content ALL DEPENDS "\${PROJECT_BINARY_DIR}/content.stamp")
enable_testing()
add_test(NAME Writes COMMAND "$ctl/gate" sh -c
    "head -c 300000 /dev/zero >written.\\\$\\\$ && test \\\$(wc -c <written.\\\$\\\$) = 300000; status=\\\$?; rm -f written.*; exit \\\$status")
TEXT
cat >"$checkout/cases.cpp" <<'TEXT'
#include <gtest/gtest.h>

class Case : public testing::TestWithParam<int> {};
TEST_P(Case, PassesWithoutWritingAnything) { EXPECT_GE(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Many, Case, testing::Range(0, 400));
TEXT
# Objects and a program of some hundreds of KB, so that a disk with a little room left cuts them.
echo 'int Work(int n); int main(int argc, char**) { return Work(argc) == 7 ? 1 : 0; }' >"$checkout/a.cpp"
for name in b c; do
    {
        echo '#include <string>'
        for ((index = 0; index < 400; index++)); do
            echo "std::string ${name}$index(int n) { return std::to_string(n * $index) + \"${name}$index\"; }"
        done
        [ "$name" = c ] || echo 'int Work(int n) { return static_cast<int>(b7(n).size()); }'
    } >"$checkout/$name.cpp"
done

# The files that a build leaves, by name and content: its objects, program, baked content and precompiled headers, and
# every other file's name in the build folder, but those that ninja, CMake and ctest keep of their runs (logs), which
# change from run to run.
files() {
    (cd "$disk" && find checkout/build -type f | sort |
        grep -vE '_tests\.cmake$|\.ninja_(log|deps)$|/CMakeFiles/(CMakeConfigureLog\.yaml|CMake(Output|Error)\.log)$|/Testing/')
    (cd "$disk" && find checkout/build -type f \( -name '*.o' -o -path '*/bin/program' -o -path '*/content/*' \) |
        sort | xargs -r sha256sum)
    (cd "$disk" && find cache -name '*.pch' | sort | xargs -r sha256sum)
}

# The names of the compiler cache's files but its counts, locks and own temporary files. An entry that a full disk kept
# the cache from storing is missing after, for its object was made all the same; any file more is one left behind.
cache_files() {
    (cd "$disk" && find cache -type f | sort | grep -vE '/stats$|\.lock$|/ccache/(lock|tmp)/|inode-cache')
}

# fill LEFT_KB: takes all of the disk's room but LEFT_KB, as another program would, while the steps that the gate
# does not hold go on writing beside it.
fill() {
    local available index
    for ((index = 0; index < 20; index++)); do
        available=$(df -Pk "$disk" | awk 'NR == 2 { print $4 }')
        ((available > $1)) || break
        fallocate -l $(((available - $1) * 1024)) "$disk/filler.$index" 2>/dev/null || true
    done
    ((${1} > 0)) || dd if=/dev/zero of="$disk/filler.rest" bs=4k 2>/dev/null || true
}

# run COMMAND...: in the checkout, its output in the control folder, which is not on the drill's disk.
run() {
    (cd "$checkout" && "$@" >"$ctl/log" 2>&1)
}

failures=0
run ./dev build || {
    echo "FAILED: the build with room:"
    cat "$ctl/log"
    exit 1
}
# The test run's output, with room.
run ./dev test || {
    echo "FAILED: the tests with room:"
    cat "$ctl/log"
    exit 1
}
files >"$scratch/built"
cache_files >"$scratch/cached"

# case: the moment at which the disk fills (a pattern of the words of the command that the gate holds), the room left
# in KB, what is gone before the run (build: the build folder and the objects in the compiler cache; pch: those and the
# precompiled headers; list: the lists of the tests that ctest discovered; nothing), the command, and the start of its
# last line.
while IFS='|' read -r at left gone command says; do
    rm -rf "$ctl/waiting" "$ctl/filled" "$ctl/taken" "$ctl/status"
    case $gone in
        build) rm -rf "$checkout/build" "$XDG_CACHE_HOME/q7/ccache" ;;
        pch) rm -rf "$checkout/build" "$XDG_CACHE_HOME/q7" ;;
        list) rm -f "$checkout/build/release/"*_tests.cmake ;;
    esac
    printf '%s' "$at" >"$ctl/at"
    # shellcheck disable=SC2086 # the command's words
    { run $command && echo 0 >"$ctl/status" || echo $? >"$ctl/status"; } &
    runner=$!
    until [ -e "$ctl/waiting" ] || [ -e "$ctl/status" ]; do sleep 0.05; done
    filled=no
    if [ -e "$ctl/waiting" ]; then
        fill "$left"
        filled=yes
        touch "$ctl/filled"
    fi
    wait "$runner"
    status=$(cat "$ctl/status")
    output=$(cat "$ctl/log")
    rm -f "$disk"/filler.* "$ctl/at"
    # What a temporary file of the compiler, the linker, the baker, the compiler cache or a write whole is called.
    left_behind=$(cd "$disk" && find checkout cache tmp -name '*.tmp' -o -name '*.tmp.*' -o -name '*-????????.tmp' \
        -o -name '.mold-*' -o -name '*.pch.*' | grep -v '/ccache/tmp/' || true)
    again=0
    # shellcheck disable=SC2086 # the command's words
    run $command || again=$?
    if [ "$filled" != yes ] || [ "$status" != 28 ] || ! tail -n 1 <<<"$output" | grep -q "^$says" ||
        [ -n "$left_behind" ] || [ "$again" != 0 ] || ! files | cmp -s - "$scratch/built" ||
        { [ "$command" = "./dev test" ] && ! grep -q 'tests passed, 0 tests failed out of 401$' "$ctl/log"; } ||
        [ -n "$(cache_files | comm -23 - "$scratch/cached")" ]; then
        echo "FAILED: $command with the disk filled at '$at', $left KB left: filled $filled, exit $status," \
            "expected 28 and '$says' last; left behind: '$left_behind'; the run after: exit $again, its files" \
            "against a run with room:"
        files | diff - "$scratch/built" | head -20 || true
        cache_files | comm -23 - "$scratch/cached" | head -5
        echo "$output" | tail -20
        cat "$ctl/log" | tail -5
        failures=$((failures + 1))
    fi
done <<CASES
*c++-header*|0|pch|./dev build|dev: configuring build/release ran out of room on the disk: it needs about
*c++-header*|4096|pch|./dev build|dev: configuring build/release ran out of room on the disk: it needs about
* -c */b.cpp*|0|build|./dev build|dev: build/release ran out of room on the disk: it still needs about
* -c */b.cpp*|16|build|./dev build|dev: build/release ran out of room on the disk: it still needs about
*-o bin/program*|0|build|./dev build|dev: build/release ran out of room on the disk: it still needs about
*-o bin/program*|64|build|./dev build|dev: build/release ran out of room on the disk: it still needs about
*$baker*|0|build|./dev build|dev: build/release ran out of room on the disk: it still needs about
*$baker*|200|build|./dev build|dev: build/release ran out of room on the disk: it still needs about
*head -c*|0||./dev test|dev: ./dev test ran out of room on the disk of build, which has 0.0 GB free
*head -c*|100||./dev test|dev: ./dev test ran out of room on the disk of build, which has 0.0 GB free
*--gtest_list_tests*|60|list|./dev test|dev: ./dev test ran out of room on the disk of build, which has 0.0 GB free
CASES

# CI's run as it stands (.ci/run), in a checkout of its own on the same disk, with its temporary folder there: its
# stages of `./dev` are a stand-in that passes, and so are the sandbox, which writes its first line to the log that
# the run waits for, and the client, which writes its log, the game's own log and a screenshot whole, as the real
# client does. The disk fills as the sandbox or the client starts. The run must end soon with the one line last, and
# the run after, with room, pass.
ci=$disk/ci
mkdir -p "$ci/.ci" "$ci/build/release/bin" "$ci/build/test/Testing/Temporary" "$ctl/ci-bin"
cp "$source_dir/.ci/run" "$ci/.ci/run"
printf '#!/bin/sh\nexit 0\n' >"$ci/dev"
echo 'Writes 1 0.1' >"$ci/build/test/Testing/Temporary/CTestCostData.txt"
cat >"$ci/build/release/bin/q7-sandbox" <<'TEXT'
#!/bin/sh
"$CTL/gate" true q7-sandbox
echo "settings: $2/settings.json"
exec sleep 600
TEXT
cat >"$ci/build/release/bin/q7" <<'TEXT'
#!/bin/sh
set -e
"$CTL/gate" true q7-client
i=0
while [ $i -lt 3000 ]; do
    echo "[info] line $i of the client's log"
    i=$((i + 1))
done
echo "city shown after 1.00 s"
logs=$XDG_DATA_HOME/q7/game/q7/logs
mkdir -p "$logs" build/screenshots
echo 'FlowController: BootFlow, code: Success' >"$logs/log.txt"
head -c 100000 /dev/urandom >build/screenshots/window.png.tmp
mv build/screenshots/window.png.tmp build/screenshots/window.png
TEXT
cat >"$ctl/ci-bin/xvfb-run" <<'TEXT'
#!/bin/sh
while [ $# -gt 0 ]; do
    case $1 in
        -a) shift ;;
        -s) shift 2 ;;
        *) break ;;
    esac
done
exec "$@"
TEXT
chmod +x "$ci/dev" "$ci/build/release/bin/"* "$ctl/ci-bin/xvfb-run"
while IFS='|' read -r at left says; do
    rm -rf "$ctl/waiting" "$ctl/filled" "$ctl/taken" "$ctl/status" "$ci/build/screenshots"
    printf '%s' "$at" >"$ctl/at"
    started=$SECONDS
    { (cd "$ci" && PATH="$ctl/ci-bin:$PATH" .ci/run >"$ctl/log" 2>&1) && echo 0 >"$ctl/status" ||
        echo $? >"$ctl/status"; } &
    runner=$!
    until [ -e "$ctl/waiting" ] || [ -e "$ctl/status" ]; do sleep 0.05; done
    filled=no
    if [ -e "$ctl/waiting" ]; then
        fill "$left"
        filled=yes
        touch "$ctl/filled"
    fi
    wait "$runner"
    took=$((SECONDS - started))
    status=$(cat "$ctl/status")
    output=$(cat "$ctl/log")
    rm -f "$disk"/filler.* "$ctl/at"
    left_behind=$(cd "$disk" && find ci tmp -name '*.tmp' || true)
    again=0
    (cd "$ci" && PATH="$ctl/ci-bin:$PATH" .ci/run >"$ctl/log" 2>&1) || again=$?
    if [ "$filled" != yes ] || [ "$status" != 28 ] || ! tail -n 1 <<<"$output" | grep -qF "$says" ||
        ((took > 60)) || [ -n "$left_behind" ] || [ "$again" != 0 ] ||
        [ "$(wc -c <"$ci/build/screenshots/window.png")" != 100000 ]; then
        echo "FAILED: CI's run with the disk filled at '$at', $left KB left: filled $filled, exit $status after" \
            "$took s, expected 28 and '$says' last; left behind: '$left_behind'; the run after: exit $again"
        echo "$output" | tail -5
        tail -5 "$ctl/log"
        failures=$((failures + 1))
    fi
done <<'CASES'
*q7-sandbox*|0|ci: the run ran out of room on the disk of build, which has 0.0 GB free; make room, then run it again
*q7-client*|0|ci: the run ran out of room on the disk of build, which has 0.0 GB free; make room, then run it again
*q7-client*|64|ci: the run ran out of room on the disk of build, which has 0.0 GB free; make room, then run it again
CASES

exit "$failures"
