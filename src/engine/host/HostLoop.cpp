/*
 * Paces the game by the steady clock: unless paused, a pass steps the game by the length of the
 * pass before, shows the result and sleeps out the rest of the frame. RunUndrawnUntil is the same
 * loop without a host, where the caller's `readyBy` does the waiting. Both look between frames for
 * a quit request or the flag that the signal handler sets.
 */
#include "engine/host/HostLoop.h"

#include "engine/host/Host.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Lifecycle.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kDefaultFrameRate = 60;
/// After a stall the game runs slow for one frame, rather than jumping.
constexpr Seconds kLongestFrame{1.0 / 3};

int g_FrameRate = kDefaultFrameRate;
// The handler does no more than set this flag, since little else is allowed inside one. Nothing
// sets it back to 0.
volatile std::sig_atomic_t g_Signalled = 0;

void QuitOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = [](int) { g_Signalled = 1; };
    // A second signal ends the process at once, should the orderly way hang.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int HostLoop::TargetFrameRate()
{
    return g_FrameRate;
}

void HostLoop::Run(std::optional<double> seconds)
{
    QuitOnSignals();
    const SteadyClock::time_point start = SteadyClock::now();
    SteadyClock::time_point frameStart = start;
    Seconds frameLength{1.0 / g_FrameRate};
    do {
        m_Host.PollEvents();
        if (!Lifecycle::IsPaused()) {
            FrameLoop::Step(static_cast<float>(std::min(frameLength, kLongestFrame).count()), Drawing::Yes);
            m_Host.Present();
        }
        // At 60 frames a second this is 16,666,666 ns after the frame began. A frame that ran
        // longer does not sleep, and the next one counts from now, so lost time is not caught up.
        std::this_thread::sleep_until(frameStart + std::chrono::nanoseconds(std::nano::den / g_FrameRate));
        const SteadyClock::time_point now = SteadyClock::now();
        frameLength = now - frameStart;
        frameStart = now;
    } while (g_Signalled == 0 && !Lifecycle::IsQuitRequested() &&
             !(seconds && frameStart - start >= Seconds(*seconds)));
}

void HostLoop::RunUndrawnUntil(const std::function<bool(SteadyClock::time_point)>& readyBy)
{
    SteadyClock::time_point frameStart = SteadyClock::now();
    // Given a time that has already come, `readyBy` has nothing to wait for and just answers.
    if (readyBy(frameStart)) {
        return;
    }
    Seconds frameLength{1.0 / g_FrameRate};
    while (g_Signalled == 0 && !Lifecycle::IsQuitRequested()) {
        if (!Lifecycle::IsPaused()) {
            FrameLoop::Step(static_cast<float>(std::min(frameLength, kLongestFrame).count()), Drawing::No);
        }
        if (readyBy(frameStart + std::chrono::nanoseconds(std::nano::den / g_FrameRate))) {
            return;
        }
        const SteadyClock::time_point now = SteadyClock::now();
        frameLength = now - frameStart;
        frameStart = now;
    }
}

} // namespace engine
