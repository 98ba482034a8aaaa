/*
 * Bounds the waits of tests by a deadline that leaves out the waiting thread's own disk syncs, and
 * builds polling and repeated asking on it.
 */
#include "support/base/BlockUntil.h"

#include "base/files/FileStream.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace test {

void LiftLimitsOfPeers()
{
    // The last argument, 0, keeps a value that the environment already has.
    setenv(kHangLimitVariable, std::to_string(kHangLimit.count()).c_str(), 0);
}

HangDeadline::HangDeadline(std::chrono::steady_clock::duration limit)
    : m_Start(std::chrono::steady_clock::now()),
      m_Limit(limit),
      m_SyncedBefore(base::FileStream::TimeSyncedByThisThread())
{}

bool HangDeadline::HasPassed() const
{
    // The synced time is counted per thread, so the thread that made the deadline must ask. With a
    // limit of 240 s, 250 s gone and 20 s of syncs count as 230 s, which has not passed.
    const auto synced = base::FileStream::TimeSyncedByThisThread() - m_SyncedBefore;
    return std::chrono::steady_clock::now() - m_Start - synced > m_Limit;
}

void BlockUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration limit)
{
    using namespace std::chrono;

    const HangDeadline deadline(limit);
    while (!condition()) {
        if (deadline.HasPassed()) {
            throw std::runtime_error("the awaited condition never came true");
        }
        // Leaves the processor to the threads that are being waited for.
        std::this_thread::sleep_for(100us);
    }
}

void AskUntil(const std::function<void()>& ask, const std::function<bool()>& answered,
              const std::function<void(const std::function<bool()>&)>& wait)
{
    using namespace std::chrono;

    // The earliest time there is, so the first check without an answer asks at once.
    auto next = steady_clock::time_point::min();
    wait([&] {
        if (answered()) {
            return true;
        }
        if (steady_clock::now() >= next) {
            ask();
            next = steady_clock::now() + kAskAgainAfter;
        }
        return false;
    });
}

} // namespace test
