#pragma once

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Texture.h"

#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Shader values by name. A draw takes each from its renderer's property block, else its material, else the globals.
/// Names that the shader does not use are ignored, and a missing value reads as zero. Main thread only.
class ShaderValues
{
public:
    using Value = std::variant<float, Vector4, Matrix4x4, Ptr<Texture>, std::vector<float>, std::vector<Vector4>>;
    using Entry = std::pair<PropertyId, Value>;

    void SetFloat(PropertyId name, float value);
    void SetInt(PropertyId name, int value);
    void SetColor(PropertyId name, const Color& value);
    void SetVector(PropertyId name, const Vector4& value);
    void SetMatrix(PropertyId name, const Matrix4x4& value);
    void SetTexture(PropertyId name, Ptr<Texture> value);
    void SetFloatArray(PropertyId name, std::vector<float> values);
    void SetVectorArray(PropertyId name, std::vector<Vector4> values);
    void Set(PropertyId name, Value value);

    float GetFloat(PropertyId name) const;
    int GetInt(PropertyId name) const;
    Color GetColor(PropertyId name) const;
    Vector4 GetVector(PropertyId name) const;
    Matrix4x4 GetMatrix(PropertyId name) const;
    Ptr<Texture> GetTexture(PropertyId name) const;
    /// Null when absent.
    const Value* Find(PropertyId name) const;

    bool HasProperty(PropertyId name) const { return Find(name) != nullptr; }
    bool IsEmpty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    /// Sorted by name.
    std::vector<Entry> m_Entries;
};

/// The value if there is one and it is of that kind, else the fallback.
template <class T>
T ValueOr(const ShaderValues::Value* value, const T& fallback)
{
    const T* found = std::get_if<T>(value);
    return found != nullptr ? *found : fallback;
}

/// Values that one renderer puts in place of its material's.
using MaterialPropertyBlock = ShaderValues;

} // namespace engine
