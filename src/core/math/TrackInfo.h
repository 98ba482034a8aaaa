#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "core/Fwd.h"
#include "engine/assets/Asset.h"

#include <vector>

namespace QEL {

/// A movement from a start to an end that strays from the straight line along three curves.
class TrackInfo : public Asset
{
public:
    struct MoveCurve
    {
        Curve Offset;
        /// How far `GetRandomTrack` may move the value of each key, up or down.
        std::vector<float> RandomOffsets;
    };

    /// From the share of the time to the share of the way.
    Curve Route = Curve::Linear(0, 0, 1, 1);
    MoveCurve MoveX;
    MoveCurve MoveY;
    MoveCurve MoveZ;
    float TrackTime = 1;

    static void RegisterType();

    Vector3 Evaluate(float timePercent, const Vector3& start, const Vector3& end) const;

    /// A copy whose move curves have their random offsets added.
    Ptr<TrackInfo> GetRandomTrack() const;
};

} // namespace QEL
