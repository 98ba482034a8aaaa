#pragma once

#include "engine/ui/graphics/ImageTypes.h"
#include "engine/ui/graphics/MaskableGraphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class Sprite;

/// Draws a sprite, or a plain quad when it has none. It asks layout for the sprite's size.
/// A sprite whose atlas is still loading shows once that has arrived.
class Image : public MaskableGraphic, public ILayoutElement
{
public:
    static void RegisterType();

    const Ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(Ptr<Sprite> sprite);
    /// Shows another sprite for a while, as a pressed button does. An empty one ends that.
    void SetOverrideSprite(Ptr<Sprite> sprite);
    /// The sprite that is drawn: the override, else the image's own.
    const Ptr<Sprite>& ActiveSprite() const;
    bool HasBorder() const;

    ImageType GetImageType() const { return m_Type; }
    void SetImageType(ImageType type);
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve);
    /// Whether a sliced or tiled image draws what is inside its border.
    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool fill);

    FillMethod GetFillMethod() const { return m_Fill.Method; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return m_Fill.Origin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return m_Fill.Clockwise; }
    void SetFillClockwise(bool clockwise);
    float FillAmount() const { return m_Fill.Amount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// Sprite pixels in one unit of the canvas.
    float PixelsPerUnit() const;
    /// Above 1, borders and tiles are drawn smaller: one rounded sprite serves corners of any radius.
    float PixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    Ptr<Texture> MainTexture() const override;
    void SetNativeSize() override;
    float PreferredSize(int axis) override;

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    template <typename T>
    void SetMeshSetting(T& setting, T value);
    void AwaitSheet();

    Ptr<Sprite> m_Sprite;
    Ptr<Sprite> m_OverrideSprite;
    ImageType m_Type = ImageType::Simple;
    ImageFill m_Fill;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    bool m_IsAwaitingSheet = false;
    float m_PixelsPerUnitMultiplier = 1;
};

} // namespace engine
