#include "ui/widgets/images/QELImage.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "ui/widgets/images/QELMirrorImage.h"

#include <cmath>

namespace QEL::UI {

namespace {

using MaterialType = QELImage::MaterialType;

constexpr float kFillSeconds = 0.3f;

Ptr<Material> DefaultMaterialOf(MaterialType type);

struct SharedMaterials
{
    QELImage::MaterialProvider getMaterialFunc = DefaultMaterialOf;
    Ptr<Material> Grey;
    Ptr<Material> Multiply;
    Ptr<Material> Overlay;
};

SharedMaterials& Shared()
{
    [[maybe_unused]] static const bool hooked = [] {
        // The materials and what was set on them (a mask, its colour) belong to the run of the engine; the provider
        // that the game installed stays.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] {
            SharedMaterials& shared = Immortal<SharedMaterials>();
            shared.Grey = nullptr;
            shared.Multiply = nullptr;
            shared.Overlay = nullptr;
        });
        return true;
    }();
    return Immortal<SharedMaterials>();
}

/// Stays empty while the shader is missing, so that images are drawn plain and not in magenta.
Ptr<Material> MakeOnce(Ptr<Material>& material, MaterialType type, std::string_view shaderName,
                       std::string_view keyword = {})
{
    // Told once, as information: a material asked for is no fault, and images ask for theirs at every draw.
    if (const Ptr<Shader> shader = material ? nullptr : Shader::Find(shaderName)) {
        LogInfo("materialType::" + EnumName(type));
        material = New<Material>(shader);
        if (!keyword.empty()) {
            material->EnableKeyword(keyword);
        }
    }
    return material;
}

Ptr<Material> DefaultMaterialOf(MaterialType type)
{
    switch (type) {
    case MaterialType::Grey:
        return MakeOnce(Shared().Grey, type, "Q7/UI/ImageGray");
    case MaterialType::Multiply:
        return MakeOnce(Shared().Multiply, type, "Q7/UI/Image", "MULTIPLY");
    case MaterialType::Overlay:
        return MakeOnce(Shared().Overlay, type, "Q7/UI/Image", "OVERLAY");
    default:
        return nullptr;
    }
}

MaterialType MaterialTypeOf(QELImage::BlendType blend)
{
    switch (blend) {
    case QELImage::BlendType::Overlay:
        return MaterialType::Overlay;
    case QELImage::BlendType::CullOff:
        return MaterialType::CullOff;
    default:
        return MaterialType::Multiply;
    }
}

} // namespace

void QELImage::RegisterType()
{
    // The sprite is named again, and first, so that `QELImage: name` sets it.
    Reflect<QELImage, Image>("QELImage")
        .Property("Sprite", &Image::GetSprite, &Image::SetSprite)
        .Field("Grey", &QELImage::m_Grey)
        .Field("BlendType", &QELImage::m_BlendType)
        .Field("TargetFillAmount", &QELImage::m_TargetFillAmount)
        .Field("TweenFillAmount", &QELImage::TweenFillAmount)
        .Field("DefaultBlank", &QELImage::DefaultBlank)
        .Method("SetGrey", &QELImage::SetGrey);
}

void QELImage::AssignMaterialPipeline(MaterialProvider provider)
{
    Shared().getMaterialFunc = std::move(provider);
}

void QELImage::SetSpriteGrey(const Ref<Graphic>& image)
{
    image->SetMaterial(Shared().getMaterialFunc(MaterialType::Grey));
}

void QELImage::SetSpriteNormal(const Ref<Graphic>& image)
{
    image->SetMaterial(DefaultMaterial());
}

void QELImage::SetGrey(bool grey)
{
    // Back to no material of its own rather than to the plain one, so that an image made normal again keeps its
    // blend type's material.
    if (Assign(m_Grey, grey)) {
        SetMaterial(grey ? Shared().getMaterialFunc(MaterialType::Grey) : nullptr);
    }
}

void QELImage::SetBlendType(BlendType type)
{
    LogInfo(Concat("blendType:", type, "  curType:", m_BlendType));
    // The material too, or the new blend type would not be drawn until something else changed.
    if (Assign(m_BlendType, type)) {
        SetVerticesDirty();
        SetMaterialDirty();
    }
}

Ptr<Material> QELImage::GetMaterial() const
{
    if (OwnMaterial()) {
        return OwnMaterial();
    }
    const Ptr<Material> shared = Shared().getMaterialFunc(MaterialTypeOf(m_BlendType));
    return shared ? shared : DefaultMaterial();
}

void QELImage::SetMaskSprite(const Ptr<Sprite>& mask)
{
    const Ptr<Material> material = GetMaterial();
    material->SetTexture("_Mask", mask->Sheet);
    material->SetMainTexture(GetSprite()->Sheet);
    material->EnableKeyword("MASKED");
}

void QELImage::SetMaskColor(Color color)
{
    GetMaterial()->SetColor("_MaskColor", color);
}

void QELImage::SetValidSprite(Ptr<Sprite> sprite)
{
    SetSprite(std::move(sprite));
    if (Assign(m_ValidSprite, true)) {
        SetAllDirty();
    }
}

void QELImage::SetTargetFillAmount(float amount)
{
    m_TargetFillAmount = amount > 0 ? Clamp01(amount) : 0;
    if (m_FillTween) {
        m_FillTween->Kill();
    }
    if (!TweenFillAmount) {
        SetFillAmount(m_TargetFillAmount);
    } else if (GetNode()->ActiveInHierarchy()) {
        StartFillAmountTween();
    } else {
        ShowTweenedFill(m_TargetFillAmount);
    }
}

void QELImage::SetNativeSize()
{
    if (const Ref<QELMirrorImage> mirror = GetNode()->GetComponent<QELMirrorImage>()) {
        mirror->SetNativeSize();
    } else {
        Image::SetNativeSize();
    }
}

void QELImage::Awake()
{
    Image::Awake();
    if (m_Grey && !OwnMaterial()) {
        SetSpriteGrey(this);
    }
}

void QELImage::FillMesh(UiVertexBuffer& buffer)
{
    if (DefaultBlank && !m_ValidSprite) {
        const Rect area = PixelSnappedRect();
        buffer.AddQuad(area.Min(), area.Max(), GetColor(), Vector2::Zero, Vector2::Zero);
    } else {
        Image::FillMesh(buffer);
    }
}

void QELImage::StartFillAmountTween()
{
    // std::lerp ends on the target exactly, which `InProgress` needs.
    const auto step = [this, start = FillAmount()](float fraction) {
        ShowTweenedFill(std::lerp(start, m_TargetFillAmount, fraction));
    };
    m_FillTween = Tweens::Value(0, 1, kFillSeconds, {this, step})->SetEase(Ease::Linear)->SetUnscaledTime();
}

void QELImage::ShowTweenedFill(float amount)
{
    SetFillAmount(amount);
    FillAmountTweenChanged(amount);
}

} // namespace QEL::UI
