#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// For the developer: a ball that the map camera follows while it rises straight up at `speed` a second. Main
/// thread.
class CameraFollowTargetTest final : public Component
{
public:
    static void RegisterType();

    /// Makes the ball the first time and puts it at the position, and has the camera follow it from there.
    static Ref<CameraFollowTargetTest> Test(Vector3 pos);
    /// Forgets the ball that `Test` made.
    static void ResetTest();

    float speed = 20;

private:
    void Update() override;

    Vector3 mGoal{0, 10000, 0};
};

} // namespace QEL::Map
