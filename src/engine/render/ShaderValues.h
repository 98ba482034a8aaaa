#pragma once

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <memory>
#include <new>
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

    /// A list of values held apart, for the same reason. A copy copies the list.
    template <class T>
    class HeldArray
    {
    public:
        HeldArray(std::vector<T> values) : m_Values(std::make_unique<std::vector<T>>(std::move(values))) {}
        HeldArray(const HeldArray& other) : HeldArray(other.Get()) {}
        HeldArray(HeldArray&&) noexcept = default;
        HeldArray& operator=(const HeldArray& other) { return *this = HeldArray(other); }
        HeldArray& operator=(HeldArray&&) noexcept = default;

        /// One that was moved from reads as empty.
        const std::vector<T>& Get() const
        {
            static const std::vector<T> none;
            return m_Values ? *m_Values : none;
        }
        friend bool operator==(const HeldArray& a, const HeldArray& b) { return a.Get() == b.Get(); }

    private:
        std::unique_ptr<std::vector<T>> m_Values;
    };

    using Value = std::variant<float, Vector4, HeldMatrix, Ptr<Texture>, HeldArray<float>, HeldArray<Vector4>>;
    using Entry = std::pair<PropertyId, Value>;

    /// Hands out blocks that start a cache line: two entries fill one, and a block of two values, the usual one of a
    /// figure's renderer, costs a frame one line where it cost two.
    template <class T>
    struct LineAllocator
    {
        using value_type = T;

        LineAllocator() = default;
        template <class U>
        LineAllocator(const LineAllocator<U>& /*other*/) noexcept
        {}

        T* allocate(std::size_t count)
        {
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{64}));
        }
        void deallocate(T* block, std::size_t count) noexcept
        {
            ::operator delete(block, count * sizeof(T), std::align_val_t{64});
        }
        friend bool operator==(const LineAllocator&, const LineAllocator&) { return true; }
    };
    using EntryList = std::vector<Entry, LineAllocator<Entry>>;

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
    const EntryList& Entries() const { return m_Entries; }

private:
    /// Writes over a value of the same kind in place, else sets it.
    template <class T, class V>
    void Assign(PropertyId name, const V& value);

    /// Sorted by name.
    EntryList m_Entries;
};

static_assert(sizeof(ShaderValues::Entry) == 32, "two entries share a cache line");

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

/// The list if there is one of that kind, else the fallback.
template <class T>
std::vector<T> ValueOr(const ShaderValues::Value* value, const std::vector<T>& fallback)
{
    const auto* found = std::get_if<ShaderValues::HeldArray<T>>(value);
    return found != nullptr ? found->Get() : fallback;
}

/// Values that one renderer puts in place of its material's.
using MaterialPropertyBlock = ShaderValues;

} // namespace engine
