/*
 * Stores shader values in a vector sorted by name, which setters and getters search by halving.
 * Integers are held as floats and colours as vectors, so either form reads back what the other
 * wrote. Getters do not convert between the remaining kinds: a missing name or a value of another
 * kind gives the fallback.
 */
#include "engine/render/ShaderValues.h"

#include "base/math/Scalar.h"

#include <algorithm>

namespace engine {

template <class T, class V>
void ShaderValues::Assign(PropertyId name, const V& value)
{
    const auto place = std::ranges::lower_bound(m_Entries, name, {}, &Entry::first);
    if (place != m_Entries.end() && place->first == name) {
        // Writing in place lets a matrix reuse its allocation. A value of another kind falls
        // through to Set, which replaces it.
        if (T* held = std::get_if<T>(&place->second)) {
            *held = value;
            return;
        }
    }
    Set(name, Value(std::in_place_type<T>, value));
}

void ShaderValues::SetFloat(PropertyId name, float value)
{
    Assign<float>(name, value);
}

void ShaderValues::SetInt(PropertyId name, int value)
{
    // A float holds whole numbers exactly only up to 16777216; 16777217 reads back as 16777216.
    Assign<float>(name, static_cast<float>(value));
}

void ShaderValues::SetColor(PropertyId name, const Color& value)
{
    Assign<Vector4>(name, value.ToVector4());
}

void ShaderValues::SetVector(PropertyId name, const Vector4& value)
{
    Assign<Vector4>(name, value);
}

void ShaderValues::SetMatrix(PropertyId name, const Matrix4x4& value)
{
    Assign<HeldMatrix>(name, value);
}

void ShaderValues::SetTexture(PropertyId name, Ptr<Texture> value)
{
    Set(name, std::move(value));
}

void ShaderValues::Set(PropertyId name, Value value)
{
    const auto place = std::ranges::lower_bound(m_Entries, name, {}, &Entry::first);
    if (place != m_Entries.end() && place->first == name) {
        place->second = std::move(value);
    } else {
        // Inserting at the lower bound keeps the order that each search relies on. It may move the
        // other entries, so pointers from Find do not outlast it.
        m_Entries.emplace(place, name, std::move(value));
    }
}

float ShaderValues::GetFloat(PropertyId name) const
{
    return ValueOr(Find(name), 0.0f);
}

int ShaderValues::GetInt(PropertyId name) const
{
    return ToInt(GetFloat(name));
}

Color ShaderValues::GetColor(PropertyId name) const
{
    return Color(GetVector(name));
}

Vector4 ShaderValues::GetVector(PropertyId name) const
{
    return ValueOr(Find(name), Vector4::Zero);
}

Matrix4x4 ShaderValues::GetMatrix(PropertyId name) const
{
    // Picks the ValueOr overload for matrices, which unwraps HeldMatrix; a missing matrix reads as
    // the identity, not zero.
    return ValueOr(Find(name), Matrix4x4::Identity);
}

Ptr<Texture> ShaderValues::GetTexture(PropertyId name) const
{
    return ValueOr(Find(name), Ptr<Texture>());
}

const ShaderValues::Value* ShaderValues::Find(PropertyId name) const
{
    const auto place = std::ranges::lower_bound(m_Entries, name, {}, &Entry::first);
    return place != m_Entries.end() && place->first == name ? &place->second : nullptr;
}

} // namespace engine
