/*
 * Keeps one shared table of layer names and turns names into numbers and masks. Looking up an
 * unknown name claims a layer for it, so `Mask` can change the table, too.
 */
#include "engine/scene/Layers.h"

#include "base/object/Immortal.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine {
namespace {

/// New names take the layers behind the engine's own.
constexpr int kFirstFreeLayer = 6;

struct LayerNames
{
    std::array<std::string, Layers::kCount> All{"Default", "", "Ignore Raycast", "", "Water", "UI"};
};

} // namespace

int Layers::FromName(std::string_view name)
{
    auto& names = Immortal<LayerNames>().All;
    // An empty name means layer 0; a search would find the nameless layer 1.
    auto found = name.empty() ? names.begin() : std::ranges::find(names, name);
    if (found == names.end()) {
        // Starting at 6 keeps the blank layers 1 and 3 from being given away.
        found = std::find(names.begin() + kFirstFreeLayer, names.end(), "");
        if (found == names.end()) {
            throw std::length_error("no layer is left for " + std::string(name));
        }
        *found = name;
    }
    return static_cast<int>(found - names.begin());
}

const std::string& Layers::Name(int layer)
{
    // `at` throws for a number outside 0 to 31.
    return Immortal<LayerNames>().All.at(layer);
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names)
{
    std::uint32_t mask = 0;
    for (const std::string_view name : names) {
        // "Default" and "UI" give 1 | 32 = 33.
        mask |= 1u << FromName(name);
    }
    return mask;
}

} // namespace engine
