/*
 * Rebuilds a jagged polyline between two points once per unpaused frame. Update works out both
 * ends, lets CollectLinPos fill the shared `keyPoints` in order from the start, appends the end
 * and assigns the list to the line renderer that Awake looked up.
 */
#include "map/effects/LightningChain.h"

#include "base/random/Random.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace QEL::Map {

void LightningChain::RegisterType()
{
    Reflect<LightningChain, Component>("LightningChain")
        .Field("detail", &LightningChain::detail)
        .Field("displacement", &LightningChain::displacement)
        .Field("start", &LightningChain::start)
        .Field("target", &LightningChain::target)
        .Field("startPosition", &LightningChain::startPosition)
        .Field("targetPosition", &LightningChain::targetPosition)
        .Field("startOffset", &LightningChain::startOffset)
        .Field("targetOffset", &LightningChain::targetOffset)
        .Field("yOffset", &LightningChain::yOffset);
}

void LightningChain::Awake()
{
    lineRenderer = GetNode()->GetComponent<LineRenderer>();
}

void LightningChain::Update()
{
    // Returning before the clear leaves the previous bolt in `keyPoints` and on the renderer.
    if (std::abs(Time::TimeScale()) <= 0.00001f) {
        return;
    }
    keyPoints.clear();
    const Vector3 lift = Vector3::Up * yOffset;
    const Vector3 end = (target ? target->Position() : targetPosition) + lift;
    const Vector3 begin = (start ? start->Position() : startPosition) + lift + startOffset;
    CollectLinPos(begin, end + targetOffset, displacement);
    keyPoints.push_back(end);
    if (lineRenderer) {
        lineRenderer->Positions = keyPoints;
    }
}

void LightningChain::CollectLinPos(Vector3 startPos, Vector3 destPos, float displace)
{
    // The recursion takes the half before the midpoint and the loop goes on with the half after
    // it, so the points come out in order. With a displacement of 15 and a detail of 1, the values
    // 15, 7.5, 3.75 and 1.875 are split and 0.9375 is not, which gives 16 starts and, with the
    // end, 17 points.
    while (displace >= detail) {
        const float r1 = Random::Value();
        const float r2 = Random::Value();
        const float r3 = Random::Value();
        const Vector3 mid = (startPos + destPos) / 2 + Vector3(r1 - 0.5f, r2 - 0.5f, r3 - 0.5f) * displace;
        displace /= 2;
        CollectLinPos(startPos, mid, displace);
        startPos = mid;
    }
    keyPoints.push_back(startPos);
}

} // namespace QEL::Map
