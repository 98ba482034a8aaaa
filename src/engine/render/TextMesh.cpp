/*
 * Lays out a text as textured quads and keeps the resulting mesh until something it depends on
 * changes. Each request for the mesh or its bounds gathers the text, the settings and the font's
 * atlas version into one value and compares it with the one last built from. The mesh stays in
 * glyph pixels, and only the matrix brings it to world size, so a new CharacterSize costs no new
 * layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/reflect/Reflect.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

constexpr float kPixelsPerCharacterSize = 10;

void FillWithQuads(Mesh& mesh, const std::vector<UiVertex>& corners)
{
    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    for (const UiVertex& corner : corners) {
        positions.push_back(corner.Position);
        colors.push_back(corner.Color);
        uvs.push_back(corner.Uv);
    }
    std::vector<std::uint32_t> indices;
    // Four corners make one glyph's quad, split into two triangles along a diagonal: the second
    // quad's corners 4 to 7 give 4, 5, 6 and 6, 7, 4.
    for (std::uint32_t first = 0; first < corners.size(); first += 4) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    mesh.SetVertices(std::move(positions));
    mesh.SetColors(std::move(colors));
    mesh.SetUvs(0, std::move(uvs));
    mesh.SetTriangles(std::move(indices));
}

} // namespace

void TextMesh::RegisterType()
{
    Reflect<TextMesh, Renderer>("TextMesh")
        .Field("Text", &TextMesh::Text)
        .Field("Font", &TextMesh::TextFont)
        .Field("FontSize", &TextMesh::FontSize)
        .Field("CharacterSize", &TextMesh::CharacterSize)
        .Field("Style", &TextMesh::Style)
        .Field("Color", &TextMesh::TextColor)
        .Field("Anchor", &TextMesh::Anchor);
}

const Mesh* TextMesh::MeshFor(const Camera&)
{
    return &CurrentMesh();
}

Bounds TextMesh::LocalBounds() const
{
    return CurrentMesh().LocalBounds();
}

Matrix4x4 TextMesh::MeshToWorld() const
{
    // With a CharacterSize of 1 a pixel becomes 0.1 units, so 32 pixels span 3.2 before the base
    // matrix applies.
    return Renderer::MeshToWorld() * Matrix4x4::Scale(Vector3::One * (CharacterSize / kPixelsPerCharacterSize));
}

Ptr<Material> TextMesh::FallbackMaterial() const
{
    return Material::Default(Shader::kUnlitTransparent);
}

Texture* TextMesh::MainTexture() const
{
    return UsedFont()->AtlasTexture().Get();
}

const Ptr<Font>& TextMesh::UsedFont() const
{
    return TextFont ? TextFont : Font::Default();
}

TextMesh::Source TextMesh::CurrentSource() const
{
    // In a rectangle without a size, the alignment alone places the text around the origin.
    const TextSettings settings{.Font = UsedFont(),
                                .FontSize = FontSize,
                                .Style = Style,
                                .Color = TextColor,
                                .Alignment = Anchor,
                                .HorizontalOverflow = HorizontalWrap::Overflow,
                                .VerticalOverflow = VerticalWrap::Overflow};
    // The atlas version belongs to the key because the uvs in the mesh point into the atlas.
    return {Text, settings, UsedFont()->AtlasVersion()};
}

const Mesh& TextMesh::CurrentMesh() const
{
    // m_Built starts empty and an empty optional equals no source, so the first call builds the
    // mesh.
    if (const Source source = CurrentSource(); source != m_Built) {
        TextGenerator generator;
        generator.Populate(source.Text, source.Settings);
        FillWithQuads(*m_Mesh, generator.Vertices());
        // Asked again, because laying out may have rebuilt the atlas.
        m_Built = CurrentSource();
    }
    return *m_Mesh;
}

} // namespace engine
