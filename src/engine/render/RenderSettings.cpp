/*
 * Keeps one set of light and fog values for the whole program, which an Atmosphere overwrites as a
 * whole when it is enabled; later edits to its own Settings wait here for its next enabling.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/Reflect.h"

namespace engine {

RenderSettings& RenderSettings::Current()
{
    static RenderSettings settings;
    return settings;
}

void Atmosphere::RegisterType()
{
    Reflect<RenderSettings>("RenderSettings")
        .Field("AmbientLight", &RenderSettings::AmbientLight)
        .Field("Fog", &RenderSettings::Fog)
        .Field("FogColor", &RenderSettings::FogColor)
        .Field("FogStart", &RenderSettings::FogStart)
        .Field("FogEnd", &RenderSettings::FogEnd);
    Reflect<Atmosphere, Component>("Atmosphere").Field("Settings", &Atmosphere::Settings);
}

void Atmosphere::OnEnable()
{
    RenderSettings::Current() = Settings;
}

} // namespace engine
