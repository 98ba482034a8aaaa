#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace test {

/// What the machine has left for a test to start in, before a test begins: a test under the sanitizers takes a
/// quarter to two thirds of a gigabyte, and runs of the suites side by side, beside a build, can together ask for more
/// than the machine holds, where the kernel ends whichever test it picks.
inline constexpr std::uint64_t kMemoryRoomBytes = 2ULL << 30;

/// How long a test waits for that room at the most, before it starts all the same: well within the shortest limit
/// that ctest gives a test.
inline constexpr std::chrono::seconds kMemoryRoomWait{180};

/// Set in the environment of a test's own child process, which starts at once: its parent waited for room, and the
/// parent's wait for the child would run out while the child waited for more.
inline constexpr const char* kNoMemoryWaitVariable = "Q7_TEST_CHILD_NO_MEMORY_WAIT";

/// The memory that the kernel can give without swapping (`MemAvailable`), or nothing where it does not say.
std::optional<std::uint64_t> AvailableMemory();

/// Waits, in short random steps so that tests that start together do not all go at once, until the machine has
/// `kMemoryRoomBytes` available or `kMemoryRoomWait` has passed. Returns how long it waited.
std::chrono::milliseconds WaitForMemoryRoom();

} // namespace test
