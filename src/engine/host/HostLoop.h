#pragma once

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

private:
    Host& m_Host;
};

} // namespace engine
