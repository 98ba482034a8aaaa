#pragma once

#include "base/math/Curve.h"
#include "engine/assets/Asset.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// A curve that settings assets of the map engine tune, with the steps by which new keys are added.
class CurveConfig : public Asset
{
public:
    static void RegisterType();

    void SetInfo(float startTime, float startValue, float deltaTime, float deltaValue);
    float GetValue(float time) const { return curve.Evaluate(time); }
    /// Drops keys from the end, or adds keys a step after the last one (or after the start, for none).
    void SetNodeCount(int count);

    float mStartTime = 0;
    float mStartValue = 1;
    float mDeltaTime = 10;
    float mDeltaValue = 1;
    Curve curve;
};

/// How a texture repeats with the camera's height.
class TextureTilingConfig final : public CurveConfig
{};

} // namespace QEL::Map
