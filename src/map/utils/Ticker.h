#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <vector>

namespace QEL::Map {

/// Counts time up to a duration.
class Ticker
{
public:
    void Start(float duration)
    {
        mTimer = 0;
        mDuration = duration;
    }
    void Restart() { mTimer = 0; }

    /// True once the duration is reached; the timer then stays at it.
    bool Update(float dt)
    {
        mTimer += dt;
        if (mTimer >= mDuration) {
            mTimer = mDuration;
            return true;
        }
        return false;
    }

    float percentage() const { return mDuration == 0 ? 0 : mTimer / mDuration; }

    float mTimer = 0;
    float mDuration = 0;
};

/// The scales and rotations that a map's objects refer to by index.
struct TransformTable
{
    std::vector<Vector3> mScalings;
    std::vector<Quaternion> mRotations;
};

/// A vertex of the navigation triangles' quad tree.
struct VertexInfo
{
    Vector3 position;
    int32_t index = 0;
};

} // namespace QEL::Map
