/*
 * Keeps the enabled lights in the order they were switched on, and the scene's main light is the
 * last of them. When that one is disabled, the one enabled before it takes over.
 */
#include "engine/render/Light.h"

#include "engine/reflect/Reflect.h"

#include <vector>

namespace engine {

namespace {

std::vector<Light*>& EnabledLights()
{
    static std::vector<Light*> lights;
    return lights;
}

} // namespace

void Light::RegisterType()
{
    Reflect<Light, Component>("Light").Field("Color", &Light::LightColor).Field("Intensity", &Light::Intensity);
}

Ref<Light> Light::Main()
{
    return EnabledLights().empty() ? nullptr : EnabledLights().back();
}

void Light::OnEnable()
{
    EnabledLights().push_back(this);
}

void Light::OnDisable()
{
    std::erase(EnabledLights(), this);
}

} // namespace engine
