#pragma once

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Texture.h"

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Shader values by name. A draw takes each from its renderer's property block, else its material, else the globals.
/// Names that the shader does not use are ignored, and a missing value reads as zero. Main thread only.
class ShaderValues
{
public:
    /// A matrix held apart, so that every value stays small: most blocks hold numbers and vectors only, and the
    /// players of many figures write theirs every frame. A copy copies the matrix.
    class HeldMatrix
    {
    public:
        HeldMatrix(const Matrix4x4& matrix) : m_Matrix(std::make_unique<Matrix4x4>(matrix)) {}
        HeldMatrix(const HeldMatrix& other) : HeldMatrix(other.Get()) {}
        HeldMatrix(HeldMatrix&&) noexcept = default;
        HeldMatrix& operator=(const HeldMatrix& other) { return *this = other.Get(); }
        HeldMatrix& operator=(HeldMatrix&&) noexcept = default;
        HeldMatrix& operator=(const Matrix4x4& matrix)
        {
            if (m_Matrix) {
                *m_Matrix = matrix;
            } else {
                m_Matrix = std::make_unique<Matrix4x4>(matrix);
            }
            return *this;
        }

        /// One that was moved from reads as the identity.
        const Matrix4x4& Get() const { return m_Matrix ? *m_Matrix : Matrix4x4::Identity; }
        friend bool operator==(const HeldMatrix& a, const HeldMatrix& b) { return a.Get() == b.Get(); }

    private:
        std::unique_ptr<Matrix4x4> m_Matrix;
    };

    using Value = std::variant<float, Vector4, HeldMatrix, Ptr<Texture>, std::vector<float>, std::vector<Vector4>>;
    using Entry = std::pair<PropertyId, Value>;

    void SetFloat(PropertyId name, float value);
    void SetInt(PropertyId name, int value);
    void SetColor(PropertyId name, const Color& value);
    void SetVector(PropertyId name, const Vector4& value);
    void SetMatrix(PropertyId name, const Matrix4x4& value);
    void SetTexture(PropertyId name, Ptr<Texture> value);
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
    /// Writes over a value of the same kind in place, else sets it.
    template <class T, class V>
    void Assign(PropertyId name, const V& value);

    /// Sorted by name.
    std::vector<Entry> m_Entries;
};

/// The matrix if there is one, else the fallback.
inline Matrix4x4 ValueOr(const ShaderValues::Value* value, const Matrix4x4& fallback)
{
    const auto* found = std::get_if<ShaderValues::HeldMatrix>(value);
    return found != nullptr ? found->Get() : fallback;
}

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
