#include "script/common/QELImageEx.h"

#include "engine/loop/FrameLoop.h"
#include "engine/render/Shader.h"
#include "ui/widgets/images/QELImage.h"

#include <stdexcept>

namespace Q7::ScriptCore::QELImageEx {
namespace {

using MaterialType = QEL::UI::QELImage::MaterialType;

struct Materials
{
    Ptr<Material> Grey;
    Ptr<Material> Multiply;
    Ptr<Material> Overlay;
    Ptr<Material> CullOff;
};

/// The materials and what was set on them belong to the run of the engine.
Materials& Cache()
{
    static Materials materials = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { Cache() = {}; });
        return Materials();
    }();
    return materials;
}

/// Stays empty while the shader is missing: the image then draws with the default material.
Ptr<Material> MakeOnce(Ptr<Material>& material, std::string_view shaderName)
{
    if (const Ptr<Shader> shader = material ? nullptr : Shader::Find(shaderName)) {
        material = New<Material>(shader);
    }
    return material;
}

/// One of the two blends of the image shader: its keyword on, the other's off.
Ptr<Material> Blend(Ptr<Material>& material, std::string_view on, std::string_view off)
{
    if (!material && MakeOnce(material, "Q7/UI/Image")) {
        material->EnableKeyword(on);
        material->DisableKeyword(off);
    }
    return material;
}

Ptr<Material> MaterialOf(MaterialType type)
{
    switch (type) {
    case MaterialType::Multiply:
        return UIMultiplyMat();
    case MaterialType::Overlay:
        return UIOverlayMat();
    case MaterialType::CullOff:
        return UICullOffMat();
    case MaterialType::Grey:
        return GreyMaterial();
    default:
        return nullptr;
    }
}

} // namespace

void Init()
{
    QEL::UI::QELImage::AssignMaterialPipeline(&MaterialOf);
}

Ptr<Material> GreyMaterial()
{
    Ptr<Material>& grey = Cache().Grey;
    if (!grey) {
        const Ptr<Shader> shader = Shader::Find("Q7/UI/ImageGray");
        if (!shader) {
            throw std::runtime_error("ImageGray shader not found!");
        }
        grey = New<Material>(shader);
    }
    return grey;
}

Ptr<Material> UIMultiplyMat()
{
    return Blend(Cache().Multiply, "MULTIPLY", "OVERLAY");
}

Ptr<Material> UIOverlayMat()
{
    return Blend(Cache().Overlay, "OVERLAY", "MULTIPLY");
}

Ptr<Material> UICullOffMat()
{
    return MakeOnce(Cache().CullOff, "Q7/UI/ImageCullOff");
}

void SetSpriteGrey(const Ref<Graphic>& image, bool isGrey)
{
    image->SetMaterial(isGrey ? GreyMaterial() : Graphic::DefaultMaterial());
}

} // namespace Q7::ScriptCore::QELImageEx
