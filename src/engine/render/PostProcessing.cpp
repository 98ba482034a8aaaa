/*
 * Draws the screen water effect over a finished picture. The settings come from the resolved
 * volume and go into one shared material on each call, then the picture is copied aside and drawn
 * back through that material. If no volume supplies the effect or it is off, the target is left
 * untouched.
 */
#include "engine/render/PostProcessing.h"

#include "engine/host/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Volume.h"

#include <algorithm>

namespace engine {

namespace {

struct ScreenWaterIds
{
    PropertyId Distortion{"_Distortion"};
    PropertyId VignettePow{"_VignettePow"};
    PropertyId LightintInt{"_LightintInt"};
    PropertyId ScreenParams{"_ScreenParams"};
};

const ScreenWaterIds& Ids()
{
    static const ScreenWaterIds ids;
    return ids;
}

} // namespace

const Ptr<Material>& PostProcessing::ScreenWaterMaterial()
{
    // The pointer is allocated and never freed, so the material is not released while statics are
    // destroyed at exit.
    static auto& material = *new Ptr<Material>;
    if (!material) {
        material = New<Material>(kScreenWaterShader);
        material->Name = "ScreenWater";
    }
    return material;
}

bool PostProcessing::Render(const Ptr<RenderTexture>& target)
{
    const Ptr<ScreenWater> water = Volume::Resolve<ScreenWater>();
    if (!water || !water->Enable) {
        return false;
    }
    const int width = target ? target->Width() : Screen::Width();
    const int height = target ? target->Height() : Screen::Height();
    const Ptr<Material>& material = ScreenWaterMaterial();
    const ScreenWaterIds& ids = Ids();
    material->SetFloat(ids.Distortion, water->Distortion);
    material->SetFloat(ids.VignettePow, std::max(water->VignettePow, 0.0f));
    material->SetFloat(ids.LightintInt, water->LightintInt);
    // Size and texel size: a 1920 by 1080 target gives 1920, 1080, 1/1920 and 1/1080. The lower
    // limit of 1 avoids dividing by zero when a side is 0.
    material->SetVector(ids.ScreenParams, {static_cast<float>(width), static_cast<float>(height),
                                           1.0f / static_cast<float>(std::max(width, 1)),
                                           1.0f / static_cast<float>(std::max(height, 1))});

    // The effect reads the picture as it stands and writes the changed one back over it.
    const Ptr<RenderTexture> picture = RenderTexture::GetTemporary(width, height);
    picture->Name = "ScreenWaterSource";
    // The frame has no texture to pass as a source, so it has its own way of being copied.
    if (target) {
        Graphics::Blit(target, picture);
    } else {
        Graphics::CopyFrame(picture);
    }
    Graphics::Blit(picture, target, material, 0);
    RenderTexture::ReleaseTemporary(picture);
    return true;
}

} // namespace engine
