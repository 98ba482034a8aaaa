#pragma once

#include "map/view/IMapView.h"

namespace QEL::Map {

/// The view while no map is loaded: there is no camera, everything is zero, and no flight starts or arrives.
class NoMapView : public IMapView
{
public:
    Ref<Camera> MapCamera() const override { return nullptr; }
    Ref<Node> MapCameraRoot() const override { return nullptr; }
    Vector3 GetLookAtPosition() const override { return {}; }
    float GetZoom() const override { return 0; }
    Rect GetRenderArea() const override { return {}; }

    void MoveCameraToTarget(float, float, float, Action<>) override {}
    void MoveCameraToTarget(float, float, float, float, float, Action<>) override {}
    void StartFollowTarget(float, float, float) override {}
};

} // namespace QEL::Map
