#pragma once

#include "engine/trees/TreeValue.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

/// The part of a `Shared` field through which the tree binds it.
struct SharedField
{
    /// The name of a tree variable; empty for a constant.
    std::string Variable;
    std::shared_ptr<TreeValue> Binding;

    bool IsBound() const { return Binding != nullptr; }
};

/// A field of a tree node that is either a constant or bound to a variable of the tree. In content it is written
/// `Radius: 3` (a vector as `{Value: [1, 0, 2]}`) or `Radius: {Variable: SearchRadius}`.
/// Bools, `int`, `int64_t`, `float`, texts, vectors and `Ref<Node>` are ready; other types need `ReflectShared`.
template <class T>
struct Shared : SharedField
{
    T Constant{};

    Shared() = default;
    Shared(T constant) : Constant(std::move(constant)) {}

    T Value() const { return Binding ? Binding->template As<T>() : Constant; }

    void SetValue(T value)
    {
        if (Binding) {
            Binding->Assign(value);
        } else {
            Constant = std::move(value);
        }
    }
};

} // namespace engine
