/*
 * Replaces the mesh of an image by one that shows its sprite next to mirrored copies. The mirror
 * type becomes a pair of axis flags, which serve both the native size and the mesh builders. The
 * builders work from a snapshot of the image's settings, and a new type or native size marks the
 * graphic dirty so that they run again.
 */
#include "ui/widgets/images/QELMirrorImage.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/images/MirrorMesh.h"

namespace QEL::UI {

namespace {

using ImageMirrorType = QELMirrorImage::ImageMirrorType;

MirroredAxes AxesOf(ImageMirrorType type)
{
    // The flags are x, then y: `Horizontal` gives {true, false}, `Quarter` gives {true, true}.
    return {type != ImageMirrorType::Vertical, type != ImageMirrorType::Horizontal};
}

ImageShape ShapeOf(const Image& image)
{
    return {.Area = image.PixelSnappedRect(),
            .Pivot = image.GetRectTransform().Pivot(),
            .Picture = image.ActiveSprite().Get(),
            .VertexColor = image.GetColor(),
            .PixelsPerUnit = image.PixelsPerUnit() * image.PixelsPerUnitMultiplier(),
            .PreserveAspect = image.PreserveAspect(),
            .FillCenter = image.FillCenter()};
}

} // namespace

void QELMirrorImage::RegisterType()
{
    Reflect<QELMirrorImage, MeshEffect>("QELMirrorImage")
        .Field("ImageMirrorType", &QELMirrorImage::m_ImgMirrorType)
        .Requires<Image>();
}

void QELMirrorImage::SetImageMirrorType(ImageMirrorType type)
{
    if (Assign(m_ImgMirrorType, type)) {
        SetGraphicDirty();
    }
}

void QELMirrorImage::SetNativeSize()
{
    const Ref<Image> image = GetGraphic().As<Image>();
    if (!image || !image->ActiveSprite()) {
        return;
    }
    const MirroredAxes axes = AxesOf(m_ImgMirrorType);
    const Vector2 copies(axes[0] ? 2 : 1, axes[1] ? 2 : 1);
    // A 50 by 40 sprite at one pixel per unit gives 100 by 40 for `Horizontal` and 100 by 80 for
    // `Quarter`.
    GetRectTransform().SetFixedSize(Vector2::Scale(image->ActiveSprite()->Size(), copies) / image->PixelsPerUnit());
    SetGraphicDirty();
}

void QELMirrorImage::ModifyMesh(UiVertexBuffer& buffer)
{
    const Ref<Image> image = GetGraphic().As<Image>();
    if (!image || image->GetImageType() == ImageType::Filled) {
        return;
    }
    // This must come before `Clear`, so that the image's own mesh stays. An image with no sprite
    // goes on, with a null `Picture`.
    if (image->ActiveSprite() && !image->ActiveSprite()->Sheet) {
        return; // The image redraws itself when its atlas has arrived.
    }
    buffer.Clear();
    const MirroredAxes axes = AxesOf(m_ImgMirrorType);
    if (image->GetImageType() == ImageType::Sliced) {
        AddSlicedMirror(buffer, ShapeOf(*image), axes);
    } else if (image->GetImageType() == ImageType::Tiled) {
        AddTiledMirror(buffer, ShapeOf(*image), axes);
    } else {
        AddSimpleMirror(buffer, ShapeOf(*image), axes);
    }
}

} // namespace QEL::UI
