/*
 * Lets callers pass shader parameters as brace lists without checking whether they have a water. A
 * given water goes through HVN_CoreUtils, which may still choose the global state; a null one
 * writes to the global state directly.
 */
#include "water/render/WaterParameters.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "water/render/HVN_CoreUtils.h"

namespace HVN {

void WaterParameters::Floats(const WaterSystem* water,
                             std::initializer_list<std::pair<engine::PropertyId, float>> values)
{
    if (water != nullptr) {
        // The span only views the caller's list, whose storage lasts until the end of the calling
        // expression, so it must be used up within this call and not be stored.
        HVN_CoreUtils::SetFloats(*water, std::span(values.begin(), values.end()));
        return;
    }
    for (const auto& [id, value] : values) {
        engine::Shader::Globals().SetFloat(id, value);
    }
}

void WaterParameters::Vectors(const WaterSystem* water,
                              std::initializer_list<std::pair<engine::PropertyId, base::Vector4>> values)
{
    if (water != nullptr) {
        HVN_CoreUtils::SetVectors(*water, std::span(values.begin(), values.end()));
        return;
    }
    for (const auto& [id, value] : values) {
        engine::Shader::Globals().SetVector(id, value);
    }
}

void WaterParameters::Textures(const WaterSystem* water,
                               std::initializer_list<std::pair<engine::PropertyId, base::Ptr<engine::Texture>>> values)
{
    if (water != nullptr) {
        HVN_CoreUtils::SetTextures(*water, std::span(values.begin(), values.end()));
        return;
    }
    for (const auto& [id, value] : values) {
        engine::Shader::Globals().SetTexture(id, value);
    }
}

} // namespace HVN
