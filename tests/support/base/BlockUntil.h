#pragma once

#include <chrono>
#include <functional>

namespace test {

/// How long a test waits for another thread or process at most. Long enough for a machine that is busy with other
/// builds and tests: only a hang takes this long, so no wait in a test ends sooner because the machine is slow.
inline constexpr std::chrono::seconds kHangLimit{240};

/// How long a test waits for an answer that may be lost before it asks again. A server answers within milliseconds
/// even on a busy machine; an answer that takes longer comes all the same and is taken with the later ones.
inline constexpr std::chrono::seconds kAskAgainAfter{1};

/// The environment variable by which the servers and peers that a test starts, in its process or as programs of their
/// own (the sandbox and its chat server, the chat's independent peer), learn `kHangLimit`: each lifts its own limits on
/// the machine's clock to it, since a client on a busy machine is slow, never absent.
inline constexpr const char* kHangLimitVariable = "Q7_HANG_LIMIT";

/// Sets `kHangLimitVariable` for this process and those that it starts, unless it is set already. Every test program
/// does so before its first test.
void LiftLimitsOfPeers();

/// The limit of one wait for other threads or processes, on the machine's clock, less the time that the waiting thread
/// itself spends in syncs of files to the disk meanwhile. A wait that runs frames on its own thread waits for others
/// only between them: a frame's saves that a slow disk holds up (a purchase's records, the preferences, the key store,
/// each synced before the next step goes on) are the thread's own work, which ends, and a busy machine's disk made them
/// take more than the whole limit in one wait.
class HangDeadline
{
public:
    explicit HangDeadline(std::chrono::steady_clock::duration limit = kHangLimit);

    bool HasPassed() const;

private:
    std::chrono::steady_clock::time_point m_Start;
    std::chrono::steady_clock::duration m_Limit;
    std::chrono::steady_clock::duration m_SyncedBefore;
};

/// Waits for other threads to make `condition` true. Throws if they have not within `limit`, by a `HangDeadline`.
void BlockUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration limit = kHangLimit);

/// Asks, and asks again each time that `kAskAgainAfter` passes without an answer, until `answered` holds. For a
/// question that may go unanswered for good: a stanza routed to a session that its server is closing, a datagram, a
/// handshake that gives up on a slow peer. `wait` waits for a condition as the test's suite does (stepping frames,
/// pumping a client) and throws at its own limit; an answer to any of the questions asked may end the wait.
void AskUntil(
    const std::function<void()>& ask, const std::function<bool()>& answered,
    const std::function<void(const std::function<bool()>&)>& wait = [](const std::function<bool()>& condition) {
        BlockUntil(condition);
    });

} // namespace test
