/*
 * Moves a node along way points whose corners are rounded. GenerateSmoothPath builds the list of
 * points, Move sets the progress to the start, and Update advances along the list, then places and
 * turns the node. Update does nothing until both have been called with at least two way points.
 * GenerateSmoothPath leaves the progress alone, so only Move goes back to the start.
 */
#include "map/geometry/PathFollow.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t)
{
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

} // namespace

void PathFollow::RegisterType()
{
    Reflect<PathFollow, Component>("PathFollow")
        .Field("wayPoints", &PathFollow::wayPoints)
        .Field("speed", &PathFollow::speed)
        .Field("brakeDistance", &PathFollow::brakeDistance)
        .Field("curveSampleDistance", &PathFollow::curveSampleDistance)
        .Field("rotateSpeed", &PathFollow::rotateSpeed);
}

void PathFollow::GenerateSmoothPath()
{
    const size_t n = wayPoints.size();
    if (n < 2) {
        return;
    }
    mSmoothWaypoints = {wayPoints.front()};
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vector3 p = wayPoints[i - 1];
        const Vector3 c = wayPoints[i];
        const Vector3 q = wayPoints[i + 1];
        const Vector3 p0 = c - (c - p).Normalized() * std::min(brakeDistance, (c - p).Magnitude());
        const Vector3 p2 = c + (q - c).Normalized() * std::min(brakeDistance, (q - c).Magnitude());
        // The count comes from the two straight legs, not from the curve itself. Legs of 2 each
        // with a sample distance of 1 give 4 samples, at t = 0, 1/3, 2/3 and 1. A count of 1 would
        // make the divisor below zero.
        const int count =
            static_cast<int>(std::ceil(((c - p0).Magnitude() + (p2 - c).Magnitude()) / curveSampleDistance));
        if (count < 2) {
            // A curve too short for two samples keeps the corner.
            mSmoothWaypoints.push_back(c);
            continue;
        }
        for (int sample = 0; sample < count; ++sample) {
            mSmoothWaypoints.push_back(Bezier(p0, c, p2, static_cast<float>(sample) / static_cast<float>(count - 1)));
        }
    }
    mSmoothWaypoints.push_back(wayPoints.back());
}

void PathFollow::Move()
{
    if (wayPoints.size() < 2) {
        return;
    }
    mMove = true;
    mDestinationWayPointIndex = 1;
    mCurrentPos = wayPoints.front();
}

void PathFollow::Update()
{
    if (!mMove || mSmoothWaypoints.size() < 2) {
        return;
    }
    const float dt = Time::DeltaTime();
    Advance(speed * dt);
    const Ref<Node>& node = GetNode();
    node->SetPosition(mCurrentPos);
    // Read after Advance, which may have moved the index on.
    const auto dest = static_cast<size_t>(mDestinationWayPointIndex);
    const Vector3 look = mSmoothWaypoints[dest] - mSmoothWaypoints[dest - 1];
    // Repeated points give no direction to look in, so the node then keeps its rotation.
    if (look.SqrMagnitude() > 0) {
        node->SetRotation(
            Quaternion::RotateTowards(node->Rotation(), Quaternion::LookRotation(look), rotateSpeed * dt));
    }
}

void PathFollow::Advance(float step)
{
    const std::vector<Vector3>& points = mSmoothWaypoints;
    auto dest = static_cast<size_t>(mDestinationWayPointIndex);
    const float travelled = step + (mCurrentPos - points[dest - 1]).Magnitude();
    const float segment = (points[dest] - points[dest - 1]).Magnitude();
    if (travelled <= segment) {
        mCurrentPos += (points[dest] - points[dest - 1]).Normalized() * step;
        return;
    }
    // With points at 0, 4, 6 and 10 on a line, position 3 and a step of 4, the excess is 3; the
    // segment of length 2 leaves 1, so the position becomes 7.
    float excess = travelled - segment;
    while (++dest < points.size()) {
        const float length = (points[dest] - points[dest - 1]).Magnitude();
        if (excess < length) {
            mDestinationWayPointIndex = static_cast<int>(dest);
            mCurrentPos = points[dest - 1] + (points[dest] - points[dest - 1]).Normalized() * excess;
            return;
        }
        excess -= length;
    }
    mCurrentPos = points.back();
    mMove = false;
    // The index stays within the list because Update still reads it after this last step.
    mDestinationWayPointIndex = static_cast<int>(points.size() - 1);
}

} // namespace QEL::Map
