/*
 * Registers the math types with the type registry, which makes their fields known by name to the
 * code that writes values. The names are the keys of stored records, so renaming one makes
 * `DataReader` pass over older content's value. Types marked `Plain` are also stored in lists as
 * raw bytes, which carry no names: there the order and size of the members in memory are the
 * format.
 */
#include "engine/reflect/MathTypes.h"

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3Int.h"
#include "base/math/Vector4.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

template <class T>
void ReflectAxes(std::string_view name)
{
    TypeBuilder<T> type = Reflect<T>(name);
    type.Plain().Field("x", &T::x).Field("y", &T::y);
    // The test is false, not an error, for a type without the member, so one template serves two,
    // three and four axes. A `Vector2` stops after x and y.
    if constexpr (requires { &T::z; }) {
        type.Field("z", &T::z);
    }
    if constexpr (requires { &T::w; }) {
        type.Field("w", &T::w);
    }
}

template <class T>
void ReflectChannels(std::string_view name)
{
    Reflect<T>(name).Plain().Field("r", &T::r).Field("g", &T::g).Field("b", &T::b).Field("a", &T::a);
}

void RegisterCurves()
{
    // `WriteValue` stores a mode as its number, so changing an enumerator's value changes what
    // stored curves mean. `value::Fits` also consults this table when it judges a number.
    ReflectEnum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                       {"Once", WrapMode::Once},
                                       {"Loop", WrapMode::Loop},
                                       {"PingPong", WrapMode::PingPong},
                                       {"ClampForever", WrapMode::ClampForever}});
    Reflect<Keyframe>("Keyframe")
        .Plain()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent)
        .Field("inWeight", &Keyframe::inWeight)
        .Field("outWeight", &Keyframe::outWeight);
    // Neither `Curve` nor `Gradient` is `Plain`, so a list of them is written element by element,
    // while a list of their key records goes out as one block.
    Reflect<Curve>("Curve")
        .Field("keys", &Curve::keys)
        .Field("preWrapMode", &Curve::preWrapMode)
        .Field("postWrapMode", &Curve::postWrapMode);
    Reflect<GradientKey>("GradientKey").Plain().Field("time", &GradientKey::time).Field("color", &GradientKey::color);
    Reflect<Gradient>("Gradient").Field("keys", &Gradient::keys);
}

} // namespace

void RegisterMathTypes()
{
    ReflectAxes<Vector2>("Vector2");
    ReflectAxes<Vector3>("Vector3");
    ReflectAxes<Vector4>("Vector4");
    ReflectAxes<Vector2Int>("Vector2Int");
    ReflectAxes<Vector3Int>("Vector3Int");
    ReflectAxes<Quaternion>("Quaternion");
    // Both colour types share the template; the channel type is deduced from the member pointers.
    ReflectChannels<Color>("Color");
    ReflectChannels<Color32>("Color32");
    Reflect<Rect>("Rect")
        .Plain()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    Reflect<Bounds>("Bounds").Plain().Field("center", &Bounds::center).Field("extents", &Bounds::extents);
    Reflect<Matrix4x4>("Matrix4x4").Plain().Field("m", &Matrix4x4::m);
    RegisterCurves();
}

} // namespace engine
