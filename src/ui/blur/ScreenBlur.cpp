/*
 * Blurs a texture by drawing it back and forth through one material that all callers share.
 */
#include "ui/blur/ScreenBlur.h"

#include "base/object/Immortal.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace QEL::UI::ScreenBlur {
namespace {

struct Shared
{
    Shared() { Blur->Name = "MatUIBlur"; }

    Ptr<Material> Blur = New<Material>("QEL/post_process_stack/ScreenBlur");
};

} // namespace

const Ptr<Material>& SharedMaterial()
{
    return Immortal<Shared>().Blur;
}

void Apply(const Ptr<RenderTexture>& texture, Passes passes, float spread)
{
    const Ptr<Material>& material = SharedMaterial();
    // Set on every call, because the shared material still holds the spread of the previous
    // caller.
    material->SetVector("_Parameter", {spread, 0, 0, 0});
    // A pass cannot read the texture it draws into, so each direction writes to the other one;
    // every round ends back in `texture`.
    const Ptr<RenderTexture> between = RenderTexture::GetTemporary(texture->Width(), texture->Height());
    for (int round = 0; round < 2; ++round) {
        Graphics::Blit(texture, between, material, passes.Horizontal);
        Graphics::Blit(between, texture, material, passes.Vertical);
    }
    RenderTexture::ReleaseTemporary(between);
}

} // namespace QEL::UI::ScreenBlur
