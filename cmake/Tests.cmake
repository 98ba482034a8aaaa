# Tests, fuzz targets and benchmarks.

enable_testing()
include(GoogleTest)

# Each library <name> has its tests in tests/<name>/ and its fixtures in tests/support/<name>/.
# The fixtures of a library come with those of the libraries that it uses.
# q7_test_suite(<name> <libraries> [TIMEOUT <seconds>] [COST <n>]): a test that runs longer than TIMEOUT (600) counts
# as hung; tests of a higher COST (0) start first when ctest runs tests side by side.
function(q7_test_suite name)
    cmake_parse_arguments(PARSE_ARGV 1 suite "" "TIMEOUT;COST" "")
    set(libraries ${suite_UNPARSED_ARGUMENTS})
    set(uses ${libraries})
    if(NOT suite_TIMEOUT)
        set(suite_TIMEOUT 600)
    endif()
    if(NOT suite_COST)
        set(suite_COST 0)
    endif()
    foreach(library IN LISTS libraries)
        get_target_property(below ${library} LINK_LIBRARIES)
        foreach(used IN LISTS library below)
            if(TARGET ${used}_support)
                list(APPEND uses ${used}_support)
            endif()
        endforeach()
    endforeach()
    q7_library(${name}_support FOLDER tests/support/${name} INCLUDE_ROOT tests FOR_TESTS USES ${uses} PkgConfig::gmock)

    q7_program(${name}_tests FOLDER tests/${name} FOR_TESTS USES test_main ${name}_support)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${name} TIMEOUT ${suite_TIMEOUT} COST ${suite_COST})
endfunction()

add_library(test_main OBJECT tests/support/Main.cpp)
target_link_libraries(test_main PUBLIC base_support)
q7_use_precompiled_header(test_main TRUE)

foreach(library IN LISTS Q7_CLIENT_LIBRARIES)
    q7_test_suite(${library} ${library})
endforeach()
target_link_libraries(engine_support PRIVATE PkgConfig::cpp-httplib PkgConfig::libcrypto PkgConfig::libssl)

# Each suite's tests run once more, all in one process and in an order shuffled anew each run: the engine must begin
# each run as the first, and no test may depend on what an earlier one left. The seed is GTEST_RANDOM_SEED's, which
# `./dev test` draws anew unless it is given (docs/testing.md: replaying a seed), and printed in the output. Some of
# them take minutes, so they are started first. q7_test_in_one_process(<name> [PARTS <n>]): a suite whose run would
# take longer than a share of the whole stage runs as n processes instead, each with a part of its tests that the seed
# draws, so that each run puts other tests together and none is left running alone at the end; every test lies in one
# part of every seed. The limit only stops a hang.
function(q7_test_in_one_process library)
    cmake_parse_arguments(PARSE_ARGV 1 run "" "PARTS" "")
    string(SUBSTRING ${library} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${library} 1 -1 rest)
    set(name ${first}${rest}TestsInOneProcess)
    if(NOT run_PARTS OR run_PARTS EQUAL 1)
        add_test(NAME ${name} COMMAND ${library}_tests --gtest_shuffle)
        set_tests_properties(${name} PROPERTIES LABELS ${library} TIMEOUT 3000 COST 1000)
        return()
    endif()
    foreach(part RANGE 1 ${run_PARTS})
        add_test(NAME ${name}/${part}of${run_PARTS} COMMAND ${library}_tests --gtest_shuffle --part=${part}/${run_PARTS})
        set_tests_properties(${name}/${part}of${run_PARTS} PROPERTIES LABELS ${library} TIMEOUT 3000 COST 1000)
    endforeach()
endfunction()
# The runs in one process that would each hold their stage up alone: the game's takes some 960 s under
# AddressSanitizer, the SDK's and the online library's 220 s and 160 s under ThreadSanitizer, whose whole stage is some
# 150 s of work on each of eight processors (docs/testing.md, "What CI's run costs").
set(q7_parts_of_game 4)
set(q7_parts_of_sdk 3)
set(q7_parts_of_online 2)
foreach(library IN LISTS Q7_CLIENT_LIBRARIES)
    set(parts 1)
    if(DEFINED q7_parts_of_${library})
        set(parts ${q7_parts_of_${library}})
    endif()
    q7_test_in_one_process(${library} PARTS ${parts})
endforeach()

target_link_libraries(engine_support PUBLIC baker)
file(RELATIVE_PATH content_from_programs "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" "${PROJECT_SOURCE_DIR}/content")
set_property(SOURCE tests/support/engine/BakedContent.cpp
             PROPERTY COMPILE_DEFINITIONS "Q7_CONTENT_FROM_PROGRAMS=\"${content_from_programs}\"")
q7_test_suite(baker baker)
q7_test_suite(namecheck namecheck)
q7_test_in_one_process(baker)
q7_test_in_one_process(namecheck)
target_link_libraries(assets_support PUBLIC publisher)
target_link_libraries(config_support PUBLIC tablebaker)
target_link_libraries(actors_support PUBLIC animbaker)
target_link_libraries(water_support PUBLIC waterbaker)
target_link_libraries(map_support PUBLIC mapgen)

q7_test_suite(sandbox sandbox net)
q7_test_in_one_process(sandbox)
foreach(library IN ITEMS assets net sdk)
    target_link_libraries(${library}_support PUBLIC sandbox)
endforeach()

# Baking the whole content takes the whole client, so only the suites that play it wait for that.
function(q7_tests_need_content)
    foreach(name IN LISTS ARGN)
        add_dependencies(${name}_tests content)
    endforeach()
endfunction()
q7_tests_need_content(game boot sandbox)
# The sandbox's tests run it as a program too, and so do the chat's.
add_dependencies(sandbox_tests q7-sandbox)
add_dependencies(sdk_tests q7-sandbox)
# The independent chat client runs on Debian's Python, where Debian's packages of Python modules are.
set(Q7_PYTHON /usr/bin/python3)
set_property(SOURCE tests/sdk/IndependentClientTest.cpp PROPERTY COMPILE_DEFINITIONS
             "Q7_PYTHON=\"${Q7_PYTHON}\"" "Q7_INDEPENDENT_PEER=\"${PROJECT_SOURCE_DIR}/tests/sdk/independent_peer.py\"")
# The chat server's archive writer runs in the server's own Lua, beside its libraries.
find_program(Q7_LUA lua5.4)
if(Q7_LUA AND EXISTS /usr/lib/prosody/util/serialization.lua)
    add_test(NAME ChatServer.ArchiveLinesReadAsTheInternalStoragesDo
             COMMAND ${Q7_LUA} ${PROJECT_SOURCE_DIR}/tests/sandbox/ArchiveWriterTest.lua
                     ${PROJECT_SOURCE_DIR}/sandbox/chat/modules/mod_storage_q7_archive.lua)
    set_tests_properties(ChatServer.ArchiveLinesReadAsTheInternalStoragesDo PROPERTIES LABELS sandbox TIMEOUT 60)
    add_test(NAME ChatServer.AListThatAKillOrADamageToreIsReadAsFarAsItsRecordsAreWhole
             COMMAND ${Q7_LUA} ${PROJECT_SOURCE_DIR}/tests/sandbox/ArchiveReaderTest.lua
                     ${PROJECT_SOURCE_DIR}/sandbox/chat/modules/mod_storage_q7_archive.lua)
    set_tests_properties(ChatServer.AListThatAKillOrADamageToreIsReadAsFarAsItsRecordsAreWhole
                         PROPERTIES LABELS sandbox TIMEOUT 60)
endif()

# The project's own script: `./dev` waits for the package manager's lock that another install holds.
add_test(NAME Dev.WaitsForThePackageManagersLockAndThenGivesUp
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/PackageLockTest.sh ${PROJECT_SOURCE_DIR}/dev)
set_tests_properties(Dev.WaitsForThePackageManagersLockAndThenGivesUp PROPERTIES TIMEOUT 120)
# And it stops in one line before a build that may not fit on the disk, and after one that ran out, on a real disk too,
# which its drills bake with the baker.
add_test(NAME Dev.StopsBeforeABuildThatMayNotFitOnTheDisk
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/DiskRoomTest.sh ${PROJECT_SOURCE_DIR}/dev $<TARGET_FILE:q7-bake>)
set_tests_properties(Dev.StopsBeforeABuildThatMayNotFitOnTheDisk PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)

# q7_fuzz_target(<Name> <libraries>) builds tests/fuzz/<Name>Fuzz.cpp. The fuzz variant links it with libFuzzer;
# the others link it with a small main that replays the inputs saved in tests/fuzz/corpus/<Name>/, as a test.
add_custom_target(fuzz_tests)
function(q7_fuzz_target name)
    q7_program(${name}Fuzz SOURCES tests/fuzz/${name}Fuzz.cpp USES ${ARGN})
    add_dependencies(fuzz_tests ${name}Fuzz)
    if(Q7_VARIANT STREQUAL "fuzz")
        target_link_options(${name}Fuzz PRIVATE -fsanitize=fuzzer)
    else()
        target_sources(${name}Fuzz PRIVATE tests/fuzz/Replay.cpp)
        add_test(NAME Fuzz.${name} COMMAND ${name}Fuzz "${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name}")
        set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz)
    endif()
endfunction()

q7_fuzz_target(Bundle engine)
q7_fuzz_target(Chat sdk PkgConfig::pugixml)
q7_fuzz_target(ConfigTable config)
q7_fuzz_target(Document base)
q7_fuzz_target(Frame net)
q7_fuzz_target(KeyExchange net)
q7_fuzz_target(Mail sdk)
q7_fuzz_target(MailClient script)
q7_fuzz_target(MapFile map)
q7_fuzz_target(NavMesh map)
q7_fuzz_target(FrontTile map)
q7_fuzz_target(MapData map mapgen)
q7_fuzz_target(SplitFog map)
q7_fuzz_target(MapLayerFiles map)
q7_fuzz_target(PayAnswer sdk)
q7_fuzz_target(Profile online)
q7_fuzz_target(RichText ui)
q7_fuzz_target(Sandbox sandbox)
q7_fuzz_target(ServiceAnswer online)
q7_fuzz_target(VersionFile assets)
q7_fuzz_target(Expression devtools)
q7_fuzz_target(FileAnswer online)
q7_fuzz_target(WaterData water)
q7_fuzz_target(SeaEffects water)
q7_fuzz_target(BakedGround map mapgen)
q7_fuzz_target(DecorationFiles map mapgen)
q7_fuzz_target(ShaderSource engine)
q7_fuzz_target(KeptFile base)
q7_fuzz_target(SandboxFiles sandbox)
q7_fuzz_target(PatchList assets)
q7_fuzz_target(HttpAnswer engine)
q7_fuzz_target(XmppSession sdk_support)

# Each folder bench/<library>/ is one program, <library>_bench, which only `./dev bench` builds.
if(Q7_VARIANT STREQUAL "release")
    add_library(bench_main OBJECT EXCLUDE_FROM_ALL bench/support/Main.cpp)
    target_include_directories(bench_main PUBLIC bench)
    target_link_libraries(bench_main PUBLIC PkgConfig::benchmark)
    file(GLOB folders CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/bench" "${PROJECT_SOURCE_DIR}/bench/*")
    list(REMOVE_ITEM folders support)
    foreach(name IN LISTS folders)
        # A folder named after no library measures the whole client.
        set(fixtures ${name}_support)
        if(NOT TARGET ${fixtures})
            set(fixtures play_support)
        endif()
        q7_program(${name}_bench FOLDER bench/${name} USES bench_main ${fixtures})
    endforeach()
    target_link_libraries(net_bench PRIVATE PkgConfig::libcrypto)
    # The chat's yardstick, an XMPP client library of its own, is linked into its benchmark only.
    pkg_check_modules(gloox REQUIRED QUIET IMPORTED_TARGET gloox)
    target_link_libraries(sdk_bench PRIVATE PkgConfig::gloox)
    # The navigation's yardstick, a navigation library of its own, is linked into its benchmark only.
    find_path(Q7_DETOUR_INCLUDE DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
    find_library(Q7_DETOUR Detour REQUIRED)
    target_include_directories(map_bench SYSTEM PRIVATE ${Q7_DETOUR_INCLUDE})
    target_link_libraries(map_bench PRIVATE ${Q7_DETOUR})
    # The start of the whole client is timed as a program of its own, with the content it reads.
    add_dependencies(play_bench q7 content)
    # The sea's frames are drawn in the whole client's city.
    target_link_libraries(water_bench PRIVATE play_support)
    add_dependencies(water_bench content)
    # The world map's frames, in the whole client.
    add_dependencies(worldmap_bench content)
endif()

include(ProtocolTests)

# The whole game, booted against the sandbox: tests/play/, with its fixture in tests/support/play/. A play test takes
# one to three minutes alone and several times that while other builds load the machine; its waits have limits of
# their own, in game time or, for other threads, long enough for a busy machine, so this limit only stops a hang. They
# start after the runs in one process and before every other test, so that none of them is left running alone at the
# end of the stage.
q7_test_suite(play boot sandbox TIMEOUT 3600 COST 100)
q7_tests_need_content(play)
