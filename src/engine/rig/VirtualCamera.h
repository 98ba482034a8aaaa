#pragma once

#include "base/math/Quaternion.h"
#include "engine/scene/Component.h"

namespace engine {

struct CameraPose
{
    Vector3 Position;
    Quaternion Rotation;
};

/// A component beside a virtual camera that corrects its pose, each time after it has aimed.
class ICameraExtension
{
public:
    virtual ~ICameraExtension() = default;
    virtual void OnAfterAim(CameraPose& pose) = 0;
};

/// A point of view that draws nothing itself: a `CameraBrain` copies it to the real camera. Main thread only.
class VirtualCamera : public Component
{
public:
    /// The enabled one with the highest priority; among equals, the one enabled last.
    static Ref<VirtualCamera> Foremost();

    int Priority = 10;
    float FieldOfView = 40;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    Ref<Node> LookAt;

    /// Turns its node to the look-at target, lets the extensions correct that, and gives the result.
    CameraPose Aim();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
