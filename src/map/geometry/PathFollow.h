#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <vector>

namespace QEL::Map {

/// Moves its node along waypoints at a steady speed, with each inner corner rounded into a curve, and turns it to face
/// the way. Main thread only.
class PathFollow : public Component
{
public:
    static void RegisterType();

    /// Rounds the corners into `mSmoothWaypoints`; nothing with fewer than two waypoints.
    void GenerateSmoothPath();
    /// Starts from the first waypoint, on the smooth path generated before.
    void Move();
    void Stop() { mMove = false; }
    bool IsMoving() const { return mMove; }

    void Update() override;

    std::vector<Vector3> wayPoints;
    /// Units per second.
    float speed = 4;
    /// How far before and after a corner its curve begins and ends.
    float brakeDistance = 2;
    float curveSampleDistance = 0.5f;
    /// Degrees per second.
    float rotateSpeed = 360;
    std::vector<Vector3> mSmoothWaypoints;

private:
    void Advance(float step);

    bool mMove = false;
    int mDestinationWayPointIndex = 0;
    Vector3 mCurrentPos;
};

} // namespace QEL::Map
