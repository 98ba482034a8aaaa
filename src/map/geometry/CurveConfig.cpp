/*
 * Registers the curve settings for reflection and sizes the curve: SetInfo only stores the start
 * and the step, and SetNodeCount reads them later when it has to add keys.
 */
#include "map/geometry/CurveConfig.h"

#include "engine/reflect/Reflect.h"

namespace QEL::Map {

void CurveConfig::RegisterType()
{
    Reflect<CurveConfig, Asset>("CurveConfig")
        .Field("StartTime", &CurveConfig::mStartTime)
        .Field("StartValue", &CurveConfig::mStartValue)
        .Field("DeltaTime", &CurveConfig::mDeltaTime)
        .Field("DeltaValue", &CurveConfig::mDeltaValue)
        .Field("Curve", &CurveConfig::curve);
    Reflect<TextureTilingConfig, CurveConfig>("TextureTilingConfig");
}

void CurveConfig::SetInfo(float startTime, float startValue, float deltaTime, float deltaValue)
{
    mStartTime = startTime;
    mStartValue = startValue;
    mDeltaTime = deltaTime;
    mDeltaValue = deltaValue;
}

void CurveConfig::SetNodeCount(int count)
{
    const auto wanted = static_cast<size_t>(std::max(count, 0));
    if (curve.keys.size() > wanted) {
        curve.keys.resize(wanted);
        return;
    }
    const float time = curve.keys.empty() ? mStartTime : curve.keys.back().time;
    const float value = curve.keys.empty() ? mStartValue : curve.keys.back().value;
    // Each key counts its steps from the base read before the loop, so rounding does not pile up
    // from key to key. With the defaults and no keys, a count of 3 adds (10, 2), (20, 3) and (30,
    // 4).
    for (int i = 1; curve.keys.size() < wanted; ++i) {
        curve.AddKey(
            {.time = time + mDeltaTime * static_cast<float>(i), .value = value + mDeltaValue * static_cast<float>(i)});
    }
}

} // namespace QEL::Map
