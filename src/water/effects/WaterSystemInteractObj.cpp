/*
 * Stamps a square or round foam patch into the water's foam mask when the component is enabled and
 * erases it when disabled. AddFoam and SubFoam both find the water through MaskedWater, hand the
 * patch to the water's shared composition material with SetPatch, and let Apply run the shader
 * pass. Adding creates the mask on demand, while erasing works only on a mask that already exists.
 * The material and mask belong to the water, so SetPatch has to run right before Apply.
 */
#include "water/effects/WaterSystemInteractObj.h"

#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "water/system/WaterSystem.h"

#include <cmath>

namespace HVN {

namespace {

struct MaskIds
{
    engine::PropertyId CombinePos{"_CombinePos"};
    engine::PropertyId CombineSize{"_CombineSize"};
    engine::PropertyId SourceTexture{"_SourceTexture"};
    engine::PropertyId Range{"_range"};
};

// Built on the first call rather than at program start, then shared by every component.
const MaskIds& Ids()
{
    static const MaskIds ids;
    return ids;
}

// The passes of the mask's shader.
constexpr int kStampCube = 1;
constexpr int kEraseCube = 2;
constexpr int kStampSphere = 3;
constexpr int kEraseSphere = 4;
constexpr int kCombine = 5;

/// Draws the patch's pass into a temporary target of the mask's size, then puts that back into the mask.
void Apply(const base::Ptr<engine::Material>& material, const base::Ptr<engine::RenderTexture>& mask,
           engine::RenderTextureFormat format, int pass)
{
    const MaskIds& ids = Ids();
    const base::Ptr<engine::RenderTexture> temporary = engine::RenderTexture::GetTemporary(
        engine::RenderTextureDescriptor{.Width = mask->Width(), .Height = mask->Height(), .Format = format});
    temporary->Name = "tempRT";
    // A pass cannot read the mask while drawing into it, hence the detour through the temporary
    // target.
    engine::Graphics::Blit(mask, temporary, material, pass);
    // SetPatch left the mask itself bound here. The combine pass writes to the mask, so its source
    // must be switched to the temporary target first.
    material->SetTexture(ids.SourceTexture, temporary);
    material->SetFloat(ids.Range, 100);
    engine::Graphics::Blit(temporary, mask, material, kCombine);
    // The temporary target goes back to the pool: the material must not keep showing it.
    material->SetTexture(ids.SourceTexture, nullptr);
    engine::RenderTexture::ReleaseTemporary(temporary);
}

} // namespace

void WaterSystemInteractObj::RegisterType()
{
    engine::ReflectEnum<AreaType>("WaterSystemInteractObj.AreaType",
                                  {{"Cube", AreaType::Cube}, {"Sphere", AreaType::Sphere}});
    engine::Reflect<WaterSystemInteractObj, engine::Component>("WaterSystemInteractObj")
        .Field("Type", &WaterSystemInteractObj::Type)
        .Field("Width", &WaterSystemInteractObj::Width)
        .Field("InteractPosition", &WaterSystemInteractObj::InteractPosition)
        .Field("_waterSystem", &WaterSystemInteractObj::_waterSystem);
}

void WaterSystemInteractObj::OnEnable()
{
    AddFoam(InteractPosition, Width);
}

void WaterSystemInteractObj::OnDisable()
{
    // Reads the fields as they are now: the erased patch matches the stamped one only if type,
    // width and position have not changed since OnEnable.
    SubFoam(InteractPosition, Width);
}

WaterSystem* WaterSystemInteractObj::MaskedWater()
{
    if (!_waterSystem) {
        // The water made last, kept from now on; none while there is no water.
        _waterSystem = WaterSystem::Ins;
    }
    if (!_waterSystem || !_waterSystem->UseFoamMask) {
        return nullptr;
    }
    return _waterSystem.Get();
}

bool WaterSystemInteractObj::SetPatch(WaterSystem& water, base::Vector2 interPos, float interWidth) const
{
    const float size = water.MaskSize;
    // Written as a negated comparison so that NaN is refused too, along with zero and negative
    // sizes; the size is a divisor below.
    if (!(size > 0) || !std::isfinite(size)) {
        base::LogError("The water's foam mask has no size, so no foam is stamped into it.");
        return false;
    }
    engine::Material& material = *water.FoamCompositionMaterial();
    const MaskIds& ids = Ids();
    // Metres become fractions of the mask, and the width becomes a half width. With a mask of 200
    // m, position (50, 100) and width 10 give the centre (0.25, 0.5) and the size 0.025.
    material.SetVector(ids.CombinePos, {interPos.x / size, interPos.y / size, 0, 0});
    material.SetFloat(ids.CombineSize, interWidth * 0.5f / size);
    material.SetTexture(ids.SourceTexture, water.FoamCompositionMask());
    return true;
}

void WaterSystemInteractObj::AddFoam(base::Vector2 interPos, float interWidth)
{
    WaterSystem* water = MaskedWater();
    if (water == nullptr) {
        return;
    }
    water->InitializeFoamComMask();
    const base::Ptr<engine::RenderTexture>& mask = water->FoamCompositionMask();
    // The order matters: SetPatch dereferences the material, so it runs only after the material
    // has been tested.
    if (!mask || !water->FoamCompositionMaterial() || !SetPatch(*water, interPos, interWidth)) {
        return;
    }
    mask->Name = GetNode()->Name;
    Apply(water->FoamCompositionMaterial(), mask, engine::RenderTextureFormat::ARGBHalf,
          Type == AreaType::Sphere ? kStampSphere : kStampCube);
}

void WaterSystemInteractObj::SubFoam(base::Vector2 interPos, float interWidth)
{
    WaterSystem* water = MaskedWater();
    if (water == nullptr || !water->FoamCompositionMaterial()) {
        return;
    }
    // A mask that was never made holds no foam, so nothing is created just to erase from it.
    const base::Ptr<engine::RenderTexture>& mask = water->FoamCompositionMask();
    if (!mask || !SetPatch(*water, interPos, interWidth)) {
        return;
    }
    Apply(water->FoamCompositionMaterial(), mask, engine::RenderTextureFormat::Default,
          Type == AreaType::Sphere ? kEraseSphere : kEraseCube);
}

} // namespace HVN
