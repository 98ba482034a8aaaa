#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// `dynamic_cast<T*>` of a component, for the lookups that ask it of every component in a tree. What the cast gives
/// depends on the component's class alone, so it is kept by class, in a small table for each `T` and each thread:
/// the cast itself runs when a lookup meets a class for the first time, and again only when two classes that it
/// meets take turns in one place of the table.
template <class T>
T* ComponentCast(Component* component)
{
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        /// How far the `T` lies from the component in an object of one class, or that such an object is none.
        struct Kept
        {
            const std::type_info* Class = nullptr;
            std::ptrdiff_t Offset = 0;
        };
        static constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
        static thread_local std::array<Kept, 8> kept;

        const std::type_info* const type = &typeid(*component);
        Kept& place = kept[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kept.size()];
        auto* const bytes = reinterpret_cast<std::byte*>(component);
        if (place.Class != type) {
            T* const cast = dynamic_cast<T*>(component);
            place = {type, cast ? reinterpret_cast<std::byte*>(cast) - bytes : kNone};
            return cast;
        }
        return place.Offset == kNone ? nullptr : reinterpret_cast<T*>(bytes + place.Offset);
    }
}

} // namespace engine
