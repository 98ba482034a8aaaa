#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Camera;
class VirtualCamera;

/// Makes the camera on its node show the active virtual camera. It cuts, and never blends. Main thread only.
class CameraBrain : public Component
{
public:
    Ref<Camera> OutputCamera() const;

    /// The one that has taken over, else the foremost.
    Ref<VirtualCamera> ActiveCamera() const;
    /// Holds until another call, or until that camera is destroyed. It need not be enabled.
    void TakeOver(Ref<VirtualCamera> camera) { m_TakenBy = std::move(camera); }

    /// The only thing that moves the output camera. Call it once a frame, after everything that moves a virtual one.
    void ManualUpdate();

private:
    Ref<VirtualCamera> m_TakenBy;
};

} // namespace engine
