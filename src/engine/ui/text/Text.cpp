/*
 * Turns a string and its type settings into quads for the canvas, and measures the same string for
 * layout. Both routes take their settings from GenerationSettings and divide the generator's
 * results by PixelsPerUnit to come back to the node's units. While enabled, the component also
 * listens to its font's atlas, because a rebuilt atlas makes the texture coordinates of the built
 * mesh stale.
 */
#include "engine/ui/text/Text.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "engine/ui/rect/RectTransform.h"

#include <array>

namespace engine {

void Text::RegisterType()
{
    Reflect<Text, MaskableGraphic>("Text")
        .Field("Text", &Text::m_Text)
        .Field("Font", &Text::m_Font)
        .Field("FontSize", &Text::m_FontSize)
        .Field("Style", &Text::m_Style)
        .Field("Alignment", &Text::m_Alignment)
        .Field("LineSpacing", &Text::m_LineSpacing)
        .Field("HorizontalOverflow", &Text::m_HorizontalOverflow)
        .Field("VerticalOverflow", &Text::m_VerticalOverflow)
        .Field("RichText", &Text::m_RichText)
        .Field("BestFit", &Text::m_BestFit)
        .Field("BestFitMinSize", &Text::m_BestFitMinSize)
        .Field("BestFitMaxSize", &Text::m_BestFitMaxSize)
        .Method("SetText", &Text::SetText);
}

void Text::SetText(std::string text)
{
    SetSetting(m_Text, std::move(text));
}

const Ptr<Font>& Text::GetFont() const
{
    return m_Font ? m_Font : Font::Default();
}

float Text::PreferredWidth()
{
    // The rectangle plays no part here, as the extents passed are zero. With a canvas scale of 2,
    // a generator width of 300 comes back as 150.
    return TextGenerator::PreferredWidth(GetText(), GenerationSettings({})) / PixelsPerUnit();
}

float Text::PreferredHeight()
{
    // Where lines wrap depends on the width, so the rectangle's present width goes in while the
    // height is left at 0.
    return TextGenerator::PreferredHeight(GetText(), GenerationSettings({PixelSnappedRect().width, 0})) /
           PixelsPerUnit();
}

float Text::PreferredSize(int axis)
{
    return axis == 0 ? PreferredWidth() : PreferredHeight();
}

TextSettings Text::GenerationSettings(Vector2 extents) const
{
    return {.Font = GetFont(),
            .FontSize = m_FontSize,
            .Style = m_Style,
            .Color = GetColor(),
            .LineSpacing = m_LineSpacing,
            .RichText = m_RichText,
            .Alignment = m_Alignment,
            .HorizontalOverflow = m_HorizontalOverflow,
            .VerticalOverflow = m_VerticalOverflow,
            .BestFit = m_BestFit,
            .MinSize = m_BestFitMinSize,
            .MaxSize = m_BestFitMaxSize,
            .Extents = extents,
            .Pivot = GetRectTransform().Pivot(),
            .ScaleFactor = PixelsPerUnit()};
}

float Text::PixelsPerUnit() const
{
    const Canvas* canvas = GetCanvas();
    // The result is always above zero, as callers divide by it. Without a canvas, one pixel is one
    // unit.
    return canvas != nullptr && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
}

Ptr<Texture> Text::MainTexture() const
{
    return GetFont()->AtlasTexture();
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    WatchAtlas();
}

void Text::OnDisable()
{
    StopWatchingAtlas();
    MaskableGraphic::OnDisable();
}

void Text::FillMesh(UiVertexBuffer& buffer)
{
    Generate();
    const float unitsPerPixel = 1 / PixelsPerUnit();
    const std::vector<UiVertex>& vertices = m_Generator.Vertices();
    // Four vertices make one quad, and an incomplete group at the end is left out: of 10 vertices,
    // quads start at 0 and 4 and the last two are dropped.
    for (std::size_t first = 0; first + 4 <= vertices.size(); first += 4) {
        // A copy, so that the scaling leaves the generator's own vertices in pixels for those who
        // read Generator() later.
        std::array quad{vertices[first], vertices[first + 1], vertices[first + 2], vertices[first + 3]};
        for (UiVertex& corner : quad) {
            corner.Position *= unitsPerPixel;
        }
        buffer.AddQuad(quad);
    }
}

void Text::Generate()
{
    m_Generator.Populate(GetText(), GenerationSettings(GetRectTransform().Size()));
}

void Text::WatchAtlas()
{
    // The subscription belongs to the font in use now and is kept for StopWatchingAtlas to cancel.
    // Only the vertices are marked dirty: a new atlas moves the glyph images but does not change
    // the room that the text needs.
    m_AtlasWatch = GetFont()->AtlasRebuilt.Subscribe(this, &Text::SetVerticesDirty);
}

void Text::StopWatchingAtlas()
{
    // The font watched, which may since have been replaced.
    m_AtlasWatch.Cancel();
}

} // namespace engine
