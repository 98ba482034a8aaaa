/*
 * Keeps the settings of a sprite image and hands them to the mesh functions when the graphic is
 * rebuilt. Setters build nothing themselves: they mark what has to be redone, and FillMesh later
 * gathers the settings into one ImageShape. Drawing, texture and layout size go through
 * ActiveSprite, so an override changes all of them together. A sprite without a sheet leaves the
 * mesh empty until the sheet's arrival marks the image dirty again.
 */
#include "engine/ui/graphics/Image.h"

#include "engine/assets/LateSprites.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/ImageMesh.h"
#include "engine/ui/rect/RectTransform.h"

#include <utility>

namespace engine {
namespace {

// Stands in for a missing sprite and for a missing canvas, so with neither of them the ratio is 1.
constexpr float kDefaultPixelsPerUnit = 100;
// Keeps the multiplier above zero, since sizes are divided by it.
constexpr float kSmallestMultiplier = 0.01f;

} // namespace

void Image::RegisterType()
{
    ReflectEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple},
                                         {"Sliced", ImageType::Sliced},
                                         {"Tiled", ImageType::Tiled},
                                         {"Filled", ImageType::Filled}});
    ReflectEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                           {"Vertical", FillMethod::Vertical},
                                           {"Radial90", FillMethod::Radial90},
                                           {"Radial180", FillMethod::Radial180},
                                           {"Radial360", FillMethod::Radial360}});
    // Properties go through their setters, so a fill amount or multiplier that is set by name is
    // clamped too.
    Reflect<Image, MaskableGraphic>("Image")
        .Property("Sprite", &Image::GetSprite, &Image::SetSprite)
        .Field("ImageType", &Image::m_Type)
        .Field("PreserveAspect", &Image::m_PreserveAspect)
        .Field("FillCenter", &Image::m_FillCenter)
        .Property("FillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
        .Property("FillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
        .Property("FillClockwise", &Image::FillClockwise, &Image::SetFillClockwise)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Property("PixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier, &Image::SetPixelsPerUnitMultiplier);
}

template <typename T>
void Image::SetMeshSetting(T& setting, T value)
{
    // Marks the vertices alone, because none of these settings changes the texture.
    if (Assign(setting, value)) {
        SetVerticesDirty();
    }
}

void Image::SetSprite(Ptr<Sprite> sprite)
{
    // The sprite decides the texture, the mesh and the preferred size, so marking the vertices
    // would not be enough.
    if (Assign(m_Sprite, std::move(sprite))) {
        SetAllDirty();
    }
}

void Image::SetOverrideSprite(Ptr<Sprite> sprite)
{
    if (Assign(m_OverrideSprite, std::move(sprite))) {
        SetAllDirty();
    }
}

const Ptr<Sprite>& Image::ActiveSprite() const
{
    // Gives a reference to one of the two members, so a later call of a sprite setter shows
    // through it.
    return m_OverrideSprite ? m_OverrideSprite : m_Sprite;
}

bool Image::HasBorder() const
{
    return ActiveSprite() && ActiveSprite()->HasBorder();
}

void Image::SetImageType(ImageType type)
{
    // The preferred size depends on the type as well as the mesh does.
    if (Assign(m_Type, type)) {
        SetAllDirty();
    }
}

void Image::SetPreserveAspect(bool preserve)
{
    SetMeshSetting(m_PreserveAspect, preserve);
}

void Image::SetFillCenter(bool fill)
{
    SetMeshSetting(m_FillCenter, fill);
}

void Image::SetFillMethod(FillMethod method)
{
    SetMeshSetting(m_Fill.Method, method);
}

void Image::SetFillOrigin(int origin)
{
    SetMeshSetting(m_Fill.Origin, origin);
}

void Image::SetFillClockwise(bool clockwise)
{
    SetMeshSetting(m_Fill.Clockwise, clockwise);
}

void Image::SetFillAmount(float amount)
{
    // A progress of 0 / 0 shows as empty.
    SetMeshSetting(m_Fill.Amount, amount > 0 ? Clamp01(amount) : 0.0f);
}

// A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 sprite pixels
// cover 32 canvas units.
float Image::PixelsPerUnit() const
{
    const Canvas* const canvas = GetCanvas();
    const float ofSprite = ActiveSprite() ? ActiveSprite()->PixelsPerUnit : kDefaultPixelsPerUnit;
    return ofSprite / (canvas ? canvas->ReferencePixelsPerUnit() : kDefaultPixelsPerUnit);
}

void Image::SetPixelsPerUnitMultiplier(float multiplier)
{
    // NaN gives the smallest value too, because std::max returns its first argument when the
    // comparison fails.
    SetMeshSetting(m_PixelsPerUnitMultiplier, std::max(kSmallestMultiplier, multiplier));
}

Ptr<Texture> Image::MainTexture() const
{
    return ActiveSprite() && ActiveSprite()->Sheet ? ActiveSprite()->Sheet : MaskableGraphic::MainTexture();
}

void Image::SetNativeSize()
{
    if (ActiveSprite()) {
        GetRectTransform().SetFixedSize(ActiveSprite()->Size() / PixelsPerUnit());
    }
}

float Image::PreferredSize(int axis)
{
    const Ptr<Sprite>& sprite = ActiveSprite();
    if (!sprite) {
        return 0;
    }
    // Only the borders need room here, as the centre can take any size. Borders of 10 and 10
    // pixels at 1 pixel per unit and a multiplier of 2 ask for 10 units.
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled) {
        return (sprite->Border[axis] + sprite->Border[axis + 2]) / (PixelsPerUnit() * m_PixelsPerUnitMultiplier);
    }
    return sprite->Size()[axis] / PixelsPerUnit();
}

void Image::AwaitSheet()
{
    // Subscribes once per image. The flag is never cleared, so the one callback also serves
    // sprites that are set later.
    if (std::exchange(m_IsAwaitingSheet, true)) {
        return;
    }
    LateSpriteArrived().Add(this, [this](const Sprite& sprite) {
        // Compares with the sprite that is active on arrival, so a late sheet for one replaced
        // meanwhile causes no rebuild.
        if (ActiveSprite() == &sprite) {
            SetAllDirty();
        }
    });
}

void Image::FillMesh(UiVertexBuffer& buffer)
{
    if (ActiveSprite() && !ActiveSprite()->Sheet) {
        AwaitSheet();
        return;
    }
    // The shape borrows the sprite by plain pointer, which is enough for the calls below. The
    // multiplier enters only here and in PreferredSize, not in the native size.
    const ImageShape shape{
        .Area = PixelSnappedRect(),
        .Pivot = GetRectTransform().Pivot(),
        .Picture = ActiveSprite().Get(),
        .VertexColor = GetColor(),
        .PixelsPerUnit = PixelsPerUnit() * m_PixelsPerUnitMultiplier,
        .PreserveAspect = m_PreserveAspect,
        .FillCenter = m_FillCenter,
    };
    switch (m_Type) {
    case ImageType::Simple:
        return AddSimpleImage(buffer, shape);
    case ImageType::Sliced:
        return AddSlicedImage(buffer, shape);
    case ImageType::Tiled:
        return AddTiledImage(buffer, shape);
    case ImageType::Filled:
        return AddFilledImage(buffer, shape, m_Fill);
    }
}

} // namespace engine
