#pragma once

#include "engine/host/Host.h"

#include <future>

namespace engine {

/// Draws with no display, on surfaceless EGL, at the size that Screen has. Frames can only be seen as screenshots.
class OffscreenHost final : public Host
{
public:
    /// The driver's display and a context of it, not yet current on any thread.
    struct Driver
    {
        void* Display = nullptr;
        void* Context = nullptr;
    };

    /// Starts the driver on another thread and returns at once. The driver takes a tenth of a second or more to
    /// start, which other work can use meanwhile, as long as it draws nothing.
    static std::future<Driver> StartDriver();

    /// Throws HostError when there is no OpenGL ES 3.1.
    OffscreenHost();
    /// Makes the started driver's context current on this thread; throws what starting the driver threw.
    explicit OffscreenHost(std::future<Driver> driver);
    ~OffscreenHost() override;
    OffscreenHost(const OffscreenHost&) = delete;
    OffscreenHost& operator=(const OffscreenHost&) = delete;

    void PollEvents() override {}
    void Present() override;

private:
    explicit OffscreenHost(Driver driver);

    void* m_Display = nullptr;
    void* m_Context = nullptr;
};

} // namespace engine
