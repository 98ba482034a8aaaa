/*
 * Registers the scheme's fields for reflection and picks the curve a shake follows: the asset's
 * own for the custom shape, otherwise a built-in one. Built-in curves are made on first request
 * and kept in one table that all schemes share, while AllocBuildinCurve makes a new one at each
 * call.
 */
#include "script/camera/ShakeScheme.h"

#include "engine/reflect/Reflect.h"
#include "engine/rig/Impulse.h"

#include <array>

namespace Q7::ScriptCore {

void ShakeScheme::RegisterType()
{
    Reflect<ShakeScheme, Asset>("ShakeScheme")
        .Field("m_CurveShape", &ShakeScheme::m_CurveShape)
        .Field("m_Duration", &ShakeScheme::m_Duration)
        .Field("m_ShakeCurve", &ShakeScheme::m_ShakeCurve)
        .Field("m_ShakeVec", &ShakeScheme::m_ShakeVec)
        .Field("m_DefaultDuration", &ShakeScheme::m_DefaultDuration);
}

// The built-in shapes are the engine's impulse shapes.
std::optional<Curve> ShakeScheme::AllocBuildinCurve(CurveShape shape)
{
    switch (shape) {
    case CurveShape::Recoil:
        return engine::ImpulseCurve(engine::ImpulseShape::Recoil);
    case CurveShape::Bump:
        return engine::ImpulseCurve(engine::ImpulseShape::Bump);
    case CurveShape::Explosion:
        return engine::ImpulseCurve(engine::ImpulseShape::Explosion);
    case CurveShape::Rumble:
        return engine::ImpulseCurve(engine::ImpulseShape::Rumble);
    default:
        return std::nullopt;
    }
}

const Curve* ShakeScheme::GetBuildinCurve(CurveShape shape)
{
    // The slot is the enum's number, so the four built-in shapes have to stay first in CurveShape.
    // Custom is 4, falls outside the table and gives null.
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
    // Static because the caller gets a reference, which has to outlive this call.
    static const Curve none;
    const Curve* builtIn = GetBuildinCurve(m_CurveShape);
    return builtIn ? *builtIn : none;
}

} // namespace Q7::ScriptCore
