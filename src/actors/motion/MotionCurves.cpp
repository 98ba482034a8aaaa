/*
 * Turns an asset's curves into evenly spaced samples, so that evaluation is a lookup and a linear
 * blend. `BlobCurveNativeArray` picks the sample count and bakes one handle per property; copies
 * of a handle share the samples, which do not change once baked. Baking again gives a handle new
 * data and leaves its earlier copies with the old.
 */
#include "actors/motion/MotionCurves.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore {

void AnimationClipCurves::RegisterType()
{
    engine::Reflect<AnimationClipCurves, engine::Asset>("AnimationClipCurves")
        .Field("Length", &AnimationClipCurves::Length)
        .Field("Curves", &AnimationClipCurves::Curves);
}

void BlobCurve::Bake(const base::Curve& curve, float animLength, CurveProperty property, int resolution)
{
    Dispose();
    auto data = std::make_shared<BlobCurveData>();
    data->Property = property;
    data->PreWrapMode = curve.preWrapMode;
    data->PostWrapMode = curve.postWrapMode;
    // Evaluation needs one sample at least; a curve too short for two holds its value at its end.
    const int count = std::max(1, resolution);
    data->Values.resize(count);
    // Handled apart because the step below would divide 0 by 0.
    if (count == 1) {
        data->Values[0] = curve.Evaluate(animLength);
    } else {
        for (int i = 0; i < count; ++i) {
            // The last sample falls on `animLength` itself: 5 samples over 2 s lie at 0, 0.5, 1,
            // 1.5 and 2.
            data->Values[i] = curve.Evaluate(static_cast<float>(i) / static_cast<float>(count - 1) * animLength);
        }
    }
    m_Data = std::move(data);
}

// Floor makes negative times wrap upwards: for length 1, 2.5 gives 0.5 and -0.25 gives 0.75. The
// length must not be 0.
float BlobCurve::Repeat(float t, float length)
{
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Rises to the length and falls back: for length 1, 1.25 gives 0.75 and -0.25 gives 0.25.
float BlobCurve::PingPong(float t, float length)
{
    return length - std::abs(std::clamp(t - std::floor(t / (2 * length)) * 2 * length, 0.0f, 2 * length) - length);
}

float BlobCurve::Evaluate(float t) const
{
    if (!m_Data || m_Data->Values.empty()) {
        return 0;
    }
    const std::vector<float>& values = m_Data->Values;
    if (values.size() == 1) {
        return values[0];
    }
    // `CurveMotionJob` clamps its time to 1 at most and skips negative ones, so its targets hold
    // the last sample whatever the wrap mode.
    if (t < 0) {
        if (m_Data->PreWrapMode == base::WrapMode::Loop) {
            t = 1 - std::fmod(std::abs(t), 1.0f);
        } else if (m_Data->PreWrapMode == base::WrapMode::PingPong) {
            t = 1 - std::abs(std::clamp(t - std::floor(t / 2) * 2, 0.0f, 2.0f) - 1);
        } else {
            return values.front();
        }
    } else if (t > 1) {
        if (m_Data->PostWrapMode == base::WrapMode::Loop) {
            // A t of exactly 1 does not get here and gives the last sample, while 2 wraps to 0 and
            // gives the first.
            t = std::fmod(t, 1.0f);
        } else if (m_Data->PostWrapMode == base::WrapMode::PingPong) {
            t = 1 - std::abs(std::clamp(t - std::floor(t / 2) * 2, 0.0f, 2.0f) - 1);
        } else {
            return values.back();
        }
    }
    // With 5 samples, t = 0.6 gives 2.4: 0.4 of the way from sample 2 to sample 3. At t = 1 both
    // indices are 4 and the blend adds nothing.
    const float scaled = t * static_cast<float>(values.size() - 1);
    const auto i = static_cast<std::size_t>(scaled);
    const std::size_t next = std::min(i + 1, values.size() - 1);
    const float fraction = std::clamp(scaled - static_cast<float>(i), 0.0f, 1.0f);
    return values[std::min(i, values.size() - 1)] + (values[next] - values[std::min(i, values.size() - 1)]) * fraction;
}

BlobCurve JobMotionUtil::MakeBlobCurve(const base::Curve& curve, float animLength, CurveProperty property,
                                       int resolution)
{
    BlobCurve baked;
    baked.Bake(curve, animLength, property, resolution);
    return baked;
}

std::vector<BlobCurve> JobMotionUtil::BlobCurveNativeArray(const AnimationClipCurves& curveCfg)
{
    std::vector<BlobCurve> curves;
    curves.reserve(curveCfg.Curves.size());
    // Half a second gives 30 samples. A length of 0 gives 0, which `Bake` raises to 1.
    const auto resolution = static_cast<int>(std::ceil(curveCfg.Length * 60));
    for (const auto& [property, curve] : curveCfg.Curves) {
        curves.push_back(MakeBlobCurve(curve, curveCfg.Length, property, resolution));
    }
    return curves;
}

} // namespace Q7::ScriptCore
