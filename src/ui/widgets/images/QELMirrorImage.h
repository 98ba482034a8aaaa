#pragma once

#include "base/text/EnumNames.h"
#include "core/Fwd.h"
#include "engine/ui/graphics/MeshEffect.h"

namespace QEL::UI {

/// Lets a symmetric picture ship as a half or a quarter of itself: it rebuilds the mesh of the image on its node so
/// that the sprite is mirrored over the rest of the rectangle. A filled image is left alone. Main thread only.
class QELMirrorImage : public MeshEffect
{
public:
    enum class ImageMirrorType
    {
        /// The sprite is the left half.
        Horizontal,
        /// The sprite is the bottom half.
        Vertical,
        /// The sprite is the bottom left quarter.
        Quarter,
    };

    static void RegisterType();

    ImageMirrorType GetImageMirrorType() const { return m_ImgMirrorType; }
    void SetImageMirrorType(ImageMirrorType type);

    /// Gives the rectangle the size of the whole, mirrored picture.
    void SetNativeSize();

    void ModifyMesh(UiVertexBuffer& buffer) override;

private:
    ImageMirrorType m_ImgMirrorType = ImageMirrorType::Horizontal;
};

ENUM_NAMES(QELMirrorImage::ImageMirrorType, Horizontal, Vertical, Quarter)

} // namespace QEL::UI
