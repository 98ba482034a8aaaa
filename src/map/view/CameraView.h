#pragma once

#include "engine/scene/Component.h"
#include "map/view/CameraTools.h"

namespace QEL::Map {

/// Keeps the corners and the centre of its camera's view on the ground current while the camera moves away from
/// where it started. Main thread.
class CameraView final : public Component
{
public:
    static void RegisterType();

    void Start() override;
    void Update() override;
    /// Draws nothing; the corners are there to read.
    void DrawCameraViewRect() {}

    const CameraTools::Corners& corners() const { return mCorners; }

private:
    void UpdateCorners();

    Ref<Camera> mCamera;
    Vector3 mOriPos;
    Vector3 mOriAng;
    CameraTools::Corners mCorners{};
};

} // namespace QEL::Map
