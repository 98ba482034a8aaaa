#pragma once

#include "engine/ui/graphics/MaskableGraphic.h"

namespace engine {

/// Draws any texture, also one that a camera or a video renders into.
class RawImage : public MaskableGraphic
{
public:
    static void RegisterType();

    const Ptr<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(Ptr<Texture> texture);
    /// The part of the texture that is shown.
    Rect UvRect() const { return m_UvRect; }
    void SetUvRect(Rect uvRect);

    Ptr<Texture> MainTexture() const override;
    void SetNativeSize() override;

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    Ptr<Texture> m_Texture;
    Rect m_UvRect{0, 0, 1, 1};
};

} // namespace engine
