/*
 * Calls the RegisterType of the rendering types in one fixed order: types such as meshes, textures
 * and materials come first, then components such as Atmosphere and the renderers.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PipelineSettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Volume.h"

namespace engine {

void RegisterRenderTypes()
{
    Mesh::RegisterType();
    Texture::RegisterType();
    Texture2D::RegisterType();
    Sprite::RegisterType();
    Material::RegisterType();
    PipelineSettings::RegisterType();
    VolumeComponent::RegisterType();
    ScreenWater::RegisterType();
    VolumeProfile::RegisterType();

    Camera::RegisterType();
    Light::RegisterType();
    Atmosphere::RegisterType();
    // Renderer goes before RibbonRenderer, whose own registration names it as the base; a type
    // added here belongs after its base too.
    Renderer::RegisterType();
    MeshRenderer::RegisterType();
    SpriteRenderer::RegisterType();
    RibbonRenderer::RegisterType();
    LineRenderer::RegisterType();
    TrailRenderer::RegisterType();
    TextMesh::RegisterType();
    Volume::RegisterType();
}

} // namespace engine
