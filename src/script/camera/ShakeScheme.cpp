#include "script/camera/ShakeScheme.h"

#include "engine/reflect/Reflect.h"

#include <array>
#include <initializer_list>

namespace Q7::ScriptCore {
namespace {

struct Key
{
    float Time;
    float Value;
    float Tangent;
};

Curve Build(std::initializer_list<Key> keys)
{
    Curve curve;
    for (const Key& key : keys) {
        curve.AddKey({.time = key.Time, .value = key.Value, .inTangent = key.Tangent, .outTangent = key.Tangent});
    }
    return curve;
}

} // namespace

void ShakeScheme::RegisterType()
{
    Reflect<ShakeScheme, Asset>("ShakeScheme")
        .Field("m_CurveShape", &ShakeScheme::m_CurveShape)
        .Field("m_Duration", &ShakeScheme::m_Duration)
        .Field("m_ShakeCurve", &ShakeScheme::m_ShakeCurve)
        .Field("m_ShakeVec", &ShakeScheme::m_ShakeVec)
        .Field("m_DefaultDuration", &ShakeScheme::m_DefaultDuration);
}

std::optional<Curve> ShakeScheme::AllocBuildinCurve(CurveShape shape)
{
    switch (shape) {
    case CurveShape::Recoil:
        return Build({{0, 1, -3.2f}, {1, 0, 0}});
    case CurveShape::Bump:
        return Build({{0, 0, -4.9f}, {0.2f, 0, 8.25f}, {1, 0, -0.25f}});
    case CurveShape::Explosion:
        return Build({{0, -1.4f, -7.9f},
                      {0.27f, 0.78f, 23.4f},
                      {0.54f, -0.12f, 22.6f},
                      {0.75f, 0.042f, 9.23f},
                      {0.9f, -0.02f, 5.8f},
                      {0.95f, -0.006f, -3},
                      {1, 0, 0}});
    case CurveShape::Rumble:
        return Build({{0, 0, 0},
                      {0.1f, 0.25f, 0},
                      {0.2f, 0, 0},
                      {0.3f, 0.75f, 0},
                      {0.4f, 0, 0},
                      {0.5f, 1, 0},
                      {0.6f, 0, 0},
                      {0.7f, 0.75f, 0},
                      {0.8f, 0, 0},
                      {0.9f, 0.25f, 0},
                      {1, 0, 0}});
    default:
        return std::nullopt;
    }
}

const Curve* ShakeScheme::GetBuildinCurve(CurveShape shape)
{
    static std::array<std::optional<Curve>, 4> cache;
    const auto index = static_cast<std::size_t>(shape);
    if (index >= cache.size()) {
        return nullptr;
    }
    if (!cache.at(index)) {
        cache.at(index) = AllocBuildinCurve(shape);
    }
    return cache.at(index) ? &*cache.at(index) : nullptr;
}

const Curve& ShakeScheme::ShakeCurve() const
{
    if (m_CurveShape == CurveShape::Custom) {
        return m_ShakeCurve;
    }
    static const Curve none;
    const Curve* builtIn = GetBuildinCurve(m_CurveShape);
    return builtIn ? *builtIn : none;
}

} // namespace Q7::ScriptCore
