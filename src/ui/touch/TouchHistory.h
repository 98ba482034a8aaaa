#pragma once

#include "map/touch/IMapTouch.h"

namespace QEL {

/// Where a finger came down, where it was and where it is. Jitter does not count as a move.
/// The position (0, 0) stands for one that is not set yet.
class TouchHistory final : public Map::IMapTouchHistory
{
public:
    /// Steps of up to `minDistance` pixels are jitter.
    explicit TouchHistory(float minDistance) : mMinDistance(minDistance) {}

    bool AddPoint(Vector2 point) override;
    void SetCurPos(Vector2 point) { mCurrent = point; }
    void Clear() { *this = TouchHistory(mMinDistance); }

    Vector2 current() const override { return mCurrent; }
    Vector2 previous() const { return mPrevious; }
    Vector2 startPosition() const { return mStartPosition; }
    bool isMoved() const { return mCurrent != mPrevious; }
    /// The last step, or its part along a direction.
    Vector2 GetDelta(Vector2 alongDir = {}) const;

private:
    Vector2 mPrevious;
    Vector2 mCurrent;
    Vector2 mStartPosition;
    float mMinDistance;
};

} // namespace QEL
