#include "base/files/ParentProcess.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/MemoryRoom.h"
#include "support/base/SuiteParts.h"

#include <gmock/gmock.h>

// Mesa's software renderer, which draws the screenshots, is not built with ThreadSanitizer: its rasterizer threads
// hand their finished work back in ways that the sanitizer cannot follow, so it reports the driver destroying its own
// fences as a race. Only reports with a frame inside the driver are dropped.
// The HTTP server library of the tests' loopback servers is not built with it either: the sanitizer sees only the
// allocations and the comparisons that its worker threads call, not the plain reads, writes and atomics by which they
// hand a connection's data to each other, and reported one worker reading what another had allocated. The calls made
// from inside that library go unchecked; our own code on its threads is checked as everywhere.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "called_from_lib:libcpp-httplib.so\n";
}

// What each test process keeps of the memory that it freed, so that a later use of it is caught: the blocks freed last,
// up to 64 MB of what was asked for. The default of 256 MB, with each block's red zones, held some 400 MB of a run in
// one process, for every such run and every long test side by side. A use after free is still found as long as less
// than 64 MB was freed since: a long play test frees some 13 MB a second, so a use within the last few seconds.
// What is truly free goes back to the system each second, so that a process past its peak leaves the room to the tests
// beside it. ASAN_OPTIONS, read after these, adds to them and overrides them (docs/testing.md: where the memory goes).
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64:allocator_release_to_os_interval_ms=1000";
}

int main(int argc, char** argv)
{
    // A test's child process ends with the test, as a test that a signal or a time-out ended leaves none running.
    base::EndWithParent();
    testing::InitGoogleMock(&argc, argv);
    if (!test::KeepOnlyTheGivenPart(argc, argv)) {
        return 2;
    }
    test::InstallErrorWatch();
    test::LiftLimitsOfPeers();
    // Listing the tests, as ctest does to find them, needs no room.
    if (!testing::GTEST_FLAG(list_tests)) {
        test::WaitForMemoryRoom();
    }
    return RUN_ALL_TESTS();
}
