#pragma once

#include "actors/Fwd.h"
#include "base/math/Curve.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "base/text/EnumNames.h"
#include "engine/assets/Asset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Q7::ScriptCore {

enum class CurveProperty
{
    LocalPosX = 0,
    LocalPosY = 1,
    LocalPosZ = 2,
    LocalEulerX = 3,
    LocalEulerY = 4,
    LocalEulerZ = 5,
};
ENUM_NAMES(CurveProperty, LocalPosX, LocalPosY, LocalPosZ, LocalEulerX, LocalEulerY, LocalEulerZ)

/// Offsets of local position (units) and local Euler angles (degrees) over `Length` seconds, which every target of
/// a curve motion follows from its own start pose.
class AnimationClipCurves : public engine::Asset
{
public:
    float Length = 0;
    std::map<CurveProperty, base::Curve> Curves;

    static void RegisterType();
};

/// One curve sampled at even steps, built once and shared by every target of a set.
struct BlobCurveData
{
    CurveProperty Property = CurveProperty::LocalPosX;
    base::WrapMode PreWrapMode = base::WrapMode::ClampForever;
    base::WrapMode PostWrapMode = base::WrapMode::ClampForever;
    std::vector<float> Values;
};

/// A handle on a baked curve, evaluated at a normalised time: 0 is the first sample, 1 the last.
class BlobCurve
{
public:
    /// `resolution` samples over curve time 0 to `animLength`; at least one, and a single one is taken at the end.
    void Bake(const base::Curve& curve, float animLength, CurveProperty property, int resolution);
    float Evaluate(float t) const;
    CurveProperty Property() const { return m_Data ? m_Data->Property : CurveProperty::LocalPosX; }
    int SampleCount() const { return m_Data ? static_cast<int>(m_Data->Values.size()) : 0; }
    void Dispose() { m_Data.reset(); }

    static float Repeat(float t, float length);
    static float PingPong(float t, float length);

private:
    std::shared_ptr<const BlobCurveData> m_Data;
};

struct MotionTarget;

struct JobMotionUtil
{
    /// A target that starts from the transform's present local pose.
    static ScriptCore::MotionTarget MotionTarget(const Ref<engine::Node>& transform, std::int64_t delay,
                                                 const base::Vector4& customParam4f);
    /// Every curve of the asset, at 60 samples per second of curve time.
    static std::vector<BlobCurve> BlobCurveNativeArray(const AnimationClipCurves& curveCfg);
    static BlobCurve MakeBlobCurve(const base::Curve& curve, float animLength, CurveProperty property, int resolution);
};

} // namespace Q7::ScriptCore
