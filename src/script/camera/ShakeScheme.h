#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "base/text/EnumNames.h"
#include "engine/assets/Asset.h"
#include "script/Fwd.h"

#include <optional>

namespace Q7::ScriptCore {

enum class CurveShape
{
    Recoil,
    Bump,
    Explosion,
    Rumble,
    Custom,
};
ENUM_NAMES(CurveShape, Recoil, Bump, Explosion, Rumble, Custom)

/// How a shake runs over its time, and in which direction.
class ShakeScheme : public Asset
{
public:
    static void RegisterType();

    /// The shared curve of a built-in shape; null for any other.
    static const Curve* GetBuildinCurve(CurveShape shape);
    /// A copy that the caller may change.
    static std::optional<Curve> AllocBuildinCurve(CurveShape shape);

    const Curve& ShakeCurve() const;
    CurveShape Shape() const { return m_CurveShape; }
    Vector3 ShakeVec() const { return m_ShakeVec; }
    float DefaultDuration() const { return m_DefaultDuration; }
    /// Drops the custom curve.
    void Destroy() { m_ShakeCurve = {}; }

private:
    CurveShape m_CurveShape = CurveShape::Explosion;
    float m_Duration = 1;
    Curve m_ShakeCurve;
    Vector3 m_ShakeVec = Vector3::Down;
    float m_DefaultDuration = 0.2f;
};

} // namespace Q7::ScriptCore
