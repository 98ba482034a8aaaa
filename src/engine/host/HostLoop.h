#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace engine {

class Host;

/// Runs frames by the steady clock until the game asks to quit, or the process is interrupted or terminated.
/// While the game is paused no frames run. Main thread only.
class HostLoop
{
public:
    explicit HostLoop(Host& host) : m_Host(host) {}

    /// The most frames that run in a second; 60 by default.
    static int TargetFrameRate();

    /// Also ends after the given number of seconds, having run at least one frame.
    void Run(std::optional<double> seconds = std::nullopt);

    /// Runs frames undrawn, by the same clock, for as long as no host can draw them yet (an offscreen driver that still
    /// starts): the game's first steps, which draw nothing, go on meanwhile. `readyBy` waits until its time at most and
    /// tells whether the host can draw; a host ready in the middle of a frame's wait ends it there. Also ends once the
    /// game asks to quit or the process is interrupted. None runs when the host is ready at once.
    static void RunUndrawnUntil(const std::function<bool(std::chrono::steady_clock::time_point)>& readyBy);

private:
    Host& m_Host;
};

} // namespace engine
