#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace test {

/// What the machine has left for a test to start in, before a test begins: a test under the sanitizers takes a
/// quarter to two thirds of a gigabyte, and runs of the suites side by side, beside a build, can together ask for more
/// than the machine holds, where the kernel ends whichever test it picks.
inline constexpr std::uint64_t kMemoryRoomBytes = 2ULL << 30;

/// What a test program may still take once it has begun, which it claims until its memory has settled: the largest
/// test process of a whole run peaks under 800 MB. A program that has grown by some of it claims only the rest.
inline constexpr std::uint64_t kMemoryClaimBytes = 1ULL << 30;

/// A claim ends once its program's private memory has not grown for this long (or the program has ended): a play
/// test's boot on a busy machine grows in steps that lie seconds apart.
inline constexpr std::chrono::seconds kMemoryClaimSettle{20};

/// How long a test waits for that room at the most, before it starts all the same: well within the shortest limit
/// that ctest gives a test.
inline constexpr std::chrono::seconds kMemoryRoomWait{180};

/// Set in the environment of a test's own child process, which starts at once: its parent waited for room, and the
/// parent's wait for the child would run out while the child waited for more.
inline constexpr const char* kNoMemoryWaitVariable = "Q7_TEST_CHILD_NO_MEMORY_WAIT";

/// The memory that the kernel can give without swapping (`MemAvailable`), or nothing where it does not say.
std::optional<std::uint64_t> AvailableMemory();

/// The gate that each test program passes before its first test. Programs that find room at the same moment would all
/// start and then grow together past what the machine had, so each one that passes leaves a claim in a small table
/// that every program of the user shares (one lock, in the temporary folder), and the next one counts what the claims
/// before it have not yet taken as taken. Claims of programs that have ended are ignored and dropped.
struct MemoryGate
{
    /// The shared table of claims, which is also its lock.
    std::filesystem::path Table = DefaultTable();
    std::uint64_t Room = kMemoryRoomBytes;
    std::uint64_t Claim = kMemoryClaimBytes;
    std::chrono::milliseconds Settle = kMemoryClaimSettle;
    std::chrono::milliseconds Wait = kMemoryRoomWait;
    std::function<std::optional<std::uint64_t>()> Available = AvailableMemory;

    /// `q7-memory-claims-UID` in the temporary folder.
    static std::filesystem::path DefaultTable();
};

struct MemoryGatePass
{
    std::chrono::milliseconds Waited{0};
    /// False where it started all the same after `MemoryGate::Wait`, or where it is a test's child, which does not
    /// look.
    bool IsRoomFound = false;
    /// Whether it left a claim in the table.
    bool IsClaimed = false;
};

/// Waits, in short random steps, until the machine has `gate.Room` available beyond what the live claims of the table
/// have not taken yet, or `gate.Wait` has passed, and then claims `gate.Claim` for this process. A test's own child
/// (`kNoMemoryWaitVariable`) passes at once and claims nothing. Where the table cannot be used, it waits for the room
/// alone.
MemoryGatePass PassMemoryGate(const MemoryGate& gate);

/// The gate of every test program, with the defaults above. Returns how long it waited.
std::chrono::milliseconds WaitForMemoryRoom();

/// What the live claims of `gate.Table` have not taken yet, as the next program would count it; for the tests and
/// for a look at a busy machine.
std::uint64_t ClaimedMemory(const MemoryGate& gate);

} // namespace test
