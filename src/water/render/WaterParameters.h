#pragma once

#include "water/Fwd.h"

#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/PropertyId.h"

#include <initializer_list>
#include <utility>

namespace engine {
class Texture;
}

namespace HVN {

class WaterSystem;

/// Hands water parameters to a water's materials or the global state, as `HVN_CoreUtils` decides; with no water,
/// to the global state. Main thread only.
struct WaterParameters
{
    static void Floats(const WaterSystem* water, std::initializer_list<std::pair<engine::PropertyId, float>> values);
    static void Vectors(const WaterSystem* water,
                        std::initializer_list<std::pair<engine::PropertyId, base::Vector4>> values);
    static void Textures(const WaterSystem* water,
                         std::initializer_list<std::pair<engine::PropertyId, base::Ptr<engine::Texture>>> values);
};

} // namespace HVN
