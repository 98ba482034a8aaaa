#pragma once

#include "actors/acts/ActCommonInfo.h"
#include "actors/acts/ActSetData.h"
#include "base/math/Curve.h"
#include "engine/assets/Asset.h"

#include <vector>

namespace Q7::ScriptCore {

/// One set that a set runner starts, and when.
struct ActPlayable
{
    Ptr<ActSetData> actSetData;
    /// Seconds after the runner starts.
    float time = 0;
    bool enable = true;
    /// Not read at run time.
    bool active = true;
    /// Copied into the started set.
    ActCommonInfo actCommonInfo;

    /// Orders by time, as `ActData::Compare` does.
    static int Compare(const ActPlayable& left, const ActPlayable& right);
};

/// The sets that a set runner starts one after another.
class ActPlayables : public Asset
{
public:
    std::vector<ActPlayable> playables;
};

/// The curve that a glitter follows.
class SimpleTrackInfo : public Asset
{
public:
    Curve routeCurve = Curve::EaseInOut(0, 0, 1, 1);

    /// The time of the curve's last key; 0 without keys.
    float TotalTime() const { return routeCurve.EndTime(); }
    float EvaluateRouteCurve(float time) const { return routeCurve.Evaluate(time); }
};

} // namespace Q7::ScriptCore
