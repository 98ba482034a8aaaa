#pragma once

#include "engine/host/Host.h"

namespace engine {

/// Draws with no display, on surfaceless EGL, at the size that Screen has. Frames can only be seen as screenshots.
class OffscreenHost final : public Host
{
public:
    /// Throws HostError when there is no OpenGL ES 3.1.
    OffscreenHost();
    ~OffscreenHost() override;
    OffscreenHost(const OffscreenHost&) = delete;
    OffscreenHost& operator=(const OffscreenHost&) = delete;

    void PollEvents() override {}
    void Present() override;

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
};

} // namespace engine
