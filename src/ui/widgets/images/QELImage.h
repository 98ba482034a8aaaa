#pragma once

#include "base/text/EnumNames.h"
#include "core/Fwd.h"
#include "engine/ui/graphics/Image.h"
#include "ui/widgets/images/IProgressable.h"

#include <functional>

namespace engine {
class Tween;
}

namespace QEL::UI {

/// The image of the game's windows. It can turn grey, blend its colour in one of a few ways, animate its fill, and
/// stay blank until a loader has delivered its sprite. All images share their materials. Main thread only.
class QELImage : public Image, public IProgressable
{
public:
    enum class BlendType
    {
        Multiply,
        Overlay,
        CullOff,
    };

    enum class MaterialType
    {
        Grey = -1,
        Multiply,
        Overlay,
        CullOff,
    };

    /// Gives the shared material of a kind. An empty answer leaves the image on the default material.
    using MaterialProvider = std::function<Ptr<Material>(MaterialType)>;

    static void RegisterType();
    static void AssignMaterialPipeline(MaterialProvider provider);
    /// These change the material of any image or raw image, but not the grey flag of a QELImage.
    static void SetSpriteGrey(const Ref<Graphic>& image);
    static void SetSpriteNormal(const Ref<Graphic>& image);

    bool Grey() const { return m_Grey; }
    void SetGrey(bool grey);
    BlendType GetBlendType() const { return m_BlendType; }
    void SetBlendType(BlendType type);

    /// The image's own material, else the shared one of its blend type.
    Ptr<Material> GetMaterial() const override;
    /// These write into `GetMaterial()`, and so into every image that shares it.
    void SetMaskSprite(const Ptr<Sprite>& mask);
    void SetMaskColor(Color color);

    const Ptr<Sprite>& ValidSprite() const { return GetSprite(); }
    /// Shows a sprite that a loader has delivered, which ends `DefaultBlank` for good.
    void SetValidSprite(Ptr<Sprite> sprite);

    float TargetFillAmount() const { return m_TargetFillAmount; }
    /// Clamped to 0..1. With `TweenFillAmount` the fill gets there in a short while, on unscaled time.
    void SetTargetFillAmount(float amount);

    /// A mirror effect on the same node decides the size, where there is one.
    void SetNativeSize() override;

    float Progress() const override { return FillAmount(); }
    RectTransform& FillRect() const override { return GetRectTransform(); }
    bool InProgress() const override { return FillAmount() != m_TargetFillAmount; }
    Component& CoroutineContainer() override { return *this; }
    void SetTargetProgress(float progress) override { SetTargetFillAmount(progress); }

    bool TweenFillAmount = false;
    /// Draws a plain quad until `SetValidSprite` is called.
    bool DefaultBlank = false;
    /// Fires with the new amount at every step of the fill's animation.
    CallbackList<float> FillAmountTweenChanged;

protected:
    void Awake() override;
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    void StartFillAmountTween();
    void ShowTweenedFill(float amount);

    bool m_Grey = false;
    BlendType m_BlendType = BlendType::Multiply;
    float m_TargetFillAmount = 0;
    bool m_ValidSprite = false;
    Ref<Tween> m_FillTween;
};

ENUM_NAMES(QELImage::BlendType, Multiply, Overlay, CullOff)
ENUM_NAMES(QELImage::MaterialType, Grey, Multiply, Overlay, CullOff)

} // namespace QEL::UI
