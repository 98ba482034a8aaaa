/*
 * Registers the render pipeline's settings asset for reflection, with its shadow distance as a
 * field.
 */
#include "engine/render/PipelineSettings.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void PipelineSettings::RegisterType()
{
    Reflect<PipelineSettings, Asset>("PipelineSettings").Field("ShadowDistance", &PipelineSettings::ShadowDistance);
}

} // namespace engine
